// A real core printer with ink slots and slot groups added through its
// setters, readings written as the back-end writes them, and the core
// reference counts the tests compare with a baseline.
#ifndef ZVTL_TESTS_VRELKIT_INK_INKRIG_H
#define ZVTL_TESTS_VRELKIT_INK_INKRIG_H

#include <cstdint>
#include <mutex>
#include <vector>

#include "printer/ink/SlotGroupImpl.h"
#include "printer/ink/SlotImpl.h"
#include "printer/root/Printer.h"
#include "support/RecordingPrinterUpdater.h"
#include "zvtlhost/IInkSystemStatusVrel.h"

// Gives the recording updater with its default template arguments a plain type name for the rig to
// use.
class InkRigUpdater final : public RecordingPrinterUpdater<> {};

struct InkRig {
    // Declared before the printer, which is given its address. Members are destroyed in reverse
    // order, so the printer also goes while the updater still exists.
    InkRigUpdater updater;
    Tolvane::Printer printer{"P", &updater, Tolvane::PrinterGetters{}};

    // The slot is filled in before it is added, so the printer receives it complete. Each slot is
    // cyan whatever its id, and the colour name and the colour value are set separately. The rig
    // does not delete the slot; the returned pointer is for use while the rig lives.
    Tolvane::SlotImpl* addSlot(uint32_t id, uint32_t groupId) {
        auto* slot = new Tolvane::SlotImpl();
        slot->setId(id);
        slot->setSlotGroupId(groupId);
        slot->setColor("cyan");
        slot->setColorValue(OptionalEnum<ITolvane::Color>(true, ITolvane::ColorCyan));
        printer.addSlot(slot);
        return slot;
    }
    // Takes slots that addSlot has returned. The group's list and a slot's own group id are set
    // independently, so the caller has to pass matching numbers.
    Tolvane::SlotGroupImpl* addGroup(uint32_t id, const std::vector<Tolvane::SlotImpl*>& slots) {
        auto* group = new Tolvane::SlotGroupImpl();
        group->setId(id);
        for (Tolvane::SlotImpl* slot : slots) {
            group->appendSlot(slot);
        }
        printer.addSlotGroup(group);
        return group;
    }

    // The back-end's write of a new level, then its notification.
    static void writeLevel(Tolvane::SlotImpl& slot, const Volume& level) {
        // Starts from a new snapshot and not from the current one: apart from presence and level,
        // the written reading holds initial values.
        Tolvane::SlotImpl::SlotSnapshotImpl fresh(&slot);
        fresh.present = true;
        fresh.supply().level = level;
        // The write comes before the notification, so a subscriber that reads the level during its
        // call finds the new one.
        slot.writeSnapshot(fresh);
        slot.notifySubscribers();
    }
    static void writeLevel(Tolvane::SlotGroupImpl& group, const Volume& level) {
        Tolvane::SlotGroupImpl::SlotGroupSnapshotImpl fresh(&group);
        fresh.supplyGroup().level = level;
        group.writeSnapshot(fresh);
        group.notifySubscribers();
    }

    // References others hold on the slot's snapshot plus those on its supply.
    static uint32_t references(Tolvane::SlotImpl& slot) {
        // Asks for zero references and gives none back, so looking at the slot snapshot does not
        // alter the count being measured.
        auto* s = slot.getSlotSnapshot(0);
        auto* supply = static_cast<Tolvane::SlotImpl::SupplySnapshotImpl*>(s->getInkSupplySnapshot());
        // The supply was just obtained, and that reference is in its count; the 1 takes it off
        // again. It is given back after the sum is made.
        const uint32_t n = s->referenceCount() + supply->referenceCount() - 1;
        s->deleteInkSupplySnapshot(supply);
        return n;
    }
    // Same sum for a group: its snapshot's count plus the supply group's, without the reference
    // taken here.
    static uint32_t references(Tolvane::SlotGroupImpl& group) {
        auto* s = group.getSlotGroupSnapshot(0);
        auto* supply =
            static_cast<Tolvane::SlotGroupImpl::SupplyGroupSnapshotImpl*>(s->getSupplyGroupSnapshot());
        const uint32_t n = s->referenceCount() + supply->referenceCount() - 1;
        s->deleteSupplyGroupSnapshot(supply);
        return n;
    }
};

// Records the level each call read while its snapshot was valid.
template <class Element, class Snapshot>
class LevelSubscriber : public Element::IStatusSubscriber {
public:
    // Reads the level during the call and stores just the number, so no snapshot pointer is kept.
    // The snapshot's type picks the readLevel overload for a slot or a group.
    void onStatusChange(Snapshot* snapshot) override {
        std::lock_guard<std::mutex> guard(mutex_);
        levels_.push_back(readLevel(snapshot));
    }
    // Returns a copy made under the lock, so a test can compare it while further calls arrive.
    std::vector<int64_t> levels() {
        std::lock_guard<std::mutex> guard(mutex_);
        return levels_;
    }

private:
    // The supply reference is given back before returning; otherwise each notification would raise
    // the core's count and the baseline checks would fail.
    static int64_t readLevel(IInkSystemStatusVrel::ISlotSnapshot* s) {
        auto* supply = s->getInkSupplySnapshot();
        const int64_t level = supply->getLevel();
        s->deleteInkSupplySnapshot(supply);
        return level;
    }
    static int64_t readLevel(IInkSystemStatusVrel::ISlotGroupSnapshot* s) {
        auto* supply = s->getSupplyGroupSnapshot();
        const int64_t level = supply->getLevel();
        s->deleteSupplyGroupSnapshot(supply);
        return level;
    }

    std::mutex mutex_;
    std::vector<int64_t> levels_;
};

using SlotLevelSubscriber = LevelSubscriber<IInkSystemStatusVrel::ISlot, IInkSystemStatusVrel::ISlotSnapshot>;
using GroupLevelSubscriber =
    LevelSubscriber<IInkSystemStatusVrel::ISlotGroup, IInkSystemStatusVrel::ISlotGroupSnapshot>;

#endif
