/*
 * Checks how SlotGroupImpl and SlotImpl count references to their snapshots, notify subscribers,
 * compare and store readings, and log references left over at destruction. The typed tests run
 * once for groups and once for slots, reaching the element through the small adapter structs
 * GroupKind and SlotKind. An element's current snapshot rests at a count of 1; getSnapshot and
 * each notification call add one reference, which the receiver returns through deleteSnapshot. The
 * supply snapshot inside it has a count of its own, returned through the outer snapshot. The later
 * plain tests use the concrete classes directly, for initial values, equality, writing and
 * destruction.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "printer/ink/SlotGroupImpl.h"
#include "printer/ink/SlotImpl.h"
#include "support/LogCapture.h"

namespace {

using Tolvane::SlotGroupImpl;
using Tolvane::SlotImpl;

// Per element kind: how a test reaches its snapshots and subscribers.
struct GroupKind {
    using Element = SlotGroupImpl;
    using Snapshot = IInkSystemStatus::ISlotGroupSnapshot;
    using StatusSubscriber = IInkSystemStatus::ISlotGroup::IStatusSubscriber;
    using LevelSubscriber = IInkSystemStatus::ISlotGroup::ILevelSubscriber;
    // The argument is the number of references to add, so 0 reads the count without changing it.
    // Using getSnapshot here would add one on each check and leave it behind.
    static uint32_t references(Element& e) { return e.getSlotGroupSnapshot(0)->referenceCount(); }
    // Counts references to the nested supply group snapshot, which are separate from those to the
    // snapshot around it.
    static uint32_t innerReferences(Element& e) {
        return e.getSlotGroupSnapshot(0)->supplyGroup().referenceCount();
    }
    // Starts from a reading with initial values and changes only the level. The reading is a local
    // that dies on return, so the element has to take over the values during writeSnapshot. The
    // result is dropped: false would only mean that the reading equals the stored one.
    static void writeLevel(Element& e, Volume level) {
        SlotGroupImpl::SlotGroupSnapshotImpl fresh(&e);
        fresh.supplyGroup().level = level;
        e.writeSnapshot(fresh);
    }
};

// Mirrors GroupKind name for name, because the typed tests are compiled against both. A helper
// that a typed test needs must be added to the two structs alike.
struct SlotKind {
    using Element = SlotImpl;
    using Snapshot = IInkSystemStatus::ISlotSnapshot;
    using StatusSubscriber = IInkSystemStatus::ISlot::IStatusSubscriber;
    using LevelSubscriber = IInkSystemStatus::ISlot::ILevelSubscriber;
    static uint32_t references(Element& e) { return e.getSlotSnapshot(0)->referenceCount(); }
    static uint32_t innerReferences(Element& e) { return e.getSlotSnapshot(0)->supply().referenceCount(); }
    static void writeLevel(Element& e, Volume level) {
        SlotImpl::SlotSnapshotImpl fresh(&e);
        fresh.supply().level = level;
        e.writeSnapshot(fresh);
    }
};

// Records the references it sees and gives its own back at once.
template <class Kind>
class Subscriber : public Kind::StatusSubscriber, public Kind::LevelSubscriber {
public:
    // Keeps a reference to the element, so the element must be declared before its subscriber and
    // outlive it.
    explicit Subscriber(typename Kind::Element& element) : element_(element) {}
    void onStatusChange(typename Kind::Snapshot* snapshot) override {
        // The count is read before the reference is returned, so it includes this subscriber's
        // own: 1 at rest plus 1 gives 2. With the two lines swapped it would record 1.
        statusReferences.push_back(Kind::references(element_));
        element_.deleteSnapshot(snapshot);
    }
    void onLevelChange(typename Kind::Snapshot* snapshot) override {
        levelReferences.push_back(Kind::references(element_));
        element_.deleteSnapshot(snapshot);
    }
    // One entry per call, so the size gives the number of notifications and the values give the
    // counts seen during them.
    std::vector<uint32_t> statusReferences;
    std::vector<uint32_t> levelReferences;

private:
    typename Kind::Element& element_;
};

// The fixture holds no state; each test builds its own element. TypeParam is the adapter struct,
// and the class under test is TypeParam::Element.
template <class Kind>
class InkElementTest : public ::testing::Test {};

using Kinds = ::testing::Types<GroupKind, SlotKind>;
// Has to stand before the first TYPED_TEST, which registers itself against this list of kinds.
TYPED_TEST_SUITE(InkElementTest, Kinds);

TYPED_TEST(InkElementTest, NotifyWithoutSubscribersTakesNoReference) {
    typename TypeParam::Element element;
    element.notifySubscribers();
    EXPECT_EQ(TypeParam::references(element), 1u);
    EXPECT_EQ(TypeParam::innerReferences(element), 1u);
}

TYPED_TEST(InkElementTest, EachStatusSubscriberReceivesOneReference) {
    typename TypeParam::Element element;
    Subscriber<TypeParam> a(element), b(element);
    // The distance does not hold back an explicit notifySubscribers: a subscriber is called
    // whether it asked for 5000, as here, or for 0, as in the next test.
    ASSERT_TRUE(element.subscribe(&a, Distance(5000, 9600u)));
    ASSERT_TRUE(element.subscribe(&b, Distance(5000, 9600u)));
    // A null subscriber is refused with false by both lists, so the notification below has no null
    // entry to call.
    EXPECT_FALSE(element.subscribe(nullptr, Distance(5000, 9600u)));
    EXPECT_FALSE(element.subscribeLevel(nullptr, Volume(1, 0)));

    element.notifySubscribers();

    // One reference is added just before each call; a gave its own back
    // before b was called.
    EXPECT_EQ(a.statusReferences, std::vector<uint32_t>{2});
    EXPECT_EQ(b.statusReferences, std::vector<uint32_t>{2});
    EXPECT_EQ(TypeParam::references(element), 1u);
    // Returns the pointer it removed, or null when the subscriber is not in the list, as on the
    // second attempt. The last check shows that the two lists are separate: a implements the level
    // interface too but was only entered for status.
    EXPECT_EQ(element.unsubscribe(&a), &a);
    EXPECT_EQ(element.unsubscribe(&a), nullptr);
    EXPECT_EQ(element.unsubscribeLevel(&a), nullptr);
}

// Two subscribers that keep their references until the notification ends:
// the count rises by two, and both give back to one.
TYPED_TEST(InkElementTest, TwoHoldingSubscribersRaiseTheCountByTwo) {
    // Unlike Subscriber, it returns nothing during the call, so references pile up: 1 at rest, 2
    // after the first call, 3 after the second.
    struct Holder : TypeParam::StatusSubscriber {
        std::vector<typename TypeParam::Snapshot*> held;
        void onStatusChange(typename TypeParam::Snapshot* s) override { held.push_back(s); }
    };
    typename TypeParam::Element element;
    Holder a, b;
    element.subscribe(&a, Distance(0, 9600u));
    element.subscribe(&b, Distance(0, 9600u));
    element.notifySubscribers();
    EXPECT_EQ(TypeParam::references(element), 3u);
    // False means that the snapshot still exists. The count goes from 3 to 2 and then to 1, which
    // is the element's own reference. Using at(0) makes the test fail with an exception if a
    // subscriber was never called.
    EXPECT_FALSE(element.deleteSnapshot(a.held.at(0)));
    EXPECT_FALSE(element.deleteSnapshot(b.held.at(0)));
    EXPECT_EQ(TypeParam::references(element), 1u);
}

// The level rule once a baseline exists: the used ink is last - level, and
// a subscriber hears of it when it reaches its unit.
TYPED_TEST(InkElementTest, LevelSubscriberIsCalledWhenTheUsedInkReachesItsUnit) {
    // The columns are the baseline, the level now stored, the subscriber's unit and whether a call
    // is expected.
    struct Row {
        Volume last;
        Volume level;
        Volume unit;
        bool called;
    };
    // The subtraction borrows across the two fields: {5, 0} minus {3, 500000000} is {1,
    // 500000000}. The fourth row repeats the level of the second with half the unit, so the same
    // 0.5 ml now counts. In the last row the result is negative, which stays below even a unit of
    // zero.
    const Row rows[] = {
        {Volume(5, 0), Volume(3, 500000000), Volume(1, 0), true},   // used {1, 5e8}
        {Volume(5, 0), Volume(4, 500000000), Volume(1, 0), false},  // used {0, 5e8}
        {Volume(5, 0), Volume(4, 0), Volume(1, 0), true},           // exactly the unit
        {Volume(5, 0), Volume(4, 500000000), Volume(0, 500000000), true},
        {Volume(5, 0), Volume(6, 0), Volume(0, 0), false},  // refilled: nothing used
    };
    for (const Row& row : rows) {
        // Joins both fields into one number of picolitres, such as 3500000000 for {3, 500000000}.
        // The LL suffix forces a 64-bit product, since 3 times 1000000000 does not fit a 32-bit
        // int.
        SCOPED_TRACE(row.level.millilitres * 1000000000LL + row.level.picolitres);
        typename TypeParam::Element element;
        Subscriber<TypeParam> subscriber(element);
        TypeParam::writeLevel(element, row.level);
        // Gives the element a baseline before the notification. Without it the first attempt would
        // only record the current level, and the rows that expect a call would fail.
        element.setLastNotifiedLevel(row.last);
        ASSERT_TRUE(element.subscribeLevel(&subscriber, row.unit));

        element.notifySubscribers();

        EXPECT_EQ(subscriber.levelReferences.size(), row.called ? 1u : 0u);
        // The baseline moves to the current level only when a subscriber was called; otherwise it
        // stays, so that small amounts add up until they reach the unit.
        EXPECT_EQ(element.getLastNotifiedLevel(), row.called ? row.level : row.last);
        EXPECT_EQ(TypeParam::references(element), 1u);
        EXPECT_EQ(TypeParam::innerReferences(element), 1u);
    }
}

// A fresh element never had a level notification: the first attempt after a
// level subscriber exists sets the baseline, and from then on the subscriber
// hears of every unit used.
TYPED_TEST(InkElementTest, FreshElementSetsItsBaselineAndThenNotifiesUsedInk) {
    typename TypeParam::Element element;
    Subscriber<TypeParam> subscriber(element);
    TypeParam::writeLevel(element, Volume(10, 0));
    element.notifySubscribers();  // nobody listens to levels: no baseline yet
    element.subscribeLevel(&subscriber, Volume(1, 0));
    // The same object joins both lists, so its two vectors show which of them was served by each
    // notification below.
    element.subscribe(&subscriber, Distance(5000, 9600u));

    element.notifySubscribers();
    EXPECT_TRUE(subscriber.levelReferences.empty());
    EXPECT_EQ(element.getLastNotifiedLevel(), Volume(10, 0));

    // Used ink is 10 - 9.5 = 0.5 ml, below the unit of 1 ml, so there is no level call and the
    // baseline stays at 10.
    TypeParam::writeLevel(element, Volume(9, 500000000));
    element.notifySubscribers();
    EXPECT_TRUE(subscriber.levelReferences.empty());

    // Measured from the kept baseline, 10 - 9 = 1 ml reaches the unit. Had the previous step moved
    // the baseline to 9.5, only 0.5 ml would count and no call would come.
    TypeParam::writeLevel(element, Volume(9, 0));
    element.notifySubscribers();
    // Still 2 although this notification serves both lists: the status and level calls do not hold
    // their references at the same time.
    EXPECT_EQ(subscriber.levelReferences, std::vector<uint32_t>{2});
    EXPECT_EQ(element.getLastNotifiedLevel(), Volume(9, 0));
    // The status list heard of every change.
    EXPECT_EQ(subscriber.statusReferences.size(), 3u);
    EXPECT_EQ(TypeParam::references(element), 1u);
}

TYPED_TEST(InkElementTest, InnerSnapshotReferencesAreBalancedAndNeverDestroyTheCurrentOne) {
    LogCapture capture;
    typename TypeParam::Element element;
    // Adds a reference that the caller must give back, so the count goes from 1 to 2.
    auto* snapshot = element.getSnapshot();
    EXPECT_EQ(TypeParam::references(element), 2u);
    EXPECT_FALSE(element.deleteSnapshot(snapshot));
    EXPECT_FALSE(element.deleteSnapshot(snapshot));  // one too many: kept
    EXPECT_FALSE(element.deleteSnapshot(nullptr));
    EXPECT_EQ(TypeParam::references(element), 1u);
    // The surplus return left the same object in place. This getSnapshot call takes a reference
    // again, which the next line returns.
    EXPECT_EQ(element.getSnapshot(), snapshot);
    element.deleteSnapshot(snapshot);
    // Flushing first brings in records that are still pending. The element is alive at this point,
    // so an empty log speaks for the surplus and null returns, not for the destructor.
    LogCapture::flushPending();
    EXPECT_TRUE(capture.take().empty());
}

TEST(InkElementDefaultsTest, NewElementsHoldTheirInitialValues) {
    SlotGroupImpl group;
    EXPECT_EQ(group.getId(), 0u);
    EXPECT_EQ(group.getColor(), "");
    EXPECT_EQ(group.getAgent(), "");
    EXPECT_TRUE(group.getSlots().empty());
    EXPECT_TRUE(group.getColorValue().valid);
    EXPECT_EQ(group.getColorValue().value, 8);
    // Takes a reference that is returned at the end of the group's checks; one left open would be
    // reported when the group is destroyed.
    IInkSystemStatus::ISlotGroupSnapshot* gs = group.getSnapshot();
    EXPECT_EQ(gs->getSlotGroup(), &group);
    EXPECT_EQ(gs->getCumulativeInk(), Volume(0, 0));
    EXPECT_EQ(gs->getCumulativeZVInk(), Volume(0, 0));
    IInkSystemStatus::ISupplyGroupSnapshot* supplyGroup = gs->getSupplyGroupSnapshot();
    EXPECT_EQ(supplyGroup->getSlotGroup(), &group);
    EXPECT_TRUE(supplyGroup->getUserStatus().valid);
    EXPECT_EQ(supplyGroup->getUserStatus().value, 0);
    EXPECT_TRUE(supplyGroup->getSeverity().valid);
    EXPECT_EQ(supplyGroup->getSeverity().value, 1);
    EXPECT_EQ(supplyGroup->getPercentLevel(), 0.0);
    // The nested snapshot goes back to the snapshot it came from, and before that one is released.
    // False again means that it lives on, held by its owner; null is accepted and also gives
    // false.
    EXPECT_FALSE(gs->deleteSupplyGroupSnapshot(supplyGroup));
    EXPECT_FALSE(gs->deleteSupplyGroupSnapshot(nullptr));
    group.deleteSnapshot(gs);

    SlotImpl slot;
    EXPECT_TRUE(slot.getColorValue().valid);
    // The initial colour is marked valid in both classes, but the value differs: -2 for a slot and
    // 8 for a group.
    EXPECT_EQ(slot.getColorValue().value, -2);
    EXPECT_EQ(slot.getSlotTubeId(), 0u);
    EXPECT_EQ(slot.getSlotGroupId(), 0u);
    IInkSystemStatus::ISlotSnapshot* ss = slot.getSnapshot();
    EXPECT_EQ(ss->getSlot(), &slot);
    EXPECT_FALSE(ss->getPresent());
    EXPECT_FALSE(ss->getVisible());
    EXPECT_EQ(ss->getNumberOfInsertions(), 0);
    EXPECT_TRUE(ss->getSlotSupplyType().valid);
    EXPECT_EQ(ss->getSlotSupplyType().value, 0);
    IInkSystemStatus::ISupplySnapshot* supply = ss->getInkSupplySnapshot();
    EXPECT_EQ(supply->getSlot(), &slot);
    EXPECT_TRUE(supply->getUserStatus().valid);
    EXPECT_EQ(supply->getUserStatus().value, 3);
    EXPECT_EQ(supply->getSeverity().value, 1);
    EXPECT_TRUE(supply->getSupplyType().valid);
    EXPECT_EQ(supply->getSupplyType().value, 0);
    EXPECT_EQ(supply->getBrand(), "");
    EXPECT_FALSE(supply->getInWarranty());
    ss->deleteInkSupplySnapshot(supply);
    slot.deleteSnapshot(ss);
}

TEST(InkElementDefaultsTest, IdentityWritesAreReadBack) {
    SlotGroupImpl group;
    SlotImpl slot;
    group.setId(7);
    group.setColor("cyan");
    group.setAgent("marking");
    group.setColorValue(OptionalEnum<ITolvane::Color>(true, ITolvane::ColorCyan));
    // The group stores the pointer itself, as the comparison with &slot shows. The slot is a local
    // of this test, so the group must not delete it.
    group.appendSlot(&slot);
    slot.setId(3);
    slot.setSlotTubeId(11);
    slot.setSlotGroupId(7);
    EXPECT_EQ(group.getId(), 7u);
    EXPECT_EQ(group.getColor(), "cyan");
    EXPECT_EQ(group.getAgent(), "marking");
    EXPECT_EQ(group.getColorValue().value, 4);
    EXPECT_EQ(group.getSlots(), std::vector<IInkSystemStatus::ISlot*>{&slot});
    EXPECT_EQ(slot.getId(), 3u);
    EXPECT_EQ(slot.getSlotTubeId(), 11u);
    EXPECT_EQ(slot.getSlotGroupId(), 7u);
}

// A table of single changes against an unchanged reading.
TEST(InkEqualityTest, SupplySnapshotsIgnoreOnlyStatusCodeAndSeverity) {
    using Supply = SlotImpl::SupplySnapshotImpl;
    // Each row changes one field of a fresh snapshot and states whether it should still equal an
    // untouched one.
    struct Row {
        const char* what;
        std::function<void(Supply&)> change;
        bool equal;
    };
    // Enumerated fields compare by value alone, so clearing the valid flag of userStatus keeps the
    // two equal. The percent level is compared exactly, with no tolerance: even 1e-300 against 0.0
    // is a difference.
    const Row rows[] = {
        {"status code", [](Supply& s) { s.statusCode = "X1"; }, true},
        {"severity", [](Supply& s) { s.severity.value = 3; }, true},
        {"user status valid flag", [](Supply& s) { s.userStatus.valid = false; }, true},
        {"user status", [](Supply& s) { s.userStatus.value = 16; }, false},
        {"brand", [](Supply& s) { s.brand = "b"; }, false},
        {"serial", [](Supply& s) { s.serial = "s"; }, false},
        {"level picolitres", [](Supply& s) { s.level.picolitres = 1; }, false},
        {"percent level", [](Supply& s) { s.percentLevel = 1e-300; }, false},
        {"install", [](Supply& s) { s.install = 1; }, false},
        {"in warranty", [](Supply& s) { s.inWarranty = true; }, false},
        {"supply type", [](Supply& s) { s.supplyType.value = 2; }, false},
    };
    SlotImpl slot;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // Both snapshots belong to the same slot because the owner takes part in the comparison,
        // as the last check of this test shows.
        Supply a(&slot), b(&slot);
        row.change(b);
        EXPECT_EQ(a == b, row.equal);
    }
    // NaN is unequal to itself under IEEE rules, and the exact comparison of percentLevel passes
    // that on, so there is no shortcut for comparing an object with itself.
    Supply nan(&slot);
    nan.percentLevel = std::numeric_limits<double>::quiet_NaN();
    EXPECT_FALSE(nan == nan);
    SlotImpl other;
    EXPECT_FALSE(Supply(&slot) == Supply(&other));
}

TEST(InkEqualityTest, SlotAndSupplyGroupSnapshotsCompareTheirFields) {
    using SlotSnap = SlotImpl::SlotSnapshotImpl;
    struct SlotRow {
        const char* what;
        std::function<void(SlotSnap&)> change;
        bool equal;
    };
    // The nested supply is left out of slot equality. Detecting a change in a slot therefore takes
    // a second comparison for the supply: in InkWriteTest a new supply level is enough for
    // writeSnapshot to return true.
    const SlotRow slotRows[] = {
        {"cumulative ink", [](SlotSnap& s) { s.cumulativeInk = Volume(0, 1); }, false},
        {"cumulative ZV ink", [](SlotSnap& s) { s.cumulativeZVInk = Volume(1, 0); }, false},
        {"insertions", [](SlotSnap& s) { s.numberOfInsertions = 2; }, false},
        {"present", [](SlotSnap& s) { s.present = true; }, false},
        {"visible", [](SlotSnap& s) { s.visible = true; }, false},
        {"slot supply type", [](SlotSnap& s) { s.slotSupplyType.value = 1; }, false},
        {"slot supply type valid flag", [](SlotSnap& s) { s.slotSupplyType.valid = false; }, true},
        {"supply brand (not compared here)", [](SlotSnap& s) { s.supply().brand = "b"; }, true},
    };
    SlotImpl slot;
    for (const SlotRow& row : slotRows) {
        SCOPED_TRACE(row.what);
        SlotSnap a(&slot), b(&slot);
        row.change(b);
        EXPECT_EQ(a == b, row.equal);
    }

    using GroupSupply = SlotGroupImpl::SupplyGroupSnapshotImpl;
    struct GroupRow {
        const char* what;
        std::function<void(GroupSupply&)> change;
        bool equal;
    };
    // Severity counts as a difference here, unlike in a slot's supply snapshot, where it is
    // ignored. The valid flags are ignored in both.
    const GroupRow groupRows[] = {
        {"capacity", [](GroupSupply& s) { s.capacity = Volume(1, 0); }, false},
        {"level", [](GroupSupply& s) { s.level = Volume(0, -1); }, false},
        {"percent level", [](GroupSupply& s) { s.percentLevel = 0.5; }, false},
        {"user status", [](GroupSupply& s) { s.userStatus.value = 11; }, false},
        {"user status valid flag", [](GroupSupply& s) { s.userStatus.valid = false; }, true},
        {"severity", [](GroupSupply& s) { s.severity.value = 2; }, false},
        {"severity valid flag", [](GroupSupply& s) { s.severity.valid = false; }, true},
    };
    SlotGroupImpl group;
    for (const GroupRow& row : groupRows) {
        SCOPED_TRACE(row.what);
        GroupSupply a(&group), b(&group);
        row.change(b);
        EXPECT_EQ(a == b, row.equal);
    }
}

TEST(InkWriteTest, SlotWritesEveryFieldOnlyWhenTheReadingChanged) {
    SlotImpl slot;
    SlotImpl::SlotSnapshotImpl fresh(&slot);
    fresh.present = true;
    fresh.supply().brand = "ZV";
    fresh.supply().statusCode = "OK";
    fresh.supply().severity.value = 2;
    // The new presence and brand make this a change, and the status code and severity, which
    // equality ignores, are stored along with them.
    EXPECT_TRUE(slot.writeSnapshot(fresh));
    // Both pointers are kept across the later writes and show the new values afterwards. Writing
    // updates the current snapshot in place, so a holder sees later readings and not a frozen
    // copy.
    IInkSystemStatus::ISlotSnapshot* snapshot = slot.getSnapshot();
    IInkSystemStatus::ISupplySnapshot* supply = snapshot->getInkSupplySnapshot();
    EXPECT_TRUE(snapshot->getPresent());
    EXPECT_EQ(supply->getBrand(), "ZV");
    EXPECT_EQ(supply->getStatusCode(), "OK");
    EXPECT_EQ(supply->getSeverity().value, 2);

    // A new status code alone is no change: nothing is written.
    fresh.supply().statusCode = "LOW";
    EXPECT_FALSE(slot.writeSnapshot(fresh));
    EXPECT_EQ(supply->getStatusCode(), "OK");
    // With a real change the status code comes along.
    fresh.supply().level = Volume(2, 0);
    EXPECT_TRUE(slot.writeSnapshot(fresh));
    EXPECT_EQ(supply->getStatusCode(), "LOW");
    EXPECT_EQ(supply->getLevel(), Volume(2, 0));
    EXPECT_EQ(supply->getSlot(), &slot);
    // Returns the inner reference before the outer one, since the inner can only be returned
    // through the outer snapshot.
    snapshot->deleteInkSupplySnapshot(supply);
    slot.deleteSnapshot(snapshot);
}

TEST(InkWriteTest, GroupWritesCumulativeValuesAndItsSupplyGroup) {
    SlotGroupImpl group;
    SlotGroupImpl::SlotGroupSnapshotImpl fresh(&group);
    // A reading with initial values equals what a new group already holds, so nothing is written.
    // The same rule makes the second of the two identical writes below return false.
    EXPECT_FALSE(group.writeSnapshot(fresh));
    fresh.cumulativeZVInk = Volume(0, 7);
    fresh.supplyGroup().percentLevel = 42.5;
    fresh.supplyGroup().severity.value = 3;
    EXPECT_TRUE(group.writeSnapshot(fresh));
    EXPECT_FALSE(group.writeSnapshot(fresh));
    IInkSystemStatus::ISlotGroupSnapshot* snapshot = group.getSnapshot();
    IInkSystemStatus::ISupplyGroupSnapshot* supply = snapshot->getSupplyGroupSnapshot();
    EXPECT_EQ(snapshot->getCumulativeZVInk(), Volume(0, 7));
    EXPECT_EQ(supply->getPercentLevel(), 42.5);
    EXPECT_EQ(supply->getSeverity().value, 3);
    snapshot->deleteSupplyGroupSnapshot(supply);
    group.deleteSnapshot(snapshot);
}

TEST(InkDestructionTest, ReferencesLeftAreReportedWithTheirCount) {
    // Each leak function builds its element as a local, so the destructor, and with it the report,
    // runs before the function returns. The reported number leaves out the element's own
    // reference: one getSnapshot gives 1, and adding two references gives 2. The supply rows pass
    // 0 to the outer getter, so that only the inner snapshot has a reference left over.
    struct Row {
        const char* text;
        std::function<void()> leak;
    };
    const Row rows[] = {
        {"when deleting slotSnapshotImpl, still references pointing to the object. Number of references: 1",
         [] {
             SlotImpl slot;
             slot.getSnapshot();
         }},
        {"when deleting slotGroupSnapshotImpl, still references pointing to the object. Number of "
         "references: 2",
         [] {
             SlotGroupImpl group;
             group.getSlotGroupSnapshot(2);
         }},
        {"when deleting supplySnapshotImpl, still references pointing to the object. Number of references: 1",
         [] {
             SlotImpl slot;
             slot.getSlotSnapshot(0)->getInkSupplySnapshot();
         }},
        {"when deleting supplyGroupSnapshotImpl, still references pointing to the object. Number of "
         "references: 1",
         [] {
             SlotGroupImpl group;
             group.getSlotGroupSnapshot(0)->getSupplyGroupSnapshot();
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        // A new capture for each row keeps the reports of earlier rows out of the counts.
        LogCapture capture;
        row.leak();
        LogCapture::flushPending();
        const std::string text = std::string("Error: in the InkSystemStatusImpl system - ") + row.text;
        // One report gives two matches for this prefix and three for the message text, so a second
        // snapshot reporting in the same row would push this count above two.
        EXPECT_EQ(capture.count("TLAssert, ASSERTION FAILED: "), 2u);
        EXPECT_EQ(capture.count(text), 3u);  // core line, warning echo, "(ASSERT) " record
    }
}

}  // namespace
