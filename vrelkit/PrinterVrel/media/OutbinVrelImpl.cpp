/*
 * Presents one core outbin to the client by forwarding calls to it and converting the results:
 * lengths to microns, enumerations and property maps through TLHconverter. A snapshot wrapper
 * pairs a core snapshot with the outbin that made it, and deleteSnapshot undoes both halves. The
 * wrapper keeps a plain pointer to its outbin, so the outbin must outlive its snapshots. The
 * working parameters are a member of the outbin and live exactly as long as it does.
 */
#include "vrelkit/PrinterVrel/media/OutbinVrelImpl.h"

#include "vrelkit/PrinterVrel/core/TLHconverter.h"

namespace Tolvane {

namespace {

// Writes both limits even when set is false, so a caller must check the returned flag before using
// max or min.
bool limitsInMicrons(bool set, const Length& maxCore, const Length& minCore, double& max, double& min) {
    max = TLHconverter::toMicronsReal(maxCore);
    min = TLHconverter::toMicronsReal(minCore);
    return set;
}

}  // namespace

void OutbinVrelImpl::OutbinSnapshotImpl::getDynamicProperties(PropertyMapVrel& properties) {
    PropertyMap core;
    core_->getDynamicProperties(core);
    TLHconverter::fromTLToVrel(core, properties);
}

uint32_t OutbinVrelImpl::OutbinSnapshotImpl::getStatus(PropertyMapVrel& details) {
    // The client's map comes back empty: the core's details go into a local map and just the
    // converted status word is passed on.
    details.clear();
    PropertyMap unused;
    return TLHconverter::fromTLToVrel(core_->getStatus(unused));
}

bool OutbinVrelImpl::OutbinWorkingParametersImpl::getPaperWidthLimits(double& max, double& min) {
    Length maxCore;
    Length minCore;
    const bool set = core_->getPaperWidthLimits(maxCore, minCore);
    return limitsInMicrons(set, maxCore, minCore, max, min);
}

bool OutbinVrelImpl::OutbinWorkingParametersImpl::getPaperLengthLimits(double& max, double& min) {
    Length maxCore;
    Length minCore;
    const bool set = core_->getPaperLengthLimits(maxCore, minCore);
    return limitsInMicrons(set, maxCore, minCore, max, min);
}

bool OutbinVrelImpl::OutbinWorkingParametersImpl::getCollectsFacingUp() {
    return core_->getCollectsFacingUp();
}

bool OutbinVrelImpl::OutbinWorkingParametersImpl::getSupportsManualMode() {
    return core_->getSupportsManualMode();
}

int32_t OutbinVrelImpl::OutbinWorkingParametersImpl::getCapacityInSheets() {
    return core_->getCapacityInSheets();
}

int32_t OutbinVrelImpl::OutbinWorkingParametersImpl::getInstallationType() {
    return TLHconverter::fromTLToVrel(core_->getInstallationType());
}

std::string OutbinVrelImpl::OutbinWorkingParametersImpl::getWorkingParametersText() {
    return core_->getRestrictedCompatibleMedia();
}

// The core's working parameters are fetched once here and the pointer is kept, so core must not be
// null.
OutbinVrelImpl::OutbinVrelImpl(IMediaSystemStatus::IOutbin* core)
    : core_(core), workingParameters_(core->getWorkingParameters()) {}

IMediaSystemStatusVrel::IOutbinSnapshot* OutbinVrelImpl::getSnapshot() {
    IMediaSystemStatus::IOutbinSnapshot* current = core_->getSnapshot();
    // A null from the core is passed on as null, so the client never gets a wrapper around a
    // missing core snapshot.
    return current == nullptr ? nullptr : adoptSnapshot(current);
}

OutbinVrelImpl::OutbinSnapshotImpl* OutbinVrelImpl::adoptSnapshot(IMediaSystemStatus::IOutbinSnapshot* core) {
    return new OutbinSnapshotImpl(this, core);
}

bool OutbinVrelImpl::deleteSnapshot(IMediaSystemStatusVrel::IOutbinSnapshot* snapshot) {
    if (snapshot != nullptr) {
        // The cast is unchecked: the snapshot must be one of this class's own wrappers.
        auto* impl = static_cast<OutbinSnapshotImpl*>(snapshot);
        // The core reference goes back first because it is read from the wrapper, which the next
        // line destroys.
        core_->deleteSnapshot(impl->core());
        delete impl;
    }
    return false;
}

std::string OutbinVrelImpl::getIdForPrn() {
    return core_->getIdForPrn();
}

int32_t OutbinVrelImpl::getIdForUI() {
    return TLHconverter::fromTLToVrel(core_->getIdForUI());
}

void OutbinVrelImpl::getStaticProperties(PropertyMapVrel& properties) {
    PropertyMap core;
    core_->getStaticProperties(core);
    TLHconverter::fromTLToVrel(core, properties);
}

IMediaSystemStatusVrel::IOutbin::IWorkingParameters* OutbinVrelImpl::getWorkingParameters() {
    return &workingParameters_;
}

}  // namespace Tolvane
