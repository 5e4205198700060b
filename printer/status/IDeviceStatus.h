// The device status as clients see it: a reference-counted snapshot with the
// top-level status overview, the activities the printer is busy with and
// the activities ready to run; subscribers hear of every written change.
//
// Threads: clients read snapshots on their own threads while the back-end
// writes into the same snapshot; the implementation guards every field and
// its getters copy values out.
#ifndef ZVTL_PRINTER_IDEVICESTATUS_H
#define ZVTL_PRINTER_IDEVICESTATUS_H

#include <optional>
#include <string>
#include <vector>

#include "printer/core/Distance.h"
#include "printer/core/OptionalEnum.h"
#include "printer/core/Volume.h"
#include "printer/status/DeviceActivity.h"
#include "printer/status/DeviceStatusTypes.h"

namespace Tolvane {

class IDeviceStatus {
public:
    class IStatusSnapshot {
    public:
        class IStatusOverview {
        public:
            virtual ~IStatusOverview() = default;
            virtual OptionalEnum<PrinterStatus> getMostRelevantStatus() const = 0;
            // Replaces statuses with a copy of the reported statuses.
            virtual void getDeviceStatuses(std::vector<OptionalEnum<PrinterStatus>>& statuses) const = 0;
            virtual OptionalEnum<DeviceStatusSeverity> getSeverity() const = 0;
            // Only for a legacy printer (top-level status
            // LegacyUserReportedTopLevelStatus); otherwise reports an
            // assertion and leaves both outputs as they were.
            virtual void getUserReportedTopLevelStatus(
                std::string& message, OptionalEnum<PrinterStatusLegacyCategory>& category) const = 0;
            virtual bool isAllTreesRead() const = 0;
        };

        virtual IStatusOverview* getStatusOverview() = 0;
        // Compares values only; the valid flags play no part.
        virtual bool isReadyToExecute(const OptionalEnum<DeviceActivityName>& name) const = 0;
        virtual void getActivities(std::vector<DeviceActivity>& activities) const = 0;
        // A copy of the most relevant activity; empty for a snapshot that has
        // none.
        virtual std::optional<DeviceActivity> getMostRelevantActivity() const = 0;
        virtual IDeviceStatus* getDeviceStatus() const = 0;
        virtual ~IStatusSnapshot() = default;
    };

    class IDeviceStatusSubscriber {
    public:
        // The snapshot carries one reference for the subscriber, given back
        // with deleteSnapshot.
        virtual void onStatusChange(IStatusSnapshot* snapshot) = 0;
        virtual ~IDeviceStatusSubscriber() = default;
    };

    virtual IStatusSnapshot* getSnapshot() = 0;
    // Kept in the shape of the ink elements' level subscription; does nothing.
    virtual void subscribeLevel(IDeviceStatusSubscriber* subscriber, Volume unit) = 0;
    virtual bool subscribe(IDeviceStatusSubscriber* subscriber, const Distance& unit) = 0;
    // Does nothing.
    virtual void unsubscribeLevel(IDeviceStatusSubscriber* subscriber) = 0;
    virtual IDeviceStatusSubscriber* unsubscribe(IDeviceStatusSubscriber* subscriber) = 0;
    virtual bool deleteSnapshot(IStatusSnapshot* snapshot) = 0;
    virtual ~IDeviceStatus() = default;
};

}  // namespace Tolvane

#endif
