// Dumps of printhead and ink slots on client threads while the updater
// writes the slots: the lines of one section stay together, every core
// reference is given back, and a dump made inside a subscriber callback on
// the updater thread completes.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "support/DumpJournal.h"
#include "support/FinishesWithin.h"
#include "vrelkit/PrinterVrel/dumps/InkDumps.h"
#include "vrelkit/PrinterVrel/dumps/PrintheadDumps.h"
#include "vrelkit/PrinterVrel/ink/SlotVrelImpl.h"
#include "vrelkit/ink/InkRig.h"
#include "vrelkit/root/RootRig.h"

namespace {

using namespace std::chrono_literals;

bool startsWith(const std::string& line, const std::string& prefix) {
    return line.rfind(prefix, 0) == 0;
}

// Counts the lines after the first line of each block that come from the
// same printer column, up to a line of another column or another block.
// The two logs are locked apart, so only the dump log's lines and the core
// lines of the same column count: the updater's change-log lines and another
// dump's core lines may fall anywhere.
std::vector<size_t> runsAfter(const std::vector<std::string>& all, const std::string& column,
                              const std::string& opener) {
    std::vector<std::string> lines;
    for (const std::string& line : all) {
        if (!startsWith(line, "core ") || line.find(column) != std::string::npos) {
            lines.push_back(line);
        }
    }
    std::vector<size_t> runs;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].find(column + opener) == std::string::npos) {
            continue;
        }
        size_t n = 1;
        while (i + n < lines.size() && lines[i + n].find(column) != std::string::npos &&
               lines[i + n].find(opener) == std::string::npos && startsWith(lines[i + n], "vrel ")) {
            ++n;
        }
        runs.push_back(n);
    }
    return runs;
}

TEST(DumpConcurrencyTest, SectionsStayTogetherWhileTheUpdaterWrites) {
    RootRig root;
    Tolvane::SlotPHImpl* corePH = root.addPrintheadSlot(2, {"cyan", "black"});
    IPrintheadsSystemVrel::IPrintheadSlot* phSlot = root.clientSlot(2);
    ASSERT_NE(phSlot, nullptr);
    InkRig ink;
    Tolvane::SlotImpl* coreInk = ink.addSlot(1, 1);
    InkRig::writeLevel(*coreInk, Volume(775, 0));
    Tolvane::SlotVrelImpl inkSlot(coreInk);
    RootRig::writePrinthead(*corePH, 0x2);
    const uint32_t phBaseline = RootRig::references(*corePH);
    const uint32_t inkBaseline = InkRig::references(*coreInk);

    DumpJournal journal;
    constexpr int kDumps = 40;
    std::atomic<bool> stop{false};
    std::thread updater([&] {
        for (int n = 0; !stop.load(); ++n) {
            RootRig::writePrinthead(*corePH, n % 2 != 0 ? 0x2 : 0x4);
            InkRig::writeLevel(*coreInk, Volume(n % 775, 0));
        }
    });
    std::thread ph([&] {
        for (int n = 0; n < kDumps; ++n) {
            showPHSlot(phSlot, "", "PH-thread");
        }
    });
    std::thread inkThread([&] {
        for (int n = 0; n < kDumps; ++n) {
            showInkSlot(&inkSlot, "", "Ink-thread");
        }
    });
    ph.join();
    inkThread.join();
    stop = true;
    updater.join();

    const std::vector<std::string> lines = journal.take();
    // A printhead dump's first section runs from its head line to the
    // manufacturing date (31 lines: the updater's readings carry no colours
    // or agents); an ink dump is one section of 23.
    const std::vector<size_t> phRuns = runsAfter(lines, "(PH-thread)          ", "SlotPH 2 {");
    const std::vector<size_t> inkRuns = runsAfter(lines, "(Ink-thread)         ", "Slot 1 {");
    EXPECT_EQ(phRuns, std::vector<size_t>(kDumps, 31));
    EXPECT_EQ(inkRuns, std::vector<size_t>(kDumps, 23));
    EXPECT_EQ(RootRig::references(*corePH), phBaseline);
    EXPECT_EQ(InkRig::references(*coreInk), inkBaseline);
}

// Dumps its slot from inside the callback.
class DumpingSubscriber : public IInkSystemStatusVrel::ISlot::IStatusSubscriber {
public:
    void onStatusChange(IInkSystemStatusVrel::ISlotSnapshot* snapshot) override {
        showInkSlot(snapshot->getSlot(), "", "callback");
        ++calls;
    }
    std::atomic<int> calls{0};
};

TEST(DumpConcurrencyTest, DumpFromASubscriberCallbackOnTheUpdaterThreadCompletes) {
    InkRig ink;
    Tolvane::SlotImpl* coreInk = ink.addSlot(1, 1);
    InkRig::writeLevel(*coreInk, Volume(775, 0));
    Tolvane::SlotVrelImpl inkSlot(coreInk);
    DumpingSubscriber subscriber;
    ASSERT_TRUE(inkSlot.subscribe(&subscriber));
    DumpJournal journal;
    ASSERT_TRUE(finishesWithin(5s, [&] {
        std::thread updater([&] { InkRig::writeLevel(*coreInk, Volume(500, 0)); });
        updater.join();
    }));
    EXPECT_EQ(subscriber.calls.load(), 1);
    const std::vector<std::string> lines = journal.take();
    EXPECT_EQ(runsAfter(lines, "(callback)           ", "Slot 1 {"), std::vector<size_t>{23});
    inkSlot.unsubscribe(&subscriber);
}

}  // namespace
