// The printer's device status for the client (IDeviceStatusVrel) over the
// core device-status element, in the per-call snapshot policy: every
// getSnapshot makes a new client snapshot, every relayed change a temporary
// one for the subscribers.
//
//   DeviceStatusVrelImpl status(&printer);   // printer: the core IDeviceStatus
//   status.subscribe(&mySubscriber);         // called on the updater thread
//
// Threads: as VrelElement: client threads subscribe and read; the relay and
// the subscribers run on the updater thread. Destroy it only after the
// updater thread has stopped notifying.
#ifndef ZVTL_VRELKIT_PRINTERVREL_STATUS_DEVICESTATUSVRELIMPL_H
#define ZVTL_VRELKIT_PRINTERVREL_STATUS_DEVICESTATUSVRELIMPL_H

#include "printer/status/IDeviceStatus.h"
#include "vrelkit/PrinterVrel/core/PerCallSnapshots.h"
#include "vrelkit/PrinterVrel/core/VrelCoreSnapshots.h"
#include "vrelkit/PrinterVrel/core/VrelElement.h"
#include "vrelkit/PrinterVrel/status/DeviceSnapshotVrelImpl.h"
#include "vrelkit/PrinterVrel/status/DeviceStatusSubscription.h"
#include "zvtlhost/IDeviceStatusVrel.h"

namespace Tolvane {

class DeviceStatusVrelImpl : public IDeviceStatusVrel {
public:
    // core: not owned; it outlives this object.
    explicit DeviceStatusVrelImpl(IDeviceStatus* core);

    IStatusSnapshot* getSnapshot() override;
    bool subscribe(IDeviceStatusSubscriber* subscriber) override;
    IDeviceStatusSubscriber* unsubscribe(IDeviceStatusSubscriber* subscriber) override;
    bool deleteSnapshot(IStatusSnapshot* snapshot) override;

private:
    struct Traits : VrelCoreSnapshots<IDeviceStatus, IDeviceStatus::IStatusSnapshot> {
        using ClientSubscriber = IDeviceStatusVrel::IDeviceStatusSubscriber;
        using ClientSnapshot = IDeviceStatusVrel::IStatusSnapshot;
        using SnapshotImpl = DeviceSnapshotVrelImpl;
        using Owner = DeviceStatusVrelImpl;
        using Subscription = DeviceStatusSubscription;
        static constexpr auto callback = &ClientSubscriber::onStatusChange;
        static bool registerCore(CoreElement& core, Subscription* subscription);
        static void unregisterCore(CoreElement& core, Subscription* subscription);
        static void releaseNotified(CoreSnapshot* snapshot);
        static void reportChange();
    };

    VrelElement<Traits, PerCallSnapshots> element_;
};

}  // namespace Tolvane

#endif
