/*
 * Translates client calls on a cutting device and its cutter modules into core calls and turns the
 * answers into client values. Fixed attributes are read straight from the core element, while
 * states are read through a snapshot that the client takes with getSnapshot and gives back with
 * deleteSnapshot. The device leaves snapshots and subscriptions to element_, and each module
 * leaves its snapshots to its own snapshots_. The module objects are built once in the device's
 * constructor, and getCutterModules lends them out afterwards.
 */
#include "vrelkit/PrinterVrel/media/CuttingDeviceVrelImpl.h"

#include "vrelkit/PrinterVrel/core/TLHconverter.h"
#include "vrelkit/PrinterVrel/status/StatusConverter.h"

namespace Tolvane {

// The value comes from the id in the core snapshot, not from owner_, so it is answered without
// going through the client module.
int32_t CuttingDeviceVrelImpl::CutterModuleSnapshotImpl::getParentDevice() {
    return TLHconverter::fromTLToVrel(coreSnapshot()->getId());
}

int32_t CuttingDeviceVrelImpl::CutterModuleSnapshotImpl::getState() {
    return TLHconverter::fromTLToVrel(coreSnapshot()->getState());
}

// Only the three lowest status bits reach the client: core bits 0x0D give 0x05, because bit 3 is
// masked off. The device's getStatus goes through TLHconverter instead, so a change to one mapping
// does not carry over to the other.
uint32_t CuttingDeviceVrelImpl::CutterModuleSnapshotImpl::getStatus() {
    return static_cast<uint32_t>(coreSnapshot()->getStatus().bits & 0x7u);
}

int32_t CuttingDeviceVrelImpl::CutterModuleSnapshotImpl::getUserReportedStatus() {
    return TLHconverter::fromTLToVrel(coreSnapshot()->getUserReportedStatus());
}

IMediaSystemStatusVrel::TLH_SeverityUserReportedStatus
CuttingDeviceVrelImpl::CutterModuleSnapshotImpl::getSeverity() {
    return TLHconverter::fromTLToVrel(coreSnapshot()->getSeverity());
}

IMediaSystemStatusVrel::ICutterModule* CuttingDeviceVrelImpl::CutterModuleSnapshotImpl::getCutterModule() {
    return owner_;
}

// snapshots_ keeps the module's address, so the module must stay where it was built; the device
// holds it by unique_ptr for that.
CuttingDeviceVrelImpl::CutterModuleImpl::CutterModuleImpl(IMediaSystemStatus::ICutterModule* core)
    : core_(core), snapshots_(this, core) {}

int32_t CuttingDeviceVrelImpl::CutterModuleImpl::getId() {
    return TLHconverter::fromTLToVrel(core_->getId());
}

IMediaSystemStatusVrel::ICutterModuleSnapshot* CuttingDeviceVrelImpl::CutterModuleImpl::getSnapshot() {
    return snapshots_.get();
}

// The tests run left to right, so a null snapshot or a module without a core answers false before
// the cache is asked to take anything back.
bool CuttingDeviceVrelImpl::CutterModuleImpl::deleteSnapshot(
    IMediaSystemStatusVrel::ICutterModuleSnapshot* snapshot) {
    return snapshot != nullptr && core_ != nullptr && snapshots_.give(snapshot);
}

int32_t CuttingDeviceVrelImpl::CuttingDeviceSnapshotImpl::getCuttingDevParent() {
    return TLHconverter::fromTLToVrel(coreSnapshot()->getId());
}

int32_t CuttingDeviceVrelImpl::CuttingDeviceSnapshotImpl::getState() {
    return TLHconverter::fromTLToVrel(coreSnapshot()->getState());
}

uint32_t CuttingDeviceVrelImpl::CuttingDeviceSnapshotImpl::getStatus() {
    return TLHconverter::fromTLToVrel(coreSnapshot()->getStatus());
}

int32_t CuttingDeviceVrelImpl::CuttingDeviceSnapshotImpl::getUserReportedStatus() {
    return TLHconverter::fromTLToVrel(coreSnapshot()->getUserReportedStatus());
}

IMediaSystemStatusVrel::TLH_SeverityUserReportedStatus
CuttingDeviceVrelImpl::CuttingDeviceSnapshotImpl::getSeverity() {
    return TLHconverter::fromTLToVrel(coreSnapshot()->getSeverity());
}

// Appends to the caller's vector without clearing it: two entries already there plus three core
// errors make five. Each error is copied field by field, so the result does not depend on the core
// list afterwards.
void CuttingDeviceVrelImpl::CuttingDeviceSnapshotImpl::getErrors(
    std::vector<CuttingDeviceErrorVrel>& errors) {
    for (const CuttingDeviceError& error : coreSnapshot()->getErrors()) {
        errors.push_back(CuttingDeviceErrorVrel{error.code, error.customer, error.l10n});
    }
}

// Clearing drops only the pointers. A snapshot the caller still had in the vector is not given
// back here and needs its module's deleteSnapshot.
void CuttingDeviceVrelImpl::CuttingDeviceSnapshotImpl::getCutterModuleSnapshots(
    std::vector<IMediaSystemStatusVrel::ICutterModuleSnapshot*>& snapshots) {
    snapshots.clear();
}

// The texts are fixed and carry no device id, so changes of two cutting devices give the same
// message.
void CuttingDeviceVrelImpl::Spec::reportChange() {
    showMediaInputItem("CuttingDeviceVrel: on status changed!!!", "n/a", 0);
}

namespace {

// Turns a null core into an empty list, so the constructor's loop simply builds no modules in that
// case.
std::vector<IMediaSystemStatus::ICutterModule*> modulesOf(IMediaSystemStatus::ICuttingDevice* core) {
    return core != nullptr ? core->getCutterModules() : std::vector<IMediaSystemStatus::ICutterModule*>();
}

}  // namespace

// element_ is already built when the body runs, and modules_ is filled last. The order of the
// core's list is kept, so the module at index 0 there is also index 0 in getCutterModules.
CuttingDeviceVrelImpl::CuttingDeviceVrelImpl(IMediaSystemStatus::ICuttingDevice* core)
    : core_(core), element_(this, core) {
    for (IMediaSystemStatus::ICutterModule* module : modulesOf(core)) {
        modules_.push_back(std::make_unique<CutterModuleImpl>(module));
    }
}

std::string CuttingDeviceVrelImpl::getName() {
    return core_->getName();
}

int32_t CuttingDeviceVrelImpl::getId() {
    return TLHconverter::fromTLToVrel(core_->getId());
}

int32_t CuttingDeviceVrelImpl::getType() {
    return TLHconverter::fromTLToVrel(core_->getType());
}

void CuttingDeviceVrelImpl::getPhysicalLimits(CuttingDevicePhysicalLimitsVrel& limits) {
    limits = TLHconverter::fromTLToVrel(core_->getPhysicalLimits());
}

bool CuttingDeviceVrelImpl::deleteSnapshot(IMediaSystemStatusVrel::ICuttingDeviceSnapshot* snapshot) {
    return element_.deleteSnapshot(snapshot);
}

bool CuttingDeviceVrelImpl::subscribe(IMediaSystemStatusVrel::IStatusSubscriber* subscriber) {
    return element_.subscribe(subscriber);
}

// The element answers with a pointer; the client interface only needs to know whether there was
// one, so null becomes false.
bool CuttingDeviceVrelImpl::unsubscribe(IMediaSystemStatusVrel::IStatusSubscriber* subscriber) {
    return element_.unsubscribe(subscriber) != nullptr;
}

IMediaSystemStatusVrel::ICuttingDeviceSnapshot* CuttingDeviceVrelImpl::getSnapshot() {
    return element_.getSnapshot();
}

// The caller's old entries are replaced, and the new pointers are borrowed: the device owns the
// modules, so they must not be deleted or used after it is gone.
void CuttingDeviceVrelImpl::getCutterModules(std::vector<IMediaSystemStatusVrel::ICutterModule*>& modules) {
    modules.clear();
    for (const auto& module : modules_) {
        modules.push_back(module.get());
    }
}

bool CuttingDeviceVrelImpl::queryFlag1() {
    return core_->getFlag1();
}

bool CuttingDeviceVrelImpl::queryFlag2() {
    return core_->getFlag2();
}

}  // namespace Tolvane
