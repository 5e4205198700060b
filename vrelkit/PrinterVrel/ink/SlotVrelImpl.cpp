/*
 * Implements the client's ink slot by reading the core slot directly for attributes and by leaving
 * snapshot caching and subscriptions to element_. A slot snapshot wraps the core snapshot and
 * holds the supply snapshot in supply_, which is where level, capacity and status are read. Values
 * are converted on each call, enumerations by fromTLToVrel and ink amounts by toPicolitres. A
 * supply has to be given back through its slot snapshot before that snapshot is released.
 */
#include "vrelkit/PrinterVrel/ink/SlotVrelImpl.h"

#include "vrelkit/PrinterVrel/core/TLHconverter.h"
#include "vrelkit/PrinterVrel/core/VrelDumpFrame.h"
#include "vrelkit/PrinterVrel/status/StatusConverter.h"

namespace Tolvane {

IMediaSystemStatusVrel::TLH_SeverityUserReportedStatus SlotVrelImpl::SupplySnapshotVrelImpl::getSeverity() {
    return TLHconverter::fromTLToVrel(core()->getSeverity());
}

IInkSystemStatusVrel::ISupplySnapshot::TLH_USER_STATUS SlotVrelImpl::SupplySnapshotVrelImpl::getUserStatus() {
    return TLHconverter::fromTLToVrel(core()->getUserStatus());
}

int64_t SlotVrelImpl::SupplySnapshotVrelImpl::getCapacity() {
    return TLHconverter::toPicolitres(core()->getCapacity());
}

int64_t SlotVrelImpl::SupplySnapshotVrelImpl::getLevel() {
    return TLHconverter::toPicolitres(core()->getLevel());
}

int32_t SlotVrelImpl::SupplySnapshotVrelImpl::getSupplyType() {
    return TLHconverter::fromTLToVrel(core()->getSupplyType());
}

SlotVrelImpl::SlotSnapshotVrelImpl::SlotSnapshotVrelImpl(SlotVrelImpl* owner,
                                                         IInkSystemStatus::ISlotSnapshot* core)
    : VrelSnapshot(core),
      owner_(owner),
      supply_(core, &IInkSystemStatus::ISlotSnapshot::getInkSupplySnapshot,
              &IInkSystemStatus::ISlotSnapshot::deleteInkSupplySnapshot, owner) {}

IInkSystemStatusVrel::ISupplySnapshot* SlotVrelImpl::SlotSnapshotVrelImpl::getInkSupplySnapshot() {
    return supply_.get(coreSnapshot());
}

bool SlotVrelImpl::SlotSnapshotVrelImpl::deleteInkSupplySnapshot(
    IInkSystemStatusVrel::ISupplySnapshot* supply) {
    // The cast does no type check, so only a supply object obtained from getInkSupplySnapshot may
    // be passed in.
    return supply_.give(coreSnapshot(), static_cast<SupplySnapshotVrelImpl*>(supply));
}

int64_t SlotVrelImpl::SlotSnapshotVrelImpl::getCumulativeInk() {
    return TLHconverter::toPicolitres(coreSnapshot()->getCumulativeInk());
}

int64_t SlotVrelImpl::SlotSnapshotVrelImpl::getCumulativeZvInk() {
    return TLHconverter::toPicolitres(coreSnapshot()->getCumulativeZVInk());
}

int32_t SlotVrelImpl::SlotSnapshotVrelImpl::getSlotSupplyType() {
    return TLHconverter::fromTLToVrel(coreSnapshot()->getSlotSupplyType());
}

void SlotVrelImpl::Spec::reportChange() {
    showStatusItem("On ink status changed!!!", "");
}

// The model class is looked up once here; a null core or one of another class leaves impl_ null,
// which getColorEnum and getSnapshot test before using it.
SlotVrelImpl::SlotVrelImpl(IInkSystemStatus::ISlot* core)
    : core_(core), impl_(dynamic_cast<SlotImpl*>(core)), element_(this, core) {}

std::string SlotVrelImpl::getColor() {
    return core_->getColor();
}

TLH_INK_COLOR SlotVrelImpl::getColorEnum() {
    // Without a SlotImpl there is no colour value to read, so an unset OptionalEnum with
    // ColorUnknownByTLH goes through the same conversion.
    return TLHconverter::fromTLToVrel(
        impl_ != nullptr ? impl_->getColorValue()
                         : OptionalEnum<ITolvane::Color>(false, ITolvane::ColorUnknownByTLH));
}

int32_t SlotVrelImpl::getId() {
    return static_cast<int32_t>(core_->getId());
}

std::string SlotVrelImpl::getAgent() {
    return core_->getAgent();
}

int32_t SlotVrelImpl::getIntegerAttribute() {
    return static_cast<int32_t>(core_->getSlotTubeId());
}

int32_t SlotVrelImpl::getGroupId() {
    return static_cast<int32_t>(core_->getSlotGroupId());
}

IInkSystemStatusVrel::ISlotSnapshot* SlotVrelImpl::getSnapshot() {
    return getSnapshot(1);
}

IInkSystemStatusVrel::ISlotSnapshot* SlotVrelImpl::getSnapshot(int32_t addReferences) {
    // Zero or a negative count is refused before any reference is taken, so the caller has nothing
    // to give back.
    if (addReferences < 1) {
        return nullptr;
    }
    IInkSystemStatusVrel::ISlotSnapshot* snapshot = element_.getSnapshot();
    // element_ has already taken the first reference, which is all that a count of 1 asks for. On
    // null no further references are added.
    if (snapshot == nullptr || addReferences == 1) {
        return snapshot;
    }
    // Adds the remaining references. For addReferences = 3, SlotImpl is asked for 2 in one call;
    // otherwise the loop runs for i = 1 and 2. The returned pointers are dropped, since the client
    // gets the one wrapper from element_.
    if (impl_ != nullptr) {
        impl_->getSlotSnapshot(addReferences - 1);
    } else {
        for (int32_t i = 1; i < addReferences; ++i) {
            core_->getSnapshot();
        }
    }
    return snapshot;
}

bool SlotVrelImpl::deleteSnapshot(IInkSystemStatusVrel::ISlotSnapshot* snapshot) {
    return core_ != nullptr && element_.deleteSnapshot(snapshot);
}

bool SlotVrelImpl::subscribe(IStatusSubscriber* subscriber) {
    return element_.subscribe(subscriber);
}

bool SlotVrelImpl::unsubscribe(IStatusSubscriber* subscriber) {
    // element_ answers with a pointer; non-null is reported to the client as success.
    return element_.unsubscribe(subscriber) != nullptr;
}

}  // namespace Tolvane
