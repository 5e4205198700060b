// The client ink elements over a real core printer: every core reference
// taken comes back, a supply reference given back leaves the client supply
// with its snapshot (no double free, still readable after one release too
// many), the lists are built once from the first read that finds slots,
// and a group's slots are objects of their own.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "InkRig.h"
#include "support/LogCapture.h"
#include "vrelkit/PrinterVrel/ink/InkSystemStatusVrelImpl.h"
#include "vrelkit/PrinterVrel/ink/SlotGroupVrelImpl.h"
#include "vrelkit/PrinterVrel/ink/SlotVrelImpl.h"

namespace {

using Tolvane::InkSystemStatusVrelImpl;
using Tolvane::SlotGroupVrelImpl;
using Tolvane::SlotVrelImpl;

// Builds a new core printer for each test, with two slots in group 7 and the group that lists
// them. The tests put client objects on top of these core objects and compare the core's reference
// counts before and after.
class InkElementTest : public ::testing::Test {
protected:
    // Declared first because the initialisers below call it, and members are initialised in the
    // order of their declaration.
    InkRig rig;
    Tolvane::SlotImpl* cyan = rig.addSlot(1, 7);
    Tolvane::SlotImpl* magenta = rig.addSlot(2, 7);
    // Needs both slots to exist already, so it stays below them.
    Tolvane::SlotGroupImpl* group = rig.addGroup(7, {cyan, magenta});
};

TEST_F(InkElementTest, SlotGivesBackEveryReferenceItTook) {
    SlotVrelImpl slot(cyan);
    // Read after the client slot is built, so that a reference taken by its construction counts as
    // part of the baseline and not as one still to be given back.
    const uint32_t baseline = InkRig::references(*cyan);
    SlotLevelSubscriber subscriber;
    ASSERT_TRUE(slot.subscribe(&subscriber));
    // 2 ml and 500000000 pl make 2*10^9 + 5*10^8 = 2500000000 pl. The next line reads the journal
    // without waiting, so the subscriber has to be called before writeLevel returns.
    InkRig::writeLevel(*cyan, Volume(2, 500000000));
    EXPECT_EQ(subscriber.levels(), (std::vector<int64_t>{2500000000}));

    // The argument is the number of references to take in one call. The object is the same as for
    // a plain getSnapshot(); the calls differ in the core count alone.
    IInkSystemStatusVrel::ISlotSnapshot* three = slot.getSnapshot(3);
    EXPECT_EQ(three, slot.getSnapshot()) << "every caller gets the cached object";
    // Three references from getSnapshot(3) and one from the plain call inside the comparison
    // above.
    EXPECT_EQ(InkRig::references(*cyan), baseline + 4);
    auto* supply = three->getInkSupplySnapshot();
    EXPECT_EQ(supply->getLevel(), 2500000000);
    // The supply names the client slot it was reached through, not the core slot underneath.
    EXPECT_EQ(supply->getSlot(), &slot);
    EXPECT_FALSE(three->deleteInkSupplySnapshot(supply));
    // One release for each of the four references counted above; a single release does not undo
    // getSnapshot(3).
    for (int i = 0; i < 4; ++i) {
        EXPECT_FALSE(slot.deleteSnapshot(three)) << "the core keeps its own reference";
    }
    EXPECT_TRUE(slot.unsubscribe(&subscriber));
    EXPECT_EQ(InkRig::references(*cyan), baseline);
    // Asking for zero references answers null, even though the cached object exists.
    EXPECT_EQ(slot.getSnapshot(0), nullptr);
}

TEST_F(InkElementTest, GroupGivesBackEveryReferenceItTook) {
    SlotGroupVrelImpl groupVrel(group);
    const uint32_t baseline = InkRig::references(*group);
    GroupLevelSubscriber subscriber;
    ASSERT_TRUE(groupVrel.subscribe(&subscriber));
    // Both parts are negative and add up: -1*10^9 - 200 = -1000000200 pl.
    InkRig::writeLevel(*group, Volume(-1, -200));
    EXPECT_EQ(subscriber.levels(), (std::vector<int64_t>{-1000000200}));

    auto* snapshot = groupVrel.getSnapshot();
    auto* supply = snapshot->getSupplyGroupSnapshot();
    EXPECT_EQ(supply->getSlotGroup(), &groupVrel);
    EXPECT_FALSE(snapshot->deleteSupplyGroupSnapshot(supply));
    EXPECT_FALSE(groupVrel.deleteSnapshot(snapshot));
    // Comes after the real release, so the baseline check below also shows that a null release
    // takes nothing off the count.
    EXPECT_FALSE(groupVrel.deleteSnapshot(nullptr));
    EXPECT_TRUE(groupVrel.unsubscribe(&subscriber));
    EXPECT_EQ(InkRig::references(*group), baseline);
}

// Giving back a supply reference leaves the client supply object with its
// snapshot; one release too many is the core's to refuse, and the object
// stays readable. ASan reports a double free or a use after free here.
TEST_F(InkElementTest, SupplyGivenBackTooOftenStaysReadable) {
    // Declared outside the block, so it also captures what the client objects log while they are
    // destroyed.
    LogCapture capture;
    {
        // The inner block ends the client objects before the final count, so a reference that one
        // of them failed to return would show up there.
        SlotVrelImpl slot(cyan);
        SlotLevelSubscriber subscriber;
        slot.subscribe(&subscriber);
        auto* snapshot = slot.getSnapshot();
        auto* supply = snapshot->getInkSupplySnapshot();
        EXPECT_FALSE(snapshot->deleteInkSupplySnapshot(supply));
        EXPECT_FALSE(snapshot->deleteInkSupplySnapshot(supply)) << "one too many";
        EXPECT_FALSE(snapshot->deleteInkSupplySnapshot(supply)) << "and another";
        // The supply pointer has been released three times by now. It must still show the new
        // reading, 1*10^9 + 5 pl, so it has to follow the core's value and not keep the level of
        // the time it was obtained.
        InkRig::writeLevel(*cyan, Volume(1, 5));
        EXPECT_EQ(supply->getLevel(), 1000000005);
        EXPECT_EQ(subscriber.levels(), (std::vector<int64_t>{1000000005}));
        slot.deleteSnapshot(snapshot);
        slot.unsubscribe(&subscriber);

        SlotGroupVrelImpl groupVrel(group);
        auto* groupSnapshot = groupVrel.getSnapshot();
        auto* groupSupply = groupSnapshot->getSupplyGroupSnapshot();
        EXPECT_FALSE(groupSnapshot->deleteSupplyGroupSnapshot(groupSupply));
        EXPECT_FALSE(groupSnapshot->deleteSupplyGroupSnapshot(groupSupply));
        // This test writes no level to the group, so the supply reads the initial 0.
        EXPECT_EQ(groupSupply->getLevel(), 0);
        groupVrel.deleteSnapshot(groupSnapshot);
    }
    // The helper adds the counts of the slot snapshot and its supply and takes off its own
    // reference, hence 2 and not 1 with nobody else holding on.
    EXPECT_EQ(InkRig::references(*cyan), 2u) << "the core's own references alone";
}

// A core slot whose snapshot reports every supply release as the one that
// destroyed it: the client supply must survive that answer, since its slot
// snapshot still holds it (ASan: use after free, double free).
class DestroyingSlot : public IInkSystemStatus::ISlot, public IInkSystemStatus::ISlotSnapshot {
public:
    // The snapshot reference taken here is held for the object's whole life, so that the real
    // supply stays readable behind it. The destructor gives it back, which means the real slot has
    // to outlive this object.
    explicit DestroyingSlot(Tolvane::SlotImpl* real) : real_(real), supply_(real->getSnapshot()) {}
    ~DestroyingSlot() override { real_->deleteSnapshot(supply_); }
    // ISlot
    std::string getColor() const override { return "c"; }
    uint32_t getId() const override { return 9; }
    std::string getAgent() const override { return ""; }
    uint32_t getSlotTubeId() const override { return 0; }
    uint32_t getSlotGroupId() const override { return 0; }
    // One object plays both the slot and its snapshot, so nothing is counted here and
    // deleteSnapshot has nothing to destroy.
    IInkSystemStatus::ISlotSnapshot* getSnapshot() override { return this; }
    bool deleteSnapshot(IInkSystemStatus::ISlotSnapshot*) override { return false; }
    bool subscribeLevel(ILevelSubscriber*, const Volume&) override { return false; }
    // Accepts the subscriber without storing it: a client slot can subscribe, but no notification
    // ever comes from here.
    bool subscribe(IStatusSubscriber*, const Distance&) override { return true; }
    ILevelSubscriber* unsubscribeLevel(ILevelSubscriber*) override { return nullptr; }
    IStatusSubscriber* unsubscribe(IStatusSubscriber* s) override { return s; }
    // ISlotSnapshot: the real slot's supply, each release "destroying" it.
    bool getPresent() const override { return true; }
    bool getVisible() const override { return true; }
    // The getter is const while the interface wants a mutable slot, hence the cast.
    IInkSystemStatus::ISlot* getSlot() const override { return const_cast<DestroyingSlot*>(this); }
    IInkSystemStatus::ISupplySnapshot* getInkSupplySnapshot() override {
        return supply_->getInkSupplySnapshot();
    }
    bool deleteInkSupplySnapshot(IInkSystemStatus::ISupplySnapshot* s) override {
        // The real release still happens, which keeps the real supply's count balanced; its answer
        // is dropped and replaced by true.
        supply_->deleteInkSupplySnapshot(s);
        return true;
    }
    Volume getCumulativeInk() const override { return Volume(); }
    Volume getCumulativeZVInk() const override { return Volume(); }
    int32_t getNumberOfInsertions() const override { return 0; }
    OptionalEnum<Tolvane::IInkSystemTypes::SupplyType> getSlotSupplyType() const override {
        return OptionalEnum<Tolvane::IInkSystemTypes::SupplyType>(true, 1);
    }

private:
    Tolvane::SlotImpl* real_;
    IInkSystemStatus::ISlotSnapshot* supply_;
};

// Complements the test of surplus releases: there the core answers false each time, here it
// answers true while the client snapshot still uses the supply.
TEST_F(InkElementTest, SupplyReleaseReportedAsDestroyingFreesNoClientObject) {
    InkRig::writeLevel(*cyan, Volume(3, 0));
    // Outside the block so that it outlives the client slot built on it.
    DestroyingSlot core(cyan);
    {
        SlotVrelImpl slot(&core);
        auto* snapshot = slot.getSnapshot();
        auto* supply = snapshot->getInkSupplySnapshot();
        EXPECT_TRUE(snapshot->deleteInkSupplySnapshot(supply)) << "the core's answer";
        EXPECT_EQ(supply->getLevel(), 3000000000) << "the client object stays with its snapshot";
        // A second request after the "destroying" release must return the same client object, not
        // a new one. It takes another reference, which the next line gives back.
        EXPECT_EQ(snapshot->getInkSupplySnapshot(), supply);
        snapshot->deleteInkSupplySnapshot(supply);
        slot.deleteSnapshot(snapshot);
    }
}

TEST_F(InkElementTest, NullPointersAreRefused) {
    SlotVrelImpl slot(cyan);
    auto* snapshot = slot.getSnapshot();
    EXPECT_FALSE(snapshot->deleteInkSupplySnapshot(nullptr));
    EXPECT_FALSE(slot.deleteSnapshot(nullptr));
    EXPECT_FALSE(slot.subscribe(nullptr));
    slot.deleteSnapshot(snapshot);
    // A client slot may be built over no core slot at all; it then has no snapshot to give.
    SlotVrelImpl none(nullptr);
    EXPECT_EQ(none.getSnapshot(), nullptr);
}

// A core slot has one client object in the system's list and another in its group's list. They
// agree on the id but keep separate subscribers, so a subscription must be ended on the object it
// was made on.
TEST_F(InkElementTest, GroupSlotsAreObjectsOfTheirOwn) {
    InkSystemStatusVrelImpl ink(&rig.printer);
    ink.initSlots();
    ink.initSlotGroups();
    std::vector<IInkSystemStatusVrel::ISlot*> slots;
    std::vector<IInkSystemStatusVrel::ISlotGroup*> groups;
    ink.getSlots(slots);
    ink.getSlotGroups(groups);
    ASSERT_EQ(slots.size(), 2u);
    ASSERT_EQ(groups.size(), 1u);
    // Filled with three nulls, one more than the group has slots: a size of 2 afterwards shows
    // that getSlots replaces the content and does not append to it.
    std::vector<IInkSystemStatusVrel::ISlot*> groupSlots{nullptr, nullptr, nullptr};
    groups[0]->getSlots(groupSlots);
    ASSERT_EQ(groupSlots.size(), 2u);
    EXPECT_NE(groupSlots[0], slots[0]);
    EXPECT_EQ(groupSlots[0]->getId(), slots[0]->getId());
    EXPECT_EQ(slots[0]->getColorEnum(), 5) << "cyan, one above the model";
    EXPECT_EQ(slots[0]->getGroupId(), 7);

    SlotLevelSubscriber onSystemSlot;
    SlotLevelSubscriber onGroupSlot;
    ASSERT_TRUE(slots[0]->subscribe(&onSystemSlot));
    // A second subscriber on the same client slot, so one change has to reach both, once each.
    ASSERT_TRUE(slots[0]->subscribe(&onGroupSlot));
    InkRig::writeLevel(*cyan, Volume(0, 42));
    EXPECT_EQ(onSystemSlot.levels().size(), 1u) << "one call per subscriber and change";
    EXPECT_EQ(onGroupSlot.levels().size(), 1u);
    slots[0]->unsubscribe(&onGroupSlot);
    // The same subscriber moves to the group's object for that core slot. Its journal carries on,
    // so it ends up with 42 from the first object and 43 from the second.
    ASSERT_TRUE(groupSlots[0]->subscribe(&onGroupSlot));
    EXPECT_FALSE(slots[0]->unsubscribe(&onGroupSlot)) << "the system's slot has no entry of it";
    InkRig::writeLevel(*cyan, Volume(0, 43));
    EXPECT_EQ(onSystemSlot.levels().size(), 2u);
    EXPECT_EQ(onGroupSlot.levels(), (std::vector<int64_t>{42, 43}));
    slots[0]->unsubscribe(&onSystemSlot);
    groupSlots[0]->unsubscribe(&onGroupSlot);
}

// The first build finds nothing and must not count as the one build, or the lists would stay empty
// for good. The build that finds a slot is final.
TEST(InkSystemTest, ListsAreBuiltFromTheFirstReadThatFindsSlots) {
    InkRig rig;
    InkSystemStatusVrelImpl ink(&rig.printer);
    ink.initSlots();
    ink.initSlotGroups();
    // The null entry must be gone after the call even when there is nothing to list.
    std::vector<IInkSystemStatusVrel::ISlot*> slots{nullptr};
    std::vector<IInkSystemStatusVrel::ISlotGroup*> groups{nullptr};
    ink.getSlots(slots);
    ink.getSlotGroups(groups);
    EXPECT_TRUE(slots.empty());
    EXPECT_TRUE(groups.empty());

    Tolvane::SlotImpl* first = rig.addSlot(1, 1);
    rig.addGroup(1, {first});
    ink.initSlots();
    ink.initSlotGroups();
    rig.addSlot(2, 1);
    // A repeated build leaves the list as it is, so the slot with id 2 stays out.
    ink.initSlots();
    ink.getSlots(slots);
    ink.getSlotGroups(groups);
    EXPECT_EQ(slots.size(), 1u) << "a slot gained later is not listed";
    EXPECT_EQ(groups.size(), 1u);
}

// Reads the list from one thread while another builds it. A reader may see it empty or with all 16
// slots, but no partial list and no null entry.
TEST(InkSystemTest, GetSlotsWhileTheListIsBuilt) {
    InkRig rig;
    for (uint32_t id = 1; id <= 16; ++id) {
        rig.addSlot(id, 1);
    }
    InkSystemStatusVrelImpl ink(&rig.printer);
    std::atomic<bool> built{false};
    std::thread reader([&] {
        std::vector<IInkSystemStatusVrel::ISlot*> slots;
        // The body runs before the flag is tested, so at least one read takes place even if the
        // build finishes before the thread starts.
        do {
            ink.getSlots(slots);
            EXPECT_TRUE(slots.empty() || slots.size() == 16u) << slots.size();
            for (auto* slot : slots) {
                EXPECT_NE(slot, nullptr);
            }
        } while (!built.load());
    });
    ink.initSlots();
    built = true;
    // Must come before the locals go out of scope: the thread uses them by reference, and
    // destroying a thread that is still joinable ends the program.
    reader.join();
}

}  // namespace
