// A client device-status snapshot over one core status snapshot: every
// getter reads the core snapshot when called and converts the values to the
// client's numbering. It owns its overview and its most-relevant-activity
// record; it never changes the core snapshot's references (its element
// does).
//
// Threads: the core snapshot guards its own values; the activity record is
// rewritten by each getMostRelevantActivity, so one snapshot is read by one
// thread at a time.
#ifndef ZVTL_VRELKIT_PRINTERVREL_STATUS_DEVICESNAPSHOTVRELIMPL_H
#define ZVTL_VRELKIT_PRINTERVREL_STATUS_DEVICESNAPSHOTVRELIMPL_H

#include <string>
#include <vector>

#include "printer/status/IDeviceStatus.h"
#include "vrelkit/PrinterVrel/core/VrelSnapshot.h"
#include "zvtlhost/IDeviceStatusVrel.h"

namespace Tolvane {

class DeviceStatusVrelImpl;

class DeviceSnapshotVrelImpl
    : public VrelSnapshot<IDeviceStatusVrel::IStatusSnapshot, IDeviceStatus::IStatusSnapshot> {
public:
    class StatusOverviewVrelImpl : public IDeviceStatusVrel::IStatusSnapshot::IStatusOverview {
    public:
        explicit StatusOverviewVrelImpl(IDeviceStatus::IStatusSnapshot::IStatusOverview* core)
            : core_(core) {}
        int32_t getMostRelevantStatus() override;
        void getStatusList(std::vector<int32_t>& statuses) override;
        int32_t getSeverity() override;
        int32_t getUserReportedTopLevelStatus(std::string& message, int32_t& category) override;
        bool isAllTreesRead() override;

    private:
        IDeviceStatus::IStatusSnapshot::IStatusOverview* const core_;
    };

    DeviceSnapshotVrelImpl(DeviceStatusVrelImpl* owner, IDeviceStatus::IStatusSnapshot* core);

    IStatusOverview* getStatusOverview() override { return &overview_; }
    void getActivities(std::vector<DeviceActivityVrel>& activities) override;
    DeviceActivityVrel* getMostRelevantActivity() override;

private:
    StatusOverviewVrelImpl overview_;
    DeviceActivityVrel mostRelevant_;
};

}  // namespace Tolvane

#endif
