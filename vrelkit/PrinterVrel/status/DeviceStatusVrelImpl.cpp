/*
 * Passes the client's calls on to element_, which handles snapshots and subscribers. The element's
 * dealings with the core are spelled out in the Traits functions: how to subscribe, unsubscribe
 * and give back a notified snapshot. Results come back to the caller unchanged.
 */
#include "vrelkit/PrinterVrel/status/DeviceStatusVrelImpl.h"

#include "printer/core/Distance.h"
#include "vrelkit/PrinterVrel/core/VrelDumpFrame.h"

namespace Tolvane {

DeviceStatusVrelImpl::DeviceStatusVrelImpl(IDeviceStatus* core) : element_(this, core) {}

IDeviceStatusVrel::IStatusSnapshot* DeviceStatusVrelImpl::getSnapshot() {
    return element_.getSnapshot();
}

bool DeviceStatusVrelImpl::subscribe(IDeviceStatusSubscriber* subscriber) {
    return element_.subscribe(subscriber);
}

IDeviceStatusVrel::IDeviceStatusSubscriber* DeviceStatusVrelImpl::unsubscribe(
    IDeviceStatusSubscriber* subscriber) {
    return element_.unsubscribe(subscriber);
}

bool DeviceStatusVrelImpl::deleteSnapshot(IStatusSnapshot* snapshot) {
    return element_.deleteSnapshot(snapshot);
}

bool DeviceStatusVrelImpl::Traits::registerCore(CoreElement& core, Subscription* subscription) {
    return core.subscribe(subscription, Distance(5000, 9600u));
}

void DeviceStatusVrelImpl::Traits::unregisterCore(CoreElement& core, Subscription* subscription) {
    core.unsubscribe(subscription);
}

// The snapshot itself names the device status that must take it back, so no core pointer is passed
// in. Don't use the snapshot after this call.
void DeviceStatusVrelImpl::Traits::releaseNotified(CoreSnapshot* snapshot) {
    snapshot->getDeviceStatus()->deleteSnapshot(snapshot);
}

void DeviceStatusVrelImpl::Traits::reportChange() {
    showStatusItem("On status changed!!!", "");
}

}  // namespace Tolvane
