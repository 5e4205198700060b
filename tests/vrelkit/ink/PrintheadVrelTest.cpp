// The client printheads over a real core printer: values converted through
// the client snapshots, a new snapshot per call with its core reference
// given back, the slot list built once and searched in order.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "vrelkit/PrinterVrel/ink/PrintheadSlotVrelImpl.h"
#include "vrelkit/root/RootRig.h"

namespace {

using Tolvane::SlotPHImpl;

// One conversion case: write puts a model value into a core printhead reading, read fetches the
// same property through the client snapshot, and expected is the client's number, widened to int64
// so that sets and enums share one table.
struct PrintheadRow {
    const char* title;
    std::function<void(SlotPHImpl::PrintheadSnapshotImpl&)> write;
    std::function<int64_t(IPrintheadsSystemVrel::IPrintheadSnapshot*)> read;
    int64_t expected;
    // The test library finds this by argument-dependent lookup and prints the title in failures in
    // place of the object's raw bytes.
    friend void PrintTo(const PrintheadRow& r, std::ostream* os) { *os << r.title; }
};

class PrintheadConversionTest : public ::testing::TestWithParam<PrintheadRow> {};

// Takes each value along the whole path, from the core write through the client slot, its snapshot
// and the printhead snapshot, so the getters are tested together with the conversion they use.
TEST_P(PrintheadConversionTest, ReadsThroughTheClientSnapshotConverted) {
    RootRig rig;
    SlotPHImpl* core = rig.addPrintheadSlot(3);
    SlotPHImpl::SlotSnapshotPHImpl fresh(core);
    fresh.present = true;
    fresh.printhead().serialNumber = "reading";  // the reading differs from the first one in every row
    GetParam().write(fresh.printhead());
    // Nothing is notified here: no one subscribes, and the client snapshot is taken after the
    // write.
    core->writeSnapshot(fresh);

    auto* slot = rig.clientSlot(3);
    ASSERT_NE(slot, nullptr);
    auto* s = slot->getSnapshot();
    auto* head = s->getPrintheadSnapshot();
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(GetParam().read(head), GetParam().expected);
    EXPECT_EQ(head->getPrintheadSlot(), slot);
    // The printhead snapshot goes back through the slot snapshot it came from, so this has to
    // happen before the slot snapshot itself is given back.
    s->deletePrintheadSnapshot(head);
    slot->deleteSnapshot(s);
}

// 0x45 has bits 0, 2 and 6 and 0x51 has bits 0, 4 and 6, so the status set is reordered and not
// copied. In the detailed set bit 24 keeps its place. Health values lie one lower on the client
// side: 0 gives -1 and 6 gives 5. The tests are named by row index because the titles contain
// spaces, which test names cannot have.
INSTANTIATE_TEST_SUITE_P(
    Values, PrintheadConversionTest,
    ::testing::Values(
        PrintheadRow{"status 0x45 becomes 0x51",
                     [](SlotPHImpl::PrintheadSnapshotImpl& p) { p.status = PrintheadStatusSet(0x45); },
                     [](IPrintheadsSystemVrel::IPrintheadSnapshot* h) { return int64_t(h->getStatus()); },
                     0x51},
        PrintheadRow{
            "detailed bit 25 dropped, bit 24 kept",
            [](SlotPHImpl::PrintheadSnapshotImpl& p) {
                p.detailedStatus = PrintheadDetailedStatusSet((1u << 25) | (1u << 24));
            },
            [](IPrintheadsSystemVrel::IPrintheadSnapshot* h) { return int64_t(h->getDetailedStatus()); },
            int64_t(1) << 24},
        PrintheadRow{
            "health 0 becomes -1",
            [](SlotPHImpl::PrintheadSnapshotImpl& p) {
                p.healthStatus = OptionalEnum<PrintheadHealthStatus>(true, PrintheadHealthStatus(0));
            },
            [](IPrintheadsSystemVrel::IPrintheadSnapshot* h) { return int64_t(h->getHealthStatus()); }, -1},
        PrintheadRow{
            "health 6 becomes 5",
            [](SlotPHImpl::PrintheadSnapshotImpl& p) {
                p.healthStatus = OptionalEnum<PrintheadHealthStatus>(true, PrintheadHealthStatus(6));
            },
            [](IPrintheadsSystemVrel::IPrintheadSnapshot* h) { return int64_t(h->getHealthStatus()); }, 5}),
    [](const ::testing::TestParamInfo<PrintheadRow>& info) { return "Row" + std::to_string(info.index); });

TEST(PrintheadSlotVrelTest, ColourNamesAreAppendedAsClientColoursUnknownOnesAsMinusOne) {
    RootRig rig;
    rig.addPrintheadSlot(1, {"cyan", "Foo"});
    auto* slot = rig.clientSlot(1);
    auto* s = slot->getSnapshot();
    // The 7 is there to survive: getColorsEnumerator appends, giving 7, then 5 for cyan, then -1
    // for the unknown name.
    std::vector<TLH_INK_COLOR> colors{7};
    s->getColorsEnumerator(colors);
    EXPECT_EQ(colors, (std::vector<TLH_INK_COLOR>{7, 5, -1}));
    // The opposite rule holds for the names: getColors replaces the content, so "stale" must
    // vanish. An unknown name is passed through as text.
    std::vector<std::string> names{"stale"};
    s->getColors(names);
    EXPECT_EQ(names, (std::vector<std::string>{"cyan", "Foo"}));
    slot->deleteSnapshot(s);

    EXPECT_FALSE(Tolvane::parseColor("Foo").valid);
    // A name that cannot be parsed still carries a defined value next to the cleared valid flag.
    EXPECT_EQ(Tolvane::parseColor("Foo").value, ITolvane::ColorUnknownByTLH);
    EXPECT_EQ(Tolvane::parseColor("cyan").value, ITolvane::ColorCyan);
}

// Unlike the ink slots, which hand out one cached object, a printhead slot makes a new snapshot
// for each call. Two live snapshots therefore mean two core references, and each release takes off
// exactly one.
TEST(PrintheadSlotVrelTest, EachSnapshotHoldsOneCoreReferenceUntilGivenBack) {
    RootRig rig;
    SlotPHImpl* core = rig.addPrintheadSlot(1);
    auto* slot = rig.clientSlot(1);
    // Counted after the client slot is obtained, so that only the snapshots taken below can change
    // it.
    const uint32_t baseline = RootRig::references(*core);

    auto* first = slot->getSnapshot();
    auto* second = slot->getSnapshot();
    EXPECT_NE(first, second);
    EXPECT_EQ(RootRig::references(*core), baseline + 2);
    auto* head = first->getPrintheadSnapshot();
    first->deletePrintheadSnapshot(head);
    // Null is accepted by both release methods and must leave the counts as they were.
    first->deletePrintheadSnapshot(nullptr);
    slot->deleteSnapshot(first);
    EXPECT_EQ(RootRig::references(*core), baseline + 1);
    slot->deleteSnapshot(second);
    slot->deleteSnapshot(nullptr);
    EXPECT_EQ(RootRig::references(*core), baseline);
}

// A core slot snapshot without a printhead.
class EmptySlotSnapshot final : public IPrintheadsSystem::IPrintheadSlotSnapshot {
public:
    IPrintheadsSystem::IPrintheadSlot* getSlot() const override { return nullptr; }
    bool getPresent() const override { return false; }
    void getPosition(double& x, double& y) const override { x = y = 0.0; }
    std::vector<std::string> getColors() const override { return {}; }
    PrintheadSlotStatusSet getSlotStatus() const override { return PrintheadSlotStatusSet(0x1); }
    std::vector<std::string> getAgents() const override { return {}; }
    IPrintheadsSystem::IPrintheadSnapshot* getPrintheadSnapshot() override { return nullptr; }
    // Counts each call, one with null included, so a release that the client layer forwards for a
    // missing printhead would be noticed.
    void deletePrintheadSnapshot(IPrintheadsSystem::IPrintheadSnapshot* /*snapshot*/) override { ++deletes; }
    int deletes = 0;
};

TEST(PrintheadSlotVrelTest, ASlotWithoutPrintheadGivesNoPrintheadSnapshot) {
    EmptySlotSnapshot core;
    // Built directly over the stub, without a client slot, since the test looks at nothing but the
    // missing printhead.
    Tolvane::PrintheadSlotVrelImpl::PrintheadSlotSnapshotVrelImpl s(nullptr, &core);
    EXPECT_EQ(s.getPrintheadSnapshot(), nullptr);
    s.deletePrintheadSnapshot(nullptr);
    // The client layer has to stop the null itself; the core is not called for it.
    EXPECT_EQ(core.deletes, 0);
}

// The client list is a copy of the core's slots at the first build. Lookups go through that list
// in order, so with ids 7, 7 and 2 a search for 7 ends at the first entry.
TEST(PrintheadsSystemVrelTest, SlotsAreBuiltOnceAndFoundFirstById) {
    RootRig rig;
    rig.addPrintheadSlot(7);
    rig.addPrintheadSlot(7);
    rig.addPrintheadSlot(2);
    rig.root.printheads().initSlots();
    std::vector<IPrintheadsSystemVrel::IPrintheadSlot*> slots{nullptr};
    rig.root.getPrintheadSlots(slots);
    ASSERT_EQ(slots.size(), 3u);

    rig.addPrintheadSlot(9);
    rig.root.printheads().initSlots();
    std::vector<IPrintheadsSystemVrel::IPrintheadSlot*> again;
    rig.root.getPrintheadSlots(again);
    // Compares pointers: the second build neither adds the slot with id 9 nor replaces the objects
    // handed out before.
    EXPECT_EQ(again, slots);

    EXPECT_EQ(rig.root.findPrintheadSlot(7), slots[0]);
    EXPECT_EQ(rig.root.findPrintheadSlot(2), slots[2]);
    // Id 9 exists in the core but came after the build; id 4 exists nowhere. Both give null.
    EXPECT_EQ(rig.root.findPrintheadSlot(9), nullptr);
    EXPECT_EQ(rig.root.findPrintheadSlot(4), nullptr);
    auto* s = slots[0]->getSnapshot();
    EXPECT_EQ(s->getPrintheadSlot(), slots[0]);
    slots[0]->deleteSnapshot(s);
}

}  // namespace
