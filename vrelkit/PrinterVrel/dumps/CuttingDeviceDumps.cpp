/*
 * Unwraps client-layer cutting device objects and passes the core object inside to the core log's
 * dumps. A runtime cast decides whether an object can be unwrapped.
 */
#include "vrelkit/PrinterVrel/dumps/CuttingDeviceDumps.h"

#include "printer/media/CuttingDeviceLog.h"
#include "vrelkit/PrinterVrel/core/VrelSnapshot.h"
#include "vrelkit/PrinterVrel/media/CuttingDeviceVrelImpl.h"

void showMediaCuttingDevice(IMediaSystemStatusVrel::ICuttingDevice* device, const std::string& printer) {
    // The cast gives null for a null argument as well as for another implementation, so one test
    // covers both.
    auto* impl = dynamic_cast<Tolvane::CuttingDeviceVrelImpl*>(device);
    if (impl == nullptr || impl->coreDevice() == nullptr) {
        return;
    }
    dumpCuttingDevice(impl->coreDevice(), printer);
}

void showMediaCuttingSnapshot(IMediaSystemStatusVrel::ICuttingDeviceSnapshot* snapshot, bool changed,
                              const std::string& printer) {
    using Wrapper = Tolvane::VrelSnapshot<IMediaSystemStatusVrel::ICuttingDeviceSnapshot,
                                          IMediaSystemStatus::ICuttingDeviceSnapshot>;
    // Casts to the common snapshot base, which is enough to reach the core pointer.
    auto* wrapper = dynamic_cast<Wrapper*>(snapshot);
    if (wrapper == nullptr || wrapper->coreSnapshot() == nullptr) {
        return;
    }
    dumpCuttingDeviceSnapshot(wrapper->coreSnapshot(), changed, printer);
}
