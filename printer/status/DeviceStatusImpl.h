// The printer's device status: one snapshot written in place by the
// back-ends through IDeviceStatusSetter, logged as device-status blocks and
// announced to the subscribers.
//
// Threads: writers run on the updater thread and on the REST client's
// thread; readers and subscribers on client threads. The snapshot holder's
// recursive mutex guards the reference counts and every snapshot field; a
// writer compares and writes under it in one go (so two writers cannot
// interleave) and releases it before it logs or notifies.
#ifndef ZVTL_PRINTER_DEVICESTATUSIMPL_H
#define ZVTL_PRINTER_DEVICESTATUSIMPL_H

#include <string>
#include <vector>

#include "printer/core/GenericSubscriptionSystem.h"
#include "printer/core/SnapshotManager.h"
#include "printer/status/DeviceSnapshotImpl.h"
#include "printer/status/IDeviceStatus.h"
#include "printer/status/IDeviceStatusSetter.h"

namespace Tolvane {

class DeviceStatusImpl
    : public SnapshotManager<IDeviceStatus::IStatusSnapshot, DeviceSnapshotImpl, IDeviceStatus>,
      public IDeviceStatusSetter {
public:
    explicit DeviceStatusImpl(const std::string& printerName);
    DeviceStatusImpl(const DeviceStatusImpl&) = delete;
    DeviceStatusImpl& operator=(const DeviceStatusImpl&) = delete;
    ~DeviceStatusImpl() override;

    // IDeviceStatus (getSnapshot and deleteSnapshot come from the manager)
    void subscribeLevel(IDeviceStatusSubscriber* subscriber, Volume unit) override;
    bool subscribe(IDeviceStatusSubscriber* subscriber, const Distance& unit) override;
    void unsubscribeLevel(IDeviceStatusSubscriber* subscriber) override;
    IDeviceStatusSubscriber* unsubscribe(IDeviceStatusSubscriber* subscriber) override;

    // IDeviceStatusSetter
    IDeviceStatus* getDeviceStatus() override;
    void setLegacyStatus(const std::string& message,
                         OptionalEnum<PrinterStatusLegacyCategory> category) override;
    void setTopLevelStatus(OptionalEnum<PrinterStatus> status, bool keepCurrent) override;
    void setDeviceStatus(OptionalEnum<PrinterStatus> status, OptionalEnum<DeviceStatusSeverity> severity,
                         std::vector<OptionalEnum<PrinterStatus>> statuses,
                         const DeviceActivity* mostRelevant, const std::vector<DeviceActivity>& activities,
                         const std::vector<OptionalEnum<DeviceActivityName>>& readyToExecute) override;
    void setAllTreesRead(bool allTreesRead) override;

    // One reference per subscriber, then every subscriber with the snapshot.
    void notifySubscribers();

private:
    class DeviceSubscriberImpl
        : public GenericSubscriptionSystem<IDeviceStatusSubscriber, IDeviceStatus::IStatusSnapshot> {
        void notifyOne(IDeviceStatusSubscriber* subscriber,
                       IDeviceStatus::IStatusSnapshot* snapshot) override {
            subscriber->onStatusChange(snapshot);
        }
    };

    // The current snapshot with one reference, or null after an assertion.
    DeviceSnapshotImpl* takeSnapshot();

    DeviceSubscriberImpl subscribers_;
    const std::string printerName_;
};

}  // namespace Tolvane

#endif
