/*
 * Presents one core ink slot group to clients. Attributes are read from core_ on each call, while
 * snapshots and subscriptions go through element_. A client reaches the combined supply by
 * getSnapshot and then getSupplyGroupSnapshot, and gives the two back in the reverse order,
 * because the group snapshot's own method takes the supply back. Ink amounts are converted by
 * toPicolitres as they are read, so no converted value is stored.
 */
#include "vrelkit/PrinterVrel/ink/SlotGroupVrelImpl.h"

#include "printer/ink/SlotGroupImpl.h"
#include "vrelkit/PrinterVrel/core/TLHconverter.h"
#include "vrelkit/PrinterVrel/core/VrelDumpFrame.h"

namespace Tolvane {

int64_t SlotGroupVrelImpl::SupplyGroupSnapshotVrelImpl::getCapacity() {
    return TLHconverter::toPicolitres(core()->getCapacity());
}

int64_t SlotGroupVrelImpl::SupplyGroupSnapshotVrelImpl::getLevel() {
    return TLHconverter::toPicolitres(core()->getLevel());
}

TLH_GROUP_USER_STATUS SlotGroupVrelImpl::SupplyGroupSnapshotVrelImpl::getUstatus() {
    return TLHconverter::fromTLToVrel(core()->getUserStatus());
}

// The core's get and delete functions are passed as a pair, so that supplyGroup_ takes and returns
// its references through the same core interface.
SlotGroupVrelImpl::SlotGroupSnapshotVrelImpl::SlotGroupSnapshotVrelImpl(
    SlotGroupVrelImpl* owner, IInkSystemStatus::ISlotGroupSnapshot* core)
    : VrelSnapshot(core),
      owner_(owner),
      supplyGroup_(core, &IInkSystemStatus::ISlotGroupSnapshot::getSupplyGroupSnapshot,
                   &IInkSystemStatus::ISlotGroupSnapshot::deleteSupplyGroupSnapshot, owner) {}

int64_t SlotGroupVrelImpl::SlotGroupSnapshotVrelImpl::getCumulativeInk() {
    return TLHconverter::toPicolitres(coreSnapshot()->getCumulativeInk());
}

int64_t SlotGroupVrelImpl::SlotGroupSnapshotVrelImpl::getCumulativeZvInk() {
    return TLHconverter::toPicolitres(coreSnapshot()->getCumulativeZVInk());
}

IInkSystemStatusVrel::ISupplyGroupSnapshot*
SlotGroupVrelImpl::SlotGroupSnapshotVrelImpl::getSupplyGroupSnapshot() {
    return supplyGroup_.get(coreSnapshot());
}

bool SlotGroupVrelImpl::SlotGroupSnapshotVrelImpl::deleteSupplyGroupSnapshot(
    IInkSystemStatusVrel::ISupplyGroupSnapshot* supplyGroup) {
    // The downcast is unchecked: the argument has to be an object that getSupplyGroupSnapshot
    // handed out, not another implementation of the interface.
    return supplyGroup_.give(coreSnapshot(), static_cast<SupplyGroupSnapshotVrelImpl*>(supplyGroup));
}

void SlotGroupVrelImpl::Spec::reportChange() {
    showStatusItem("On ink group status changed!!!", "");
}

namespace {

// Turns a null group into an empty slot list, so the constructor can loop without testing core.
std::vector<IInkSystemStatus::ISlot*> slotsOf(IInkSystemStatus::ISlotGroup* core) {
    return core != nullptr ? core->getSlots() : std::vector<IInkSystemStatus::ISlot*>();
}

}  // namespace

// element_ is given this while slots_ is still empty; the body fills the list afterwards.
SlotGroupVrelImpl::SlotGroupVrelImpl(IInkSystemStatus::ISlotGroup* core) : core_(core), element_(this, core) {
    for (IInkSystemStatus::ISlot* slot : slotsOf(core)) {
        slots_.push_back(std::make_unique<SlotVrelImpl>(slot));
    }
}

std::string SlotGroupVrelImpl::getColor() {
    return core_->getColor();
}

TLH_INK_COLOR SlotGroupVrelImpl::getColorEnum() {
    // The colour value is a member of SlotGroupImpl, not used through the interface; a core of
    // another class converts an unset OptionalEnum carrying ColorUnknownByTLH.
    auto* impl = dynamic_cast<SlotGroupImpl*>(core_);
    return TLHconverter::fromTLToVrel(
        impl != nullptr ? impl->getColorValue()
                        : OptionalEnum<ITolvane::Color>(false, ITolvane::ColorUnknownByTLH));
}

int32_t SlotGroupVrelImpl::getId() {
    return static_cast<int32_t>(core_->getId());
}

std::string SlotGroupVrelImpl::getAgent() {
    return core_->getAgent();
}

void SlotGroupVrelImpl::getSlots(std::vector<IInkSystemStatusVrel::ISlot*>& slots) {
    // Drops whatever the caller's vector held, so the result is this group's slots alone; they
    // stay owned by slots_.
    slots.clear();
    for (const auto& slot : slots_) {
        slots.push_back(slot.get());
    }
}

IInkSystemStatusVrel::ISlotGroupSnapshot* SlotGroupVrelImpl::getSnapshot() {
    return element_.getSnapshot();
}

bool SlotGroupVrelImpl::deleteSnapshot(IInkSystemStatusVrel::ISlotGroupSnapshot* snapshot) {
    return core_ != nullptr && element_.deleteSnapshot(snapshot);
}

bool SlotGroupVrelImpl::subscribe(IStatusSubscriber* subscriber) {
    return element_.subscribe(subscriber);
}

bool SlotGroupVrelImpl::unsubscribe(IStatusSubscriber* subscriber) {
    return element_.unsubscribe(subscriber) != nullptr;
}

}  // namespace Tolvane
