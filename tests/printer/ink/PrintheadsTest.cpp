/*
 * Checks a slot's printhead status through value comparison, change detection and reference
 * counts. The tests fill snapshot objects by hand, compare them or pass them to writeSnapshot, and
 * read the result back through the interface pointers that getSnapshot hands out. Such a pointer
 * is a counted reference: the printhead snapshot goes back through the slot snapshot it came from,
 * and that one through the slot. The last test keeps references on purpose and looks for the log
 * lines this causes when the slot is destroyed.
 */
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "printer/ink/SlotPHImpl.h"
#include "support/LogCapture.h"

namespace {

using Tolvane::SlotPHImpl;
using PrintheadSnap = SlotPHImpl::PrintheadSnapshotImpl;
using SlotSnap = SlotPHImpl::SlotSnapshotPHImpl;

// Records how many references exist at the moment of the callback, then returns the one it was
// handed. A recorded 2 is therefore the slot's own reference plus the one lent to this call.
class CountingSubscriber : public IPrintheadsSystem::IPrintheadSlot::IPrintheadStatusSubscriber {
public:
    explicit CountingSubscriber(SlotPHImpl& slot) : slot_(slot) {}
    void onStatusChange(IPrintheadsSystem::IPrintheadSlotSnapshot* snapshot) override {
        // The count has to be read before deleteSnapshot, which gives this call's reference back
        // and would hide it.
        references.push_back(slot_.getPrintheadSnapshot(0)->referenceCount());
        slot_.deleteSnapshot(snapshot);
    }
    std::vector<uint32_t> references;

private:
    SlotPHImpl& slot_;
};

TEST(PrintheadSlotTest, NewSlotHoldsItsInitialValues) {
    SlotPHImpl slot;
    EXPECT_EQ(slot.getId(), 0u);
    IPrintheadsSystem::IPrintheadSlotSnapshot* snapshot = slot.getSnapshot();
    EXPECT_EQ(snapshot->getSlot(), &slot);
    EXPECT_FALSE(snapshot->getPresent());
    // Both start at 1.0 so that the zeros expected below prove that getPosition wrote to them.
    double x = 1.0, y = 1.0;
    snapshot->getPosition(x, y);
    EXPECT_EQ(x, 0.0);
    EXPECT_EQ(y, 0.0);
    EXPECT_TRUE(snapshot->getColors().empty());
    EXPECT_TRUE(snapshot->getAgents().empty());
    EXPECT_TRUE(snapshot->getSlotStatus().set);
    EXPECT_EQ(snapshot->getSlotStatus().bits, 0x1u);
    IPrintheadsSystem::IPrintheadSnapshot* head = snapshot->getPrintheadSnapshot();
    EXPECT_EQ(head->getSlot(), &slot);
    EXPECT_TRUE(head->getStatus().set);
    EXPECT_EQ(head->getStatus().bits, 0x2u);
    EXPECT_EQ(head->getDetailedStatus().bits, 0x1u);
    EXPECT_EQ(head->getUserReportedStatus().bits, 0x400u);
    EXPECT_TRUE(head->getHealthStatus().valid);
    EXPECT_EQ(head->getHealthStatus().value, 2);
    EXPECT_EQ(head->getInkConsumption(), 0);
    EXPECT_EQ(head->getUuid(), "");
    snapshot->deletePrintheadSnapshot(head);
    // Null is accepted by both delete calls and must not release anything; a release too many
    // would show in the counts of 1 at the end.
    snapshot->deletePrintheadSnapshot(nullptr);
    slot.deleteSnapshot(snapshot);
    slot.deleteSnapshot(nullptr);
    // What remains is the slot's own reference, for the slot snapshot and for the printhead
    // snapshot inside it.
    EXPECT_EQ(slot.getPrintheadSnapshot(0)->referenceCount(), 1u);
    EXPECT_EQ(slot.getPrintheadSnapshot(0)->printhead().referenceCount(), 1u);
}

TEST(PrintheadSlotTest, SubscribersUseTheUnitOneAndEachGetsAReference) {
    SlotPHImpl slot;
    CountingSubscriber a(slot), b(slot);
    // With nobody subscribed, a notification must not leave a reference behind, since no callback
    // would return it.
    slot.notifySubscribers();
    EXPECT_EQ(slot.getPrintheadSnapshot(0)->referenceCount(), 1u);
    EXPECT_FALSE(slot.subscribe(nullptr));
    ASSERT_TRUE(slot.subscribe(&a));
    // Subscribing the same object twice is allowed and makes two entries, so it is called twice
    // for one notification and has to be unsubscribed twice.
    ASSERT_TRUE(slot.subscribe(&a));
    ASSERT_TRUE(slot.subscribe(&b));
    Distance unit = slot.combinedChangeUnit();
    EXPECT_FALSE(unit.isFloat);
    EXPECT_EQ(unit.value, 1);
    EXPECT_EQ(unit.resolution, 9600u);

    slot.notifySubscribers();
    // The reference is taken just before the call it is meant for. Were the three taken up front,
    // the callbacks would see 4, 3 and 2 instead of 2 every time.
    EXPECT_EQ(a.references, (std::vector<uint32_t>{2, 2}));  // subscribed twice
    EXPECT_EQ(b.references, std::vector<uint32_t>{2});
    EXPECT_EQ(slot.getPrintheadSnapshot(0)->referenceCount(), 1u);
    EXPECT_EQ(slot.unsubscribe(&a), &a);
    EXPECT_EQ(slot.unsubscribe(&a), &a);
    // Both entries of this subscriber are gone by now, and null tells the caller that nothing was
    // removed.
    EXPECT_EQ(slot.unsubscribe(&a), nullptr);
}

// A row changes one field of one snapshot and states whether the two still count as equal. The
// valid and set flags are outside the comparison, so a change in a flag alone goes unnoticed.
TEST(PrintheadEqualityTest, PrintheadSnapshotsCompareValuesNotFlags) {
    struct Row {
        const char* what;
        std::function<void(PrintheadSnap&)> change;
        bool equal;
    };
    const Row rows[] = {
        {"health valid flag", [](PrintheadSnap& p) { p.healthStatus.valid = false; }, true},
        {"status set flag", [](PrintheadSnap& p) { p.status.set = false; }, true},
        {"detailed status set flag", [](PrintheadSnap& p) { p.detailedStatus.set = false; }, true},
        {"last error time stamp", [](PrintheadSnap& p) { p.lastErrorTimeStamp = 1; }, false},
        {"health status", [](PrintheadSnap& p) { p.healthStatus.value = 5; }, false},
        {"status bits", [](PrintheadSnap& p) { p.status.bits = 0x40; }, false},
        {"user-reported bits", [](PrintheadSnap& p) { p.userReportedStatus.bits = 0x1; }, false},
        {"ink consumption", [](PrintheadSnap& p) { p.inkConsumption = -1; }, false},
        {"uuid", [](PrintheadSnap& p) { p.uuid = "u"; }, false},
        {"manufacturing date", [](PrintheadSnap& p) { p.manufacturingDate = 9; }, false},
        {"non-zv ink", [](PrintheadSnap& p) { p.nonZvInkUsed = true; }, false},
        {"warranty expiration", [](PrintheadSnap& p) { p.warrantyExpDate = 2; }, false},
    };
    SlotPHImpl slot;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // Both snapshots are built anew for the row, so they start out equal and a difference can
        // come only from the row's own change.
        PrintheadSnap a(&slot), b(&slot);
        row.change(b);
        EXPECT_EQ(a == b, row.equal);
    }
}

TEST(PrintheadEqualityTest, SlotSnapshotsCompareListsInOrderAndStatusBits) {
    struct Row {
        const char* what;
        std::function<void(SlotSnap&)> change;
        bool equal;
    };
    // The position rows pin down exact comparison. A test of the form |a - b| > 1e-9 would call
    // both equal, because 1e-12 is below the limit and a comparison with NaN is false.
    const Row rows[] = {
        {"colours in another order",
         [](SlotSnap& s) {
             s.colors = {"magenta", "cyan"};
         },
         false},
        {"one colour less", [](SlotSnap& s) { s.colors = {"cyan"}; }, false},
        {"agents", [](SlotSnap& s) { s.agents = {"fixing"}; }, false},
        {"slot status set flag", [](SlotSnap& s) { s.slotStatus.set = false; }, true},
        {"slot status bits", [](SlotSnap& s) { s.slotStatus.bits = 0x2; }, false},
        {"position Y", [](SlotSnap& s) { s.positionY = 1e-12; }, false},
        {"position X NaN", [](SlotSnap& s) { s.positionX = std::numeric_limits<double>::quiet_NaN(); },
         false},
        {"present", [](SlotSnap& s) { s.present = true; }, false},
        {"printhead (not compared here)", [](SlotSnap& s) { s.printhead().uuid = "u"; }, true},
    };
    SlotPHImpl slot;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        SlotSnap a(&slot), b(&slot);
        // The lists are filled before the row's change runs, so a row that replaces the colours is
        // compared with two known entries, while the agents start out empty.
        a.colors = {"cyan", "magenta"};
        b.colors = {"cyan", "magenta"};
        row.change(b);
        EXPECT_EQ(a == b, row.equal);
    }
}

// An absent printhead keeps the last one's values while the slot says it is
// empty; a difference in the printhead alone still counts as a change.
TEST(PrintheadWriteTest, AbsentPrintheadKeepsTheLastValues) {
    SlotPHImpl slot;
    SlotSnap present(&slot);
    present.present = true;
    present.colors = {"cyan"};
    present.printhead().uuid = "PH-1";
    // Larger than 2147483647, so a value squeezed through a signed 32-bit integer on the way would
    // not come back intact.
    present.printhead().inkConsumption = 3000000000LL;
    EXPECT_TRUE(slot.writeSnapshot(present));
    // The result tells whether the write changed anything, so the same snapshot written again
    // gives false.
    EXPECT_FALSE(slot.writeSnapshot(present));

    SlotSnap absent(&slot);
    // The colours match the earlier write and present keeps its initial false. The slot's own
    // values are taken from this snapshot, but its empty uuid and zero consumption must not
    // replace those of the last printhead.
    absent.colors = {"cyan"};
    EXPECT_TRUE(slot.writeSnapshot(absent));
    IPrintheadsSystem::IPrintheadSlotSnapshot* snapshot = slot.getSnapshot();
    IPrintheadsSystem::IPrintheadSnapshot* head = snapshot->getPrintheadSnapshot();
    EXPECT_FALSE(snapshot->getPresent());
    EXPECT_EQ(snapshot->getColors(), std::vector<std::string>{"cyan"});
    EXPECT_EQ(head->getUuid(), "PH-1");
    EXPECT_EQ(head->getInkConsumption(), 3000000000LL);
    // The absent reading still differs from the kept printhead, so every
    // reread of an empty slot counts as a change.
    EXPECT_TRUE(slot.writeSnapshot(absent));
    snapshot->deletePrintheadSnapshot(head);
    slot.deleteSnapshot(snapshot);
}

TEST(PrintheadDestructionTest, ReferencesLeftAreReported) {
    struct Row {
        const char* text;
        std::function<void()> leak;
    };
    const Row rows[] = {
        {"when deleting SlotPHImpl, still references pointing to the object. Number of references: 1",
         [] {
             // The slot lives inside the lambda, so its destructor runs when the lambda returns,
             // while the reference taken on the next line is still out.
             SlotPHImpl slot;
             slot.getSnapshot();
         }},
        {"when deleting PrintHeadSnapshotImpl, still references pointing to the object. Number of "
         "references: 1",
         [] {
             SlotPHImpl slot;
             slot.getPrintheadSnapshot(0)->getPrintheadSnapshot();
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        // The capture has to exist before the leak runs, because the messages are written during
        // the slot's destruction.
        LogCapture capture;
        row.leak();
        LogCapture::flushPending();
        EXPECT_EQ(capture.count(std::string("Error: in the PrintheadsStatusImpl system - ") + row.text), 3u);
    }
}

}  // namespace
