// One core change reaches each client subscriber of a printhead slot, a
// printhead wiper and the identification exactly once, whatever their
// number, with every core reference back at its baseline; with no
// subscriber nothing is registered at the core, so a change reaches no
// relay and writes no line.
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "support/RecordingCallback.h"
#include "vrelkit/PrinterVrel/core/VrelLog.h"
#include "vrelkit/root/RootRig.h"

namespace {

using ReportLines = RecordingCallback<39>;

// The sink writes the empty printer name as its category, then the line.
const std::string kPrintheadLine = "() (Status)()" + std::string(19, ' ') + "On printhead status changed!!!";

// Counts calls and null snapshots without keeping the snapshot. The counters are atomic because
// the callback runs on the writer thread while the test thread owns the object.
template <class Subscriber, class Snapshot>
class Counter final : public Subscriber {
public:
    void onStatusChange(Snapshot* snapshot) override {
        calls.fetch_add(1);
        if (snapshot == nullptr) {
            nullSnapshots.fetch_add(1);
        }
    }
    std::atomic<int> calls{0};
    std::atomic<int> nullSnapshots{0};
};

// Each kind offers the same names to the typed tests: the three types, writesReportLine, client,
// change and references. A new kind needs them all, with rig declared first because the other
// members are made from it.
struct PrintheadKind {
    using Client = IPrintheadsSystemVrel::IPrintheadSlot;
    using Subscriber = Client::IPrintheadStatusSubscriber;
    using Snapshot = IPrintheadsSystemVrel::IPrintheadSlotSnapshot;
    static constexpr bool writesReportLine = true;

    RootRig rig;
    Tolvane::SlotPHImpl* core = rig.addPrintheadSlot(1);
    Client* client = rig.clientSlot(1);

    // Both the value and the text depend on n, so consecutive numbers never write the same state
    // twice: 1 writes 0x1 with "1", and 2 writes 0x45 with "2".
    void change(int n) { RootRig::writePrinthead(*core, n % 2 == 0 ? 0x45 : 0x1, std::to_string(n)); }
    uint32_t references() { return RootRig::references(*core); }
};

struct WiperKind {
    using Client = IPrinterMaintenanceStatusVrel::IPrintheadWiper;
    using Subscriber = Client::IStatusSubscriber;
    using Snapshot = IPrinterMaintenanceStatusVrel::IPrintheadWiperSnapshot;
    static constexpr bool writesReportLine = false;

    RootRig rig;
    // The first write creates wiper 1 in the core, so it must come before client looks up the
    // element at index 0.
    Tolvane::IPrinterMaintenanceStatus::IPrintheadWiperElement* core = rig.writeWiper(1, 0.0f);
    Client* client = rig.clientWiper(0);

    // Adds 1 so that no change from 0 upwards repeats the 0.0 written at the start: change(1)
    // writes 2.0.
    void change(int n) { rig.writeWiper(1, static_cast<float>(n + 1)); }
    uint32_t references() { return RootRig::references(core); }
};

// The subscriber is handed the identification interface itself, so Client and Snapshot are the
// same type here.
struct IdentificationKind {
    using Client = IIdentificationVrel;
    using Subscriber = Client::IStatusSubscriber;
    using Snapshot = IIdentificationVrel;
    static constexpr bool writesReportLine = false;

    RootRig rig;
    Client* client = &rig.root;

    void change(int n) { rig.writeModelName("model-" + std::to_string(n)); }
    // The identification is its own snapshot: no reference is counted.
    uint32_t references() { return 0; }
};

// The wiper answers whether it removed an entry, the others the removed
// subscriber.
template <class Result>
bool removed(Result result) {
    // A bool passes through and a pointer counts as true when it is not null, so one check fits
    // all kinds.
    return static_cast<bool>(result);
}

template <class Kind>
class ClientDeliveryTest : public ::testing::Test {
protected:
    using Sub = Counter<typename Kind::Subscriber, typename Kind::Snapshot>;

    // The sink is shared by the whole process, so lines left by an earlier test are dropped here
    // and the destructor takes the callback out again.
    ClientDeliveryTest() {
        VrelLogSink::set(&ReportLines::callback, 0);
        ReportLines::take();
    }
    ~ClientDeliveryTest() override { VrelLogSink::set(nullptr, 0); }

    // The change on a writer thread standing in for the updater.
    static void changeOnWriter(Kind& kind, int n) {
        // The join comes before any check, so the test reads the counters and lines only after the
        // change has run to its end.
        std::thread writer([&] { kind.change(n); });
        writer.join();
    }

    // Taking the lines also empties the recorder, so the tests call this both to count and to
    // start afresh. Any line other than the printhead one at level 0 fails the test.
    static size_t reportLines() {
        size_t n = 0;
        for (const auto& line : ReportLines::take()) {
            EXPECT_EQ(line, (ReportLines::Line{0, kPrintheadLine}));
            ++n;
        }
        return n;
    }
};

using Kinds = ::testing::Types<PrintheadKind, WiperKind, IdentificationKind>;
TYPED_TEST_SUITE(ClientDeliveryTest, Kinds);

TYPED_TEST(ClientDeliveryTest, OneChangeGivesEachSubscriberOneCall) {
    // A new kind for each round keeps the subscribers of one round out of the next. Zero is
    // included to show that a change then writes no line.
    for (int k = 0; k <= 3; ++k) {
        SCOPED_TRACE("subscribers: " + std::to_string(k));
        TypeParam kind;
        ASSERT_NE(kind.client, nullptr);
        std::vector<std::unique_ptr<typename TestFixture::Sub>> subs;
        for (int i = 0; i < k; ++i) {
            subs.push_back(std::make_unique<typename TestFixture::Sub>());
            ASSERT_TRUE(kind.client->subscribe(subs.back().get()));
        }
        // Read after subscribing, so that only the change itself can move the count.
        const uint32_t baseline = kind.references();
        // Drops the lines written during the setup, which would otherwise be counted with those of
        // the change.
        this->reportLines();

        this->changeOnWriter(kind, 1);

        for (const auto& sub : subs) {
            EXPECT_EQ(sub->calls.load(), 1);
            EXPECT_EQ(sub->nullSnapshots.load(), 0);
        }
        EXPECT_EQ(kind.references(), baseline);
        // The line belongs to the change and not to the subscriber: the printhead kind gives 1
        // line for three subscribers as for one, and 0 for none.
        EXPECT_EQ(this->reportLines(), TypeParam::writesReportLine && k > 0 ? 1u : 0u);
    }
}

TYPED_TEST(ClientDeliveryTest, AfterOneLeavesTheOthersStillGetOneCallPerChange) {
    TypeParam kind;
    typename TestFixture::Sub a;
    typename TestFixture::Sub b;
    typename TestFixture::Sub stranger;
    EXPECT_FALSE(kind.client->subscribe(nullptr));
    ASSERT_TRUE(kind.client->subscribe(&a));
    ASSERT_TRUE(kind.client->subscribe(&b));
    const uint32_t baseline = kind.references();

    // Removing someone who never subscribed must report failure and leave a and b in place, which
    // the next change confirms.
    EXPECT_FALSE(removed(kind.client->unsubscribe(&stranger)));
    this->changeOnWriter(kind, 1);
    EXPECT_EQ(a.calls.load(), 1);
    EXPECT_EQ(b.calls.load(), 1);

    EXPECT_TRUE(removed(kind.client->unsubscribe(&a)));
    EXPECT_FALSE(removed(kind.client->unsubscribe(&a)));
    // a has left after one call and stays at 1, while b gets these two changes on top of the
    // first: 1 + 2 = 3.
    this->changeOnWriter(kind, 2);
    this->changeOnWriter(kind, 3);
    EXPECT_EQ(a.calls.load(), 1);
    EXPECT_EQ(b.calls.load(), 3);

    EXPECT_TRUE(removed(kind.client->unsubscribe(&b)));
    // Clears the lines of changes 1 to 3, so the count below covers change 4 alone.
    this->reportLines();
    this->changeOnWriter(kind, 4);
    EXPECT_EQ(b.calls.load(), 3);
    EXPECT_EQ(this->reportLines(), 0u);
    // The baseline was read with two subscribers and must hold with none, so a subscription may
    // not leave a reference behind.
    EXPECT_EQ(kind.references(), baseline);
}

// A core subscriber of the printhead slot, called before the client
// layer's relay, that runs a step and gives its reference back.
class CoreStep final : public IPrintheadsSystem::IPrintheadSlot::IPrintheadStatusSubscriber {
public:
    explicit CoreStep(std::function<void()> step) : step_(std::move(step)) {}
    // The core hands over the snapshot with a reference that the subscriber has to return. Keeping
    // it would leave the count above the baseline.
    void onStatusChange(IPrintheadsSystem::IPrintheadSlotSnapshot* snapshot) override {
        step_();
        snapshot->getSlot()->deleteSnapshot(snapshot);
    }

private:
    std::function<void()> step_;
};

// The step removes the only client subscriber in the middle of a core delivery. The client layer's
// relay is still called for that change, writes its line, finds nobody to call and returns its
// reference.
TEST(PrintheadRelayTest, ARelayInFlightWhenTheLastSubscriberLeavesOnlyWritesItsLine) {
    VrelLogSink::set(&ReportLines::callback, 0);
    ReportLines::take();
    PrintheadKind kind;
    Counter<PrintheadKind::Subscriber, PrintheadKind::Snapshot> last;
    CoreStep leave([&] { EXPECT_EQ(kind.client->unsubscribe(&last), &last); });
    // leave subscribes to the core before the client's first subscriber brings in the relay, so
    // the step runs ahead of it. The other order would deliver to last before it could leave.
    ASSERT_TRUE(kind.core->subscribe(&leave));
    ASSERT_TRUE(kind.client->subscribe(&last));
    const uint32_t baseline = kind.references();

    std::thread writer([&] { kind.change(1); });
    writer.join();

    EXPECT_EQ(last.calls.load(), 0);
    EXPECT_EQ(ReportLines::take(), (std::vector<ReportLines::Line>{{0, kPrintheadLine}}));
    EXPECT_EQ(kind.references(), baseline);
    // leave is destroyed before kind, so it is taken out of the core while it still exists.
    kind.core->unsubscribe(&leave);
    VrelLogSink::set(nullptr, 0);
}

}  // namespace
