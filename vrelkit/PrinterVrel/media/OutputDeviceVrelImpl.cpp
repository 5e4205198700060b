/*
 * Implements the client's output device by reading the core device and converting what it returns.
 * Subscriptions and device snapshots are left to element_, while outbins and outbin snapshots are
 * allocated here for each request and must come back through the matching delete call. An outbin
 * snapshot carries a private outbin wrapper with it, and the two are destroyed together. Folder
 * properties are served only after a check of the device type.
 */
#include "vrelkit/PrinterVrel/media/OutputDeviceVrelImpl.h"

#include "printer/core/CoreLog.h"
#include "vrelkit/PrinterVrel/core/TLHconverter.h"
#include "vrelkit/PrinterVrel/media/OutbinVrelImpl.h"
#include "vrelkit/PrinterVrel/status/StatusConverter.h"

namespace Tolvane {

namespace {

const char kUnit[] = "vrelkit/PrinterVrel/OutputDeviceVrelImpl";
// Compared with the converted type that getType returns, not with the core's own enumeration.
constexpr int32_t kClientFolderType = 3;

}  // namespace

// Appends without clearing: a vector that already holds two entries ends with five when the core
// reports three locales.
void OutputDeviceVrelImpl::OutputDeviceIdentificationImpl::getLanguages(std::vector<int32_t>& languages) {
    std::vector<OptionalEnum<ITolvane::Language>> core;
    core_->getSupportedLocales(core);
    for (const auto& language : core) {
        languages.push_back(TLHconverter::fromTLToVrel(language));
    }
}

int32_t OutputDeviceVrelImpl::OutputDeviceIdentificationImpl::getInstallationType() {
    return TLHconverter::fromTLToVrel(core_->getInstallationType());
}

IMediaSystemStatusVrel::TLH_SeverityUserReportedStatus
OutputDeviceVrelImpl::OutputDeviceSnapshotImpl::getSeverity() {
    return TLHconverter::fromTLToVrel(coreSnapshot()->getSeverityUserReportedStatus());
}

void OutputDeviceVrelImpl::OutputDeviceSnapshotImpl::getOutbinSnapshots(
    std::vector<IMediaSystemStatusVrel::IOutbinSnapshot*>& snapshots) {
    std::vector<IMediaSystemStatus::IOutbinSnapshot*> core;
    coreSnapshot()->getOutbinSnapshots(core);
    snapshots.clear();
    // Each client snapshot takes over the reference the core added for it,
    // inside an outbin object of its own.
    for (IMediaSystemStatus::IOutbinSnapshot* snapshot : core) {
        // Two snapshots never share a wrapper, so each can be destroyed without regard to the
        // others. The snapshot is dereferenced here, so the core's list must not contain null.
        auto* outbin = new OutbinVrelImpl(snapshot->getOutbin());
        snapshots.push_back(outbin->adoptSnapshot(snapshot));
    }
}

void OutputDeviceVrelImpl::OutputDeviceSnapshotImpl::deleteOutbinSnapshots(
    std::vector<IMediaSystemStatusVrel::IOutbinSnapshot*>& snapshots) {
    for (IMediaSystemStatusVrel::IOutbinSnapshot* snapshot : snapshots) {
        if (snapshot == nullptr) {
            continue;
        }
        // The outbin has to be read from the snapshot before deleteSnapshot destroys it, and is
        // deleted last because deleteSnapshot runs on it. This fits snapshots from
        // getOutbinSnapshots, whose outbin nobody else owns; one taken with an outbin's own
        // getSnapshot would lose an outbin that its holder still uses.
        auto* outbin = static_cast<OutbinVrelImpl*>(snapshot->getOutbin());
        outbin->deleteSnapshot(snapshot);
        delete outbin;
    }
}

void OutputDeviceVrelImpl::OutputDeviceSnapshotImpl::getDynamicProperties(PropertyMapVrel& properties) {
    PropertyMap core;
    coreSnapshot()->getDynamicProperties(core);
    TLHconverter::fromTLToVrel(core, properties);
}

uint32_t OutputDeviceVrelImpl::OutputDeviceSnapshotImpl::getStatus(PropertyMapVrel& details) {
    details.clear();
    PropertyMap unused;
    return TLHconverter::fromTLToVrel(coreSnapshot()->getStatus(unused));
}

int32_t OutputDeviceVrelImpl::OutputDeviceSnapshotImpl::getUserReportedStatus() {
    return TLHconverter::fromTLToVrel(coreSnapshot()->getUserReportedStatus());
}

OutputDeviceVrelImpl::OutputDeviceVrelImpl(IMediaSystemStatus::IFolderDevice* core)
    : core_(core), identification_(core->getIdentification()), element_(this, core) {}

bool OutputDeviceVrelImpl::subscribe(IMediaSystemStatusVrel::IStatusSubscriber* subscriber) {
    return element_.subscribe(subscriber);
}

bool OutputDeviceVrelImpl::unsubscribe(IMediaSystemStatusVrel::IStatusSubscriber* subscriber) {
    // The element answers with a subscriber pointer; the client interface wants a flag, so null
    // becomes false.
    return element_.unsubscribe(subscriber) != nullptr;
}

void OutputDeviceVrelImpl::getOutbins(std::vector<IMediaSystemStatusVrel::IOutbin*>& outbins) {
    std::vector<IMediaSystemStatus::IOutbin*> core;
    core_->getOutbins(core);
    outbins.clear();
    for (IMediaSystemStatus::IOutbin* outbin : core) {
        outbins.push_back(new OutbinVrelImpl(outbin));
    }
}

// Snapshots taken from these outbins must be given back first, since they point to their outbin
// and need it for the release. Null entries are harmless to delete.
void OutputDeviceVrelImpl::deleteOutbins(std::vector<IMediaSystemStatusVrel::IOutbin*>& outbins) {
    for (IMediaSystemStatusVrel::IOutbin* outbin : outbins) {
        delete outbin;
    }
    outbins.clear();
}

IMediaSystemStatusVrel::IOutputDeviceSnapshot* OutputDeviceVrelImpl::getSnapshot() {
    return element_.getSnapshot();
}

bool OutputDeviceVrelImpl::deleteSnapshot(IMediaSystemStatusVrel::IOutputDeviceSnapshot* snapshot) {
    return element_.deleteSnapshot(snapshot);
}

std::string OutputDeviceVrelImpl::getIdForPrn() {
    return core_->getIdForPrn();
}

int32_t OutputDeviceVrelImpl::getIdForUI() {
    return TLHconverter::fromTLToVrel(core_->getIdForUI());
}

int32_t OutputDeviceVrelImpl::getType() {
    return TLHconverter::fromTLToVrel(core_->getType());
}

IMediaSystemStatusVrel::IOutputDevice::IIdentification* OutputDeviceVrelImpl::getIdentification() {
    return &identification_;
}

// The class implements the folder interface for whatever device it wraps, so the kind is checked
// at run time. With a converted type of 3 the properties are read; with 2 the call is reported as
// an assertion and the caller's properties stay as they were.
void OutputDeviceVrelImpl::getFolderProperties(FolderPropertiesVrel& properties) {
    if (getType() != kClientFolderType) {
        reportAssertionPlain(kUnit, __LINE__,
                             "Invalid call to getFolderProperties for non-folder output device!");
        return;
    }
    FolderProperties core;
    core_->getFolderProperties(core);
    TLHconverter::fromTLToVrel(core, properties);
}

}  // namespace Tolvane
