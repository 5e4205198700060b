// The ink and printhead retrievals over the two supply lists: which slots,
// groups and printhead slots they build, how private entries are matched,
// the group levels, and that nobody is notified.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "printer/core/CoreLog.h"
#include "printer/core/ListCap.h"
#include "rlx/HttpsProtocol.h"
#include "rlx/RlxInkRetrieval.h"
#include "rlx/RlxModelSupport.h"
#include "rlx/RlxPrintheadsRetrieval.h"
#include "rlx/RlxRetrieval.h"
#include "support/CountingLogSink.h"
#include "support/LogCapture.h"
#include "support/PeakResident.h"

namespace {

using rlxtest::core;
using rlxtest::json;

// Both retrievals are built with this address, and core() takes it again to form the log lines the
// tests expect, so the two uses have to agree.
const std::string kPrinter = "10.1.2.3";
// Prefix of the lines logged by the private lookup. Used alone it stands for any of those lines,
// which is how a case that should log nothing is checked.
const std::string kFind = "RlxPrintheadsRetrieval::findPrivateSupply: ";

// The colour code carries the slot number, so ink(2, 0) has colour "c2" and a group's colour shows
// which slot it was taken from.
std::string ink(int slot, int group) {
    return R"({"supplyType": "inkCartridge", "slot": )" + std::to_string(slot) + R"(, "slotGroupId": )" +
           std::to_string(group) + R"(, "supplyColorCode": "c)" + std::to_string(slot) + R"("})";
}
std::string printhead(int slot) {
    return R"({"supplyType": "printHead", "slot": )" + std::to_string(slot) + R"(, "supplyState": "ok"})";
}
// The serial carries the slot number: priv(3, 30) has serial "S3", so a slot's stored serial shows
// which private entry it was matched with.
std::string priv(int slot, int percent) {
    return R"({"slot": )" + std::to_string(slot) + R"(, "percentLifeDisplay": )" + std::to_string(percent) +
           R"(, "serialNumber": "S)" + std::to_string(slot) + R"("})";
}
// Joins the entries into a JSON array in the given order, which matters to the matching tests. No
// entries give "[]".
std::string list(const std::vector<std::string>& entries) {
    std::string out = "[";
    for (size_t i = 0; i < entries.size(); ++i) {
        out += (i > 0 ? ", " : "") + entries[i];
    }
    return out + "]";
}

// The documents of the fake printer's fixture, in short.
const std::string kPublic = list({ink(1, 0), ink(2, 0), ink(3, 1), ink(4, 1), printhead(5), printhead(6),
                                  R"({"supplyType": "maintenanceCartridge", "slot": 7})"});
// The levels are chosen for their group means: slots 1 and 2 give (40 + 61) / 2 = 50.5, slots 3
// and 4 give (80 + 20) / 2 = 50.
const std::string kPrivate =
    list({priv(1, 40), priv(2, 61), priv(3, 80), priv(4, 20), priv(5, 0), priv(6, 0), priv(7, 0)});

// One printer model filled by both retrievals. They receive raw pointers to model.printer, so
// model is declared first: it exists before the setters are called and is destroyed after the
// retrievals.
struct Rig {
    rlxtest::Model model;
    Tolvane::RlxInkRetrieval inks{kPrinter};
    Tolvane::RlxPrintheadsRetrieval printheads{kPrinter};
    rlxtest::CountingSubscriber subscriber;

    Rig() {
        inks.setSlotGroupSetter(model.printer.get());
        inks.setSlotSetter(model.printer.get());
        printheads.setSlotPHSetter(model.printer.get());
    }
    // Runs the ink pass, then the printhead pass, over the same two parsed documents. Each result
    // is stored before they are combined, so a failed ink pass doesn't skip the printheads, as a
    // direct && of the calls would.
    bool build(const std::string& publicList, const std::string& privateList) {
        auto pub = json(publicList);
        auto pri = json(privateList);
        const bool a = inks.buildInkSlotsAndInkGroups(*pub, *pri);
        const bool b = printheads.buildPrintheadSlots(*pub, *pri);
        return a && b;
    }
    std::vector<Tolvane::SlotImpl*> slots() {
        std::vector<Tolvane::SlotImpl*> out;
        model.printer->getSlots(out);
        return out;
    }
    std::vector<Tolvane::SlotGroupImpl*> groups() {
        std::vector<Tolvane::SlotGroupImpl*> out;
        model.printer->getSlotGroups(out);
        return out;
    }
    std::vector<Tolvane::SlotPHImpl*> printheadSlots() {
        std::vector<Tolvane::SlotPHImpl*> out;
        model.printer->getSlotsPH(out);
        return out;
    }
    // Subscribes to what exists at the time of the call, so it must follow a first build; slots or
    // groups made later would go unwatched.
    void subscribeEverything() {
        for (auto* slot : slots()) {
            slot->subscribe(&subscriber, Distance());
            slot->subscribeLevel(&subscriber, Volume(0, 1));
        }
        for (auto* group : groups()) {
            group->subscribe(&subscriber, Distance());
            group->subscribeLevel(&subscriber, Volume(0, 1));
        }
        for (auto* slot : printheadSlots()) {
            slot->subscribe(&subscriber);
        }
    }
};

// Keeps the order of getSlots(), so comparing the result checks the order of the slots in the
// group as well as their membership.
std::vector<uint32_t> slotIds(Tolvane::SlotGroupImpl* group) {
    std::vector<uint32_t> ids;
    for (IInkSystemStatus::ISlot* slot : group->getSlots()) {
        ids.push_back(slot->getId());
    }
    return ids;
}

TEST(RlxSuppliesRetrievalTest, BuildsGroupsSlotsAndPrintheadsOnceAndNotifiesNobody) {
    Rig rig;
    ASSERT_TRUE(rig.build(kPublic, kPrivate));

    // These pointers, and those in slots below, are read again after the second build, so the test
    // relies on a later poll updating the same objects instead of replacing them.
    const auto groups = rig.groups();
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups[0]->getId(), 0u);
    EXPECT_EQ(slotIds(groups[0]), (std::vector<uint32_t>{1, 2}));
    EXPECT_EQ(groups[1]->getId(), 1u);
    EXPECT_EQ(slotIds(groups[1]), (std::vector<uint32_t>{3, 4}));
    EXPECT_DOUBLE_EQ(rlxtest::groupPercent(groups[0]), 50.5);
    EXPECT_DOUBLE_EQ(rlxtest::groupPercent(groups[1]), 50.0);
    EXPECT_EQ(groups[0]->getColor(), "c2");  // the last slot's colour

    const auto slots = rig.slots();
    ASSERT_EQ(slots.size(), 4u);  // not the maintenance cartridge
    EXPECT_EQ(slots[2]->getSlotGroupId(), 1u);
    EXPECT_EQ(rlxtest::supplyOf(slots[2]).serial, "S3");
    EXPECT_TRUE(rlxtest::supplyOf(slots[2]).present);
    const auto printheads = rig.printheadSlots();
    ASSERT_EQ(printheads.size(), 2u);
    EXPECT_EQ(printheads[0]->getId(), 5u);
    EXPECT_EQ(printheads[1]->getId(), 6u);
    EXPECT_EQ(rlxtest::printheadOf(printheads[1]).serial, "S6");

    // A second poll with new levels and a slot that names another group.
    rig.subscribeEverything();
    // Slot 2 now names group 1 instead of 0. The checks below expect it to stay in group 0, since
    // a slot keeps the group it was first built with.
    const std::string moved = list({ink(1, 0), ink(2, 1), ink(3, 1), ink(4, 1), printhead(5), printhead(6)});
    ASSERT_TRUE(
        rig.build(moved, list({priv(1, 10), priv(2, 20), priv(3, 30), priv(4, 40), priv(5, 0), priv(6, 0)})));
    EXPECT_EQ(rig.groups().size(), 2u);
    EXPECT_EQ(rig.slots().size(), 4u);
    EXPECT_EQ(rig.printheadSlots().size(), 2u);
    EXPECT_EQ(slotIds(groups[0]), (std::vector<uint32_t>{1, 2}));
    EXPECT_EQ(slots[1]->getSlotGroupId(), 0u);
    // (10 + 20) / 2 = 15: the new level of slot 2 still counts towards group 0. Had the slot
    // moved, the mean would be 10.
    EXPECT_DOUBLE_EQ(rlxtest::groupPercent(groups[0]), 15.0);
    // Levels changed between the polls, slot 1 from 40 to 10 for example, and still no subscriber
    // was called.
    EXPECT_EQ(rig.subscriber.count, 0);
}

TEST(RlxSuppliesRetrievalTest, PrivateEntriesAreMatchedBySlotWhereverTheyStand) {
    struct Case {
        const char* name;
        std::string publicList;
        std::string privateList;
        bool built;
        const char* line;  // logged once, or null
    };
    // The expected lines fit a lookup that first tries index slot - 1 and then searches from the
    // start. Slot 2 against the entries 2, 3, 2 finds slot 3 at index 1, so the search runs and
    // stops at index 0. An entry without a usable slot therefore fails the lookup only if it is
    // reached before the match.
    const std::vector<Case> cases = {
        {"reversed", list({ink(1, 0), ink(2, 0), ink(3, 1)}), list({priv(3, 30), priv(2, 20), priv(1, 10)}),
         true, nullptr},
        {"only slot 3", list({ink(3, 1)}), list({priv(3, 30)}), true, nullptr},
        {"slot 0 without an entry", list({ink(0, 0)}), list({priv(1, 10)}), false, "supply not found."},
        {"no entry for the slot", list({ink(2, 0)}), list({priv(1, 10), priv(3, 30)}), false,
         "supply not found."},
        {"empty private list", list({ink(1, 0)}), "[]", false, "Private array empty."},
        {"entry without slot at the position", list({ink(1, 0)}), R"([{"serialNumber": "S"}])", false,
         "slot not found."},
        {"entry without slot in the search", list({ink(2, 0)}), list({R"({"slot": "2"})", priv(1, 10)}),
         false, "slot not found in the search."},
        {"a slot listed twice: the first entry wins", list({ink(2, 0)}),
         list({priv(2, 20), priv(3, 30), R"({"slot": 2, "serialNumber": "later"})"}), true, nullptr},
        {"entry without slot after the match", list({ink(2, 0)}),
         list({priv(2, 20), priv(1, 10), R"({"serialNumber": "S"})"}), true, nullptr},
    };
    for (const Case& c : cases) {
        Rig rig;
        // A new capture for each case, because several cases expect the same line and each counts
        // it exactly once.
        LogCapture capture;
        EXPECT_EQ(rig.build(c.publicList, c.privateList), c.built) << c.name;
        if (c.line != nullptr) {
            EXPECT_EQ(capture.count(core(kPrinter, kFind + c.line)), 1u) << c.name;
        } else {
            EXPECT_FALSE(capture.contains(kFind)) << c.name;
            // The serial proves that the right entry was used. In the case with slot 2 listed
            // twice, taking the last entry would give "later" instead of "S2".
            for (auto* slot : rig.slots()) {
                EXPECT_EQ(rlxtest::supplyOf(slot).serial, "S" + std::to_string(slot->getId())) << c.name;
            }
        }
        // Slot 0 is the edge here: slot - 1 would lie before the start of the array, and the
        // lookup must not index there.
        EXPECT_FALSE(capture.contains("out of bounds")) << c.name;
    }
}

TEST(RlxSuppliesRetrievalTest, AMissingKeyEndsThePassBeforeTheGroupLevels) {
    struct Case {
        std::string publicList;
        const char* line;
    };
    // Each list starts with a good ink, so there is something written before the second entry
    // stops the pass. In the last case the slot is the string "2", which counts as missing just
    // like an absent key.
    const std::vector<Case> cases = {
        {list({ink(1, 0), R"({"slot": 2})"}),
         "RlxInkRetrieval::buildInkSlotsAndInkGroups: Could not get the supply type."},
        {list({ink(1, 0), R"({"supplyType": "inkCartridge", "slot": 2})"}),
         "RlxInkRetrieval::buildInkSlotsAndInkGroups: Could not get the group id."},
        {list({ink(1, 0), R"({"supplyType": "inkCartridge", "slotGroupId": 0, "slot": "2"})"}),
         "RlxInkRetrieval::buildInkSlotsAndInkGroups: Could not get the supply id."},
    };
    for (const Case& c : cases) {
        Rig rig;
        LogCapture capture;
        auto pub = json(c.publicList);
        auto pri = json(list({priv(1, 40), priv(2, 60)}));
        EXPECT_FALSE(rig.inks.buildInkSlotsAndInkGroups(*pub, *pri)) << c.line;
        EXPECT_EQ(capture.count(core(kPrinter, c.line)), 1u);
        // The faulty entry builds no slot. This has to be an ASSERT, since the next lines index
        // the first element.
        ASSERT_EQ(rig.slots().size(), 1u);
        EXPECT_EQ(rlxtest::supplyOf(rig.slots()[0]).percent, 40.0);  // written before the failure
        EXPECT_EQ(rlxtest::groupPercent(rig.groups()[0]), 0.0);      // not recomputed
    }

    Rig rig;
    LogCapture capture;
    // The same for printheads: the first entry is complete and the second has no slot.
    auto pub = json(list({printhead(5), R"({"supplyType": "printHead"})"}));
    EXPECT_FALSE(rig.printheads.buildPrintheadSlots(*pub, *json(list({priv(5, 0)}))));
    EXPECT_EQ(capture.count(core(
                  kPrinter, "RlxPrintheadsRetrieval::buildPrintheadSlots: Could not get the supply id.")),
              1u);
}

// Entries entry(n) for n from 1 as a JSON list of at most limit bytes, or
// of count entries.
template <class Entry>
std::string longList(size_t limit, size_t count, Entry&& entry) {
    // The loop ends at whichever bound comes first; callers pass SIZE_MAX for the one they don't
    // need. If not even the first entry fits, the result is "[]".
    std::string out = "[";
    for (size_t n = 1; n <= count; ++n) {
        const std::string next = (n > 1 ? "," : "") + entry(static_cast<int>(n));
        // The 1 reserves room for the closing bracket, and next already includes its comma. With
        // limit 10 and entries "{}", the third gives 6 + 3 + 1 = 10 and is kept, the fourth would
        // give 13, so the result is exactly 10 bytes long.
        if (out.size() + next.size() + 1 > limit) {
            break;
        }
        out += next;
    }
    return out + "]";
}

// The list cap of each supply type: a read keeps the first kMaxElements
// entries of a type (their slots, and the groups they name) and leaves the
// rest out with one warning; at the cap it leaves nothing out and says
// nothing.
TEST(RlxSuppliesRetrievalTest, TheCapOfEachSupplyTypeAndOnePastIt) {
    // The expected warning texts spell out 10000, so they have to change together with this
    // constant.
    constexpr size_t kCap = Tolvane::ListCap::kMaxElements;
    for (const size_t count : {kCap, kCap + 1}) {
        SCOPED_TRACE(count);
        // Inks and printheads alternate; each ink in a group of its own.
        const std::string publicList =
            longList(SIZE_MAX, 2 * count, [](int n) { return n % 2 == 1 ? ink(n, n) : printhead(n); });
        // Every public slot n has its private entry at index n - 1, so no lookup fails and only
        // the cap can limit what is built.
        const std::string privateList = longList(SIZE_MAX, 2 * count, [](int n) { return priv(n, 50); });
        Rig rig;
        CountingLogSink warnings("more than 10000 elements", kLogWarning);
        // Leaving entries out is not a failure: the build succeeds one past the cap too.
        EXPECT_TRUE(rig.build(publicList, privateList));
        EXPECT_EQ(rig.slots().size(), kCap);
        EXPECT_EQ(rig.groups().size(), kCap);
        EXPECT_EQ(rig.printheadSlots().size(), kCap);
        // Inks have the odd numbers, so the last one kept is slot 2 * kCap - 1. In the run one
        // past the cap, the first ink left out is 2 * kCap + 1 and the first printhead left out is
        // 2 * kCap + 2.
        EXPECT_EQ(rig.model.printer->getSlot(static_cast<uint32_t>(2 * kCap - 1)) != nullptr, true);
        EXPECT_EQ(rig.model.printer->getSlot(static_cast<uint32_t>(2 * kCap + 1)) != nullptr, false);
        EXPECT_EQ(rig.model.printer->getSlotPH(static_cast<uint32_t>(2 * kCap + 2)) != nullptr, false);
        // One warning per type: its line, and the log's "(WARNING)" echo.
        const size_t lines = count > kCap ? 2 : 0;
        EXPECT_EQ(
            warnings.count("Warning: inkCartridge supplies: more than 10000 elements, those past them are "
                           "left out."),
            lines);
        EXPECT_EQ(warnings.count("Warning: printHead supplies: more than 10000 elements, those past them are "
                                 "left out."),
                  lines);
    }
}

// The worst replies at the reply limit: the public list as long as the
// limit allows, entries of one type, beside a private list as long, cost
// the client at most 256 MB at its peak, their parsed documents included.
void expectAReplyAtTheLimitWithinItsBound(std::string (*entry)(int n)) {
    constexpr size_t kLimit = quarn::ws::rlx::trevisk::HttpsProtocol::kMaxReplyBytes;
    const std::string publicList = longList(kLimit, SIZE_MAX, entry);
    // These entries hold a slot only, so they are shorter than the public ones and many more fit
    // within the limit.
    const std::string privateList =
        longList(kLimit, SIZE_MAX, [](int n) { return R"({"slot": )" + std::to_string(n) + "}"; });
    // Makes sure the list was really filled up to the limit; the gap left is less than one more
    // entry.
    ASSERT_GT(publicList.size(), kLimit - 1024);
    Rig rig;
    CountingLogSink warnings("more than 10000 elements", kLogWarning);
    // Comes after both texts are built, so that the memory used in making them doesn't count
    // towards the peak being measured.
    ASSERT_TRUE(PeakResident::reset());
    const long before = PeakResident::kilobytes();
    {
        // The documents live only in this block, but the peak read after it still includes them.
        rapidjson::Document publicDoc;
        rapidjson::Document privateDoc;
        ASSERT_TRUE(Tolvane::RlxParser::parseDocument(publicList, publicDoc));
        ASSERT_TRUE(Tolvane::RlxParser::parseDocument(privateList, privateDoc));
        // The results are ignored on purpose of the measurement: only memory, the caps and the
        // warnings are checked here.
        rig.inks.buildInkSlotsAndInkGroups(publicDoc, privateDoc);
        rig.printheads.buildPrintheadSlots(publicDoc, privateDoc);
    }
    const long growthKb = PeakResident::kilobytes() - before;
    // 256 * 1024 kB is 256 MB, scaled by the factor PeakResident supplies.
    EXPECT_LT(growthKb, PeakResident::kPerSmallBlockByte * 256L * 1024)
        << "peak resident size grew by " << growthKb << " kB";
    // The list has entries of one type only, so one of the two counts is zero and the sum has to
    // fit a single cap.
    EXPECT_LE(rig.slots().size() + rig.printheadSlots().size(), Tolvane::ListCap::kMaxElements);
    EXPECT_LE(rig.groups().size(), Tolvane::ListCap::kMaxElements);
    // One capped type gives two matches, the warning and its echo, as in the cap test.
    EXPECT_EQ(warnings.count("more than 10000 elements"), 2u);
}

// Each ink in a group of its own.
TEST(RlxSuppliesRetrievalTest, AReplyOfInksAtTheLimitCostsAtMostItsBound) {
    expectAReplyAtTheLimitWithinItsBound([](int n) { return ink(n, n); });
}

TEST(RlxSuppliesRetrievalTest, AReplyOfPrintheadsAtTheLimitCostsAtMostItsBound) {
    // Printheads name no group, so this run builds none and the bound covers printhead slots
    // alone.
    expectAReplyAtTheLimitWithinItsBound([](int n) { return printhead(n); });
}

}  // namespace
