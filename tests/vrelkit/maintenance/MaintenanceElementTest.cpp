// The client maintenance elements over real core elements: one call per
// subscriber and change, a new snapshot per getSnapshot, every core
// reference back at baseline, values in client units.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "printer/maintenance/AirflowsKitImpl.h"
#include "printer/maintenance/CartridgeImpl.h"
#include "printer/maintenance/CondensateCollectorImpl.h"
#include "printer/maintenance/FilterImpl.h"
#include "printer/maintenance/LiquidTankImpl.h"
#include "printer/maintenance/PreventiveKitImpl.h"
#include "printer/maintenance/WasteCollectorImpl.h"
#include "vrelkit/PrinterVrel/maintenance/MaintenanceElementsVrel.h"

namespace {

// Runs a client maintenance element over a real core element of its kind and checks that a change
// is counted once and that no core reference stays behind. kind turns a pair of client and core
// types into a row, the parameterised test calls it, and walk subscribes, notifies, takes
// snapshots and reads the core's reference count before and after. The last test publishes a
// reading in core units and compares what the client snapshot returns.
template <class Client>
struct CountingSubscriber : Client::IStatusSubscriber {
    void onStatusChange(typename Client::ClientSnapshot* snapshot) override {
        ++calls;
        if (hook)
            hook(snapshot);
    }
    int calls = 0;
    std::function<void(typename Client::ClientSnapshot*)> hook;
};

// References others hold on the element's current snapshot.
template <class Core>
uint32_t held(Core& core) {
    using Impl = typename Core::SnapshotImpl;
    // Nothing gives this snapshot back, so asking with 0u must leave the count alone; otherwise
    // the second reading in walk would exceed the first by itself.
    return static_cast<Impl*>(core.getSnapshot(0u))->referenceCount();
}

struct WalkResult {
    uint32_t baseline;
    uint32_t after;
    int callsPerSubscriber;
    bool distinctSnapshots;
};

// Two subscribers, one change, two snapshots taken and given back, both
// unsubscribed.
template <class Client, class Core>
WalkResult walk(Core& core) {
    Client client(&core);
    // The baseline is read with the client already built, so a reference its constructor takes is
    // not held against the walk.
    WalkResult r{held(core), 0, 0, false};
    CountingSubscriber<Client> a;
    CountingSubscriber<Client> b;
    // The other subscriber keeps an empty hook, so both paths of the callback run.
    a.hook = [&](typename Client::ClientSnapshot* s) { EXPECT_NE(s, nullptr); };
    client.subscribe(&a);
    client.subscribe(&b);
    core.notifySubscribers();
    auto* first = client.getSnapshot();
    auto* second = client.getSnapshot();
    // Both are still held here, so different addresses mean two objects and not a reused one.
    r.distinctSnapshots = first != second && first != nullptr;
    client.deleteSnapshot(first);
    client.deleteSnapshot(second);
    client.deleteSnapshot(nullptr);
    EXPECT_TRUE(client.unsubscribe(&a));
    EXPECT_TRUE(client.unsubscribe(&b));
    // With both subscribers gone this must reach neither: a count of 2 would show a failed
    // unsubscribe.
    core.notifySubscribers();
    r.callsPerSubscriber = a.calls == b.calls ? a.calls : -1;
    // Read while client still exists, so its destructor cannot hide a reference it kept.
    r.after = held(core);
    return r;
}

struct KindCase {
    const char* title;
    std::function<WalkResult()> run;
    friend void PrintTo(const KindCase& c, std::ostream* os) { *os << c.title; }
};

class MaintenanceReferenceTest : public ::testing::TestWithParam<KindCase> {};

TEST_P(MaintenanceReferenceTest, OneCallPerChangeAndEveryReferenceBack) {
    const WalkResult r = GetParam().run();
    EXPECT_EQ(r.callsPerSubscriber, 1);
    EXPECT_TRUE(r.distinctSnapshots);
    EXPECT_EQ(r.after, r.baseline);
}

template <class Client, class Core>
KindCase kind(const char* title) {
    // The core is made when the row runs, so rows share no state.
    return KindCase{title, [] {
                        Core core;
                        return walk<Client>(core);
                    }};
}

// Titles have spaces, which test names may not contain, so rows are named by index: airflows kit
// is Row0.
INSTANTIATE_TEST_SUITE_P(
    Kinds, MaintenanceReferenceTest,
    ::testing::Values(
        kind<Tolvane::AirflowsKitVrelImpl, Tolvane::AirflowsKitImpl>("airflows kit"),
        kind<Tolvane::CartridgeVrelImpl, Tolvane::CartridgeImpl>("cartridge"),
        kind<Tolvane::CondensateCollectorVrelImpl, Tolvane::CondensateCollectorImpl>("condensate collector"),
        kind<Tolvane::FilterVrelImpl, Tolvane::FilterImpl>("filter"),
        kind<Tolvane::LiquidTankVrelImpl, Tolvane::LiquidTankImpl>("liquid tank"),
        kind<Tolvane::PreventiveKitVrelImpl, Tolvane::PreventiveKitImpl>("preventive kit"),
        kind<Tolvane::WasteCollectorVrelImpl, Tolvane::WasteCollectorImpl>("waste collector")),
    [](const ::testing::TestParamInfo<KindCase>& info) { return "Row" + std::to_string(info.index); });

TEST(MaintenanceElementTest, ValuesReachTheClientConverted) {
    Tolvane::LiquidTankImpl tank;
    tank.setKey("tank-1");
    Tolvane::LiquidTankSnapshotImpl reading(&tank);
    // The client gets this as one number: 1 * 1000000000 + 5 = 1000000005.
    reading.level = Volume(1, 5);
    reading.status = Tolvane::IPrinterMaintenanceTypes::LiquidTankStatus(0x6);
    tank.updateSnapshot(reading);
    Tolvane::LiquidTankVrelImpl tankVrel(&tank);
    EXPECT_EQ(tankVrel.getId(), "tank-1");
    auto* s = tankVrel.getSnapshot();
    EXPECT_EQ(s->getLevel(), 1000000005);
    EXPECT_EQ(s->getStatus(), 0x6u);
    EXPECT_EQ(s->getLiquidTank(), &tankVrel);
    tankVrel.deleteSnapshot(s);

    Tolvane::CondensateCollectorImpl collector;
    Tolvane::CondensateCollectorVrelImpl collectorVrel(&collector);
    auto* c = collectorVrel.getSnapshot();
    EXPECT_EQ(c->getTotalCapacity(), 0);
    collectorVrel.deleteSnapshot(c);

    Tolvane::PreventiveKitImpl kit;
    kit.setKey(4);
    Tolvane::PreventiveKitVrelImpl kitVrel(&kit);
    EXPECT_EQ(kitVrel.getId(), 4);
    auto* k = kitVrel.getSnapshot();
    EXPECT_EQ(k->getPreventiveKit(), &kitVrel);
    kitVrel.deleteSnapshot(k);

    // A client without a core answers null and false instead of reaching through the pointer.
    Tolvane::FilterVrelImpl none(nullptr);
    EXPECT_EQ(none.getSnapshot(), nullptr);
    EXPECT_FALSE(none.subscribe(nullptr));
}

}  // namespace
