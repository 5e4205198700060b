// The device status's one snapshot: the status overview, the activity list,
// the most relevant activity and the activities ready to run. Made with its
// element and written in place by the element's setters.
//
// Threads: getters run on client threads, writes on the back-end's threads.
// The element's recursive snapshot mutex (attached by the element before the
// snapshot is handed out) guards every field but the all-trees-read flag,
// which is atomic.
#ifndef ZVTL_PRINTER_DEVICESNAPSHOTIMPL_H
#define ZVTL_PRINTER_DEVICESNAPSHOTIMPL_H

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "printer/core/SnapshotRefCount.h"
#include "printer/status/DeviceActivity.h"
#include "printer/status/IDeviceStatus.h"

namespace Tolvane {

class DeviceStatusImpl;

class DeviceSnapshotImpl : public IDeviceStatus::IStatusSnapshot, public SnapshotRefCount {
public:
    class StatusOverviewImpl : public IDeviceStatus::IStatusSnapshot::IStatusOverview {
    public:
        explicit StatusOverviewImpl(const DeviceSnapshotImpl& snapshot);

        OptionalEnum<PrinterStatus> getMostRelevantStatus() const override;
        void getDeviceStatuses(std::vector<OptionalEnum<PrinterStatus>>& statuses) const override;
        OptionalEnum<DeviceStatusSeverity> getSeverity() const override;
        void getUserReportedTopLevelStatus(
            std::string& message, OptionalEnum<PrinterStatusLegacyCategory>& category) const override;
        bool isAllTreesRead() const override;

    private:
        friend class DeviceStatusImpl;

        const DeviceSnapshotImpl& snapshot_;
        OptionalEnum<PrinterStatus> mostRelevantStatus_{true, PrinterStatusNotInitialized};
        OptionalEnum<DeviceStatusSeverity> severity_{true, DeviceStatusSeverityOk};
        std::vector<OptionalEnum<PrinterStatus>> deviceStatuses_;
        std::string legacyMessage_;
        OptionalEnum<PrinterStatusLegacyCategory> legacyCategory_{true, PrinterStatusLegacyCategoryReady};
        std::atomic<bool> allTreesRead_{false};
    };

    explicit DeviceSnapshotImpl(IDeviceStatus* deviceStatus);
    DeviceSnapshotImpl(const DeviceSnapshotImpl&) = delete;
    DeviceSnapshotImpl& operator=(const DeviceSnapshotImpl&) = delete;
    ~DeviceSnapshotImpl() override;

    IStatusOverview* getStatusOverview() override;
    bool isReadyToExecute(const OptionalEnum<DeviceActivityName>& name) const override;
    void getActivities(std::vector<DeviceActivity>& activities) const override;
    std::optional<DeviceActivity> getMostRelevantActivity() const override;
    IDeviceStatus* getDeviceStatus() const override;

    std::vector<OptionalEnum<DeviceActivityName>> getReadyToExecuteActivities() const;

    // The element's data lock; set once, before the snapshot is shared.
    void attachDataLock(std::recursive_mutex& mutex) { dataMutex_ = &mutex; }
    std::unique_lock<std::recursive_mutex> lockData() const;

private:
    friend class DeviceStatusImpl;

    IDeviceStatus* deviceStatus_;
    std::recursive_mutex* dataMutex_ = nullptr;
    std::unique_ptr<StatusOverviewImpl> overview_;
    std::vector<DeviceActivity> activities_;
    std::unique_ptr<DeviceActivity> mostRelevantActivity_;
    std::vector<OptionalEnum<DeviceActivityName>> readyToExecute_;
};

}  // namespace Tolvane

#endif
