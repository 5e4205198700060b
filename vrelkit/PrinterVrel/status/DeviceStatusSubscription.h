// The client device status's subscriber on the core device-status element:
// it hands every notification to the relay.
//
// Threads: called on the notifying (updater) thread.
#ifndef ZVTL_VRELKIT_PRINTERVREL_STATUS_DEVICESTATUSSUBSCRIPTION_H
#define ZVTL_VRELKIT_PRINTERVREL_STATUS_DEVICESTATUSSUBSCRIPTION_H

#include "printer/status/IDeviceStatus.h"
#include "vrelkit/PrinterVrel/core/IVrelRelay.h"

namespace Tolvane {

class DeviceStatusSubscription : public IDeviceStatus::IDeviceStatusSubscriber {
public:
    explicit DeviceStatusSubscription(IVrelRelay<IDeviceStatus::IStatusSnapshot>* relay) : relay_(relay) {}
    void onStatusChange(IDeviceStatus::IStatusSnapshot* snapshot) override { relay_->relay(snapshot); }

private:
    IVrelRelay<IDeviceStatus::IStatusSnapshot>* const relay_;
};

}  // namespace Tolvane

#endif
