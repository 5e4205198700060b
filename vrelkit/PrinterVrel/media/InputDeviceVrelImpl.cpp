/*
 * Answers client questions about an input device, its current snapshot and the medium loaded in
 * it. Attributes such as type and paper limits come straight from the core device, while status,
 * outputs and properties come from the core snapshot. The medium sits one level deeper: a client
 * gets it from an input-device snapshot and returns it to that same snapshot. element_ manages the
 * outer snapshots and the subscribers, and supply_ manages the inner one.
 */
#include "vrelkit/PrinterVrel/media/InputDeviceVrelImpl.h"

#include "vrelkit/PrinterVrel/core/TLHconverter.h"

namespace Tolvane {

std::string InputDeviceVrelImpl::MediaSupplySnapshotImpl::getMedium() {
    return coreSnapshot()->getMedium();
}

// Width, thickness and length all use the same conversion to a double, so the three can be
// compared without scaling.
double InputDeviceVrelImpl::MediaSupplySnapshotImpl::getWidth() {
    return TLHconverter::toMicronsReal(coreSnapshot()->getWidth());
}

double InputDeviceVrelImpl::MediaSupplySnapshotImpl::getThickness() {
    return TLHconverter::toMicronsReal(coreSnapshot()->getThickness());
}

double InputDeviceVrelImpl::MediaSupplySnapshotImpl::getLength() {
    return TLHconverter::toMicronsReal(coreSnapshot()->getLength());
}

int32_t InputDeviceVrelImpl::MediaSupplySnapshotImpl::getPages() {
    return coreSnapshot()->getPages();
}

// The two member pointers are a matching pair, one to take the medium's snapshot and one to give
// it back. They must name calls of the same core class, or references would not balance.
InputDeviceVrelImpl::InputDeviceSnapshotImpl::InputDeviceSnapshotImpl(
    InputDeviceVrelImpl* owner, IMediaSystemStatus::IInputDeviceSnapshot* core)
    : VrelSnapshot(core),
      owner_(owner),
      supply_(core, &IMediaSystemStatus::IInputDeviceSnapshot::getMediaSupplySnapshot,
              &IMediaSystemStatus::IInputDeviceSnapshot::deleteMediaSupplySnapshot) {}

// Passes the core snapshot of this moment, not the one from construction, because the cache may
// have re-pointed this object since then.
IMediaSystemStatusVrel::IMediaSupplySnapshot*
InputDeviceVrelImpl::InputDeviceSnapshotImpl::getMediaSupplySnapshot() {
    return supply_.get(coreSnapshot());
}

int32_t InputDeviceVrelImpl::InputDeviceSnapshotImpl::getReportedStatus() {
    return TLHconverter::fromTLToVrel(coreSnapshot()->getReportedStatus());
}

// The downcast is unchecked, so the argument must be a medium obtained from
// getMediaSupplySnapshot. A null pointer stays null through the cast and is left for supply_ to
// handle.
bool InputDeviceVrelImpl::InputDeviceSnapshotImpl::deleteMediaSupplySnapshot(
    IMediaSystemStatusVrel::IMediaSupplySnapshot* mediaSupply) {
    return supply_.give(coreSnapshot(), static_cast<MediaSupplySnapshotImpl*>(mediaSupply));
}

// Empties only the caller's map; the core's properties are not touched.
void InputDeviceVrelImpl::InputDeviceSnapshotImpl::clearDynamicProperties(PropertyMapVrel& properties) {
    properties.clear();
}

// The core fills its own map type first, and a second step converts the entries into the client's
// map.
void InputDeviceVrelImpl::InputDeviceSnapshotImpl::getDynamicProperties(PropertyMapVrel& properties) {
    PropertyMap core;
    coreSnapshot()->getDynamicProperties(core);
    TLHconverter::fromTLToVrel(core, properties);
}

// Appends without clearing, so a caller that reuses its vector keeps the earlier outputs in front
// of the new ones.
void InputDeviceVrelImpl::InputDeviceSnapshotImpl::getSupportedOutputs(std::vector<int32_t>& outputs) {
    for (const auto& output : coreSnapshot()->getSupportedOutput()) {
        outputs.push_back(TLHconverter::fromTLToVrel(output));
    }
}

// The caller's map is neither read nor changed. The core call also needs a map, so it gets a local
// one whose contents are dropped on return.
uint32_t InputDeviceVrelImpl::InputDeviceSnapshotImpl::getStatus(PropertyMapVrel& /*unused*/) {
    PropertyMap unused;
    return TLHconverter::fromTLToVrel(coreSnapshot()->getStatus(unused));
}

IMediaSystemStatusVrel::IInputDevice* InputDeviceVrelImpl::InputDeviceSnapshotImpl::getInputDevice() {
    return owner_;
}

void InputDeviceVrelImpl::Spec::reportChange() {
    showMediaInputItem("InputDeviceVrel: on status changed!!!", "n/a", 0);
}

// element_ is set up last and receives the address of this object, so the device must not be moved
// or copied afterwards.
InputDeviceVrelImpl::InputDeviceVrelImpl(IMediaSystemStatus::IInputDevice* core,
                                         IMediaSystemStatusVrel::IDrawer* drawer)
    : core_(core), drawer_(drawer), element_(this, core) {}

bool InputDeviceVrelImpl::subscribe(IMediaSystemStatusVrel::IStatusSubscriber* subscriber) {
    return element_.subscribe(subscriber);
}

bool InputDeviceVrelImpl::unsubscribe(IMediaSystemStatusVrel::IStatusSubscriber* subscriber) {
    return element_.unsubscribe(subscriber) != nullptr;
}

IMediaSystemStatusVrel::IInputDeviceSnapshot* InputDeviceVrelImpl::getSnapshot() {
    return element_.getSnapshot();
}

bool InputDeviceVrelImpl::deleteSnapshot(IMediaSystemStatusVrel::IInputDeviceSnapshot* snapshot) {
    return element_.deleteSnapshot(snapshot);
}

std::string InputDeviceVrelImpl::getIdForPrn() {
    return core_->getIdForPrn();
}

int32_t InputDeviceVrelImpl::getIdForUI() {
    return TLHconverter::fromTLToVrel(core_->getIdForUI());
}

int32_t InputDeviceVrelImpl::getType() {
    return TLHconverter::fromTLToVrel(core_->getType());
}

int32_t InputDeviceVrelImpl::getInstallationType() {
    return TLHconverter::fromTLToVrel(core_->getInstallationType());
}

bool InputDeviceVrelImpl::isRoll() {
    return core_->isRoll();
}

bool InputDeviceVrelImpl::isSwitchable() {
    return core_->isSwitchable();
}

// The core fills the larger limit first, in the same order as the client's parameters. The result
// is a constant true and says nothing about the limits themselves.
bool InputDeviceVrelImpl::getPaperLimits(double& maxWidth, double& minWidth) {
    Length max;
    Length min;
    core_->getPaperLimits(max, min);
    maxWidth = TLHconverter::toMicronsReal(max);
    minWidth = TLHconverter::toMicronsReal(min);
    return true;
}

// The order is top, left, bottom, right on both sides. All four share one type, so swapping two of
// them would still compile and silently exchange the margins.
bool InputDeviceVrelImpl::getPaperMargins(double& top, double& left, double& bottom, double& right) {
    Length t;
    Length l;
    Length b;
    Length r;
    core_->getPaperMargins(t, l, b, r);
    top = TLHconverter::toMicronsReal(t);
    left = TLHconverter::toMicronsReal(l);
    bottom = TLHconverter::toMicronsReal(b);
    right = TLHconverter::toMicronsReal(r);
    return true;
}

// Returns the parent given at construction, so two client objects over one core device can answer
// differently here.
IMediaSystemStatusVrel::IDrawer* InputDeviceVrelImpl::getDrawer() {
    return drawer_;
}

}  // namespace Tolvane
