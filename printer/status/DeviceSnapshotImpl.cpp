/*
 * Hands out copies of the device status values, so a caller keeps a consistent value while a
 * writer changes the snapshot in place. The nested overview has no lock of its own: it reaches the
 * mutex through its reference to the enclosing snapshot, so both parts are guarded together. Each
 * getter locks by itself, so two calls in a row may see two different writes.
 */
#include "printer/status/DeviceSnapshotImpl.h"

#include "printer/core/CoreLog.h"

namespace Tolvane {

DeviceSnapshotImpl::StatusOverviewImpl::StatusOverviewImpl(const DeviceSnapshotImpl& snapshot)
    : snapshot_(snapshot) {}

OptionalEnum<PrinterStatus> DeviceSnapshotImpl::StatusOverviewImpl::getMostRelevantStatus() const {
    auto guard = snapshot_.lockData();
    return mostRelevantStatus_;
}

void DeviceSnapshotImpl::StatusOverviewImpl::getDeviceStatuses(
    std::vector<OptionalEnum<PrinterStatus>>& statuses) const {
    // The assignment replaces whatever the caller's vector held; with no statuses it comes back
    // empty.
    auto guard = snapshot_.lockData();
    statuses = deviceStatuses_;
}

OptionalEnum<DeviceStatusSeverity> DeviceSnapshotImpl::StatusOverviewImpl::getSeverity() const {
    auto guard = snapshot_.lockData();
    return severity_;
}

// Fills both outputs only while the most relevant status is the legacy one. Otherwise they stay
// untouched and an assertion is reported, after the inner block has released the data lock.
void DeviceSnapshotImpl::StatusOverviewImpl::getUserReportedTopLevelStatus(
    std::string& message, OptionalEnum<PrinterStatusLegacyCategory>& category) const {
    {
        auto guard = snapshot_.lockData();
        if (mostRelevantStatus_.value == PrinterStatusLegacyUserReportedTopLevelStatus) {
            message = legacyMessage_;
            category = legacyCategory_;
            return;
        }
    }
    reportAssertion(__FILE__, __LINE__, "Calling getUserReportedTopLevelStatus for non legacy printer!!!");
}

bool DeviceSnapshotImpl::StatusOverviewImpl::isAllTreesRead() const {
    return allTreesRead_.load();
}

// Until a setter writes, the most relevant activity is NoActivity of type UserBackground. The
// overview gets a reference to a snapshot still under construction, which works because its
// constructor only stores it.
DeviceSnapshotImpl::DeviceSnapshotImpl(IDeviceStatus* deviceStatus)
    : deviceStatus_(deviceStatus),
      overview_(std::make_unique<StatusOverviewImpl>(*this)),
      mostRelevantActivity_(std::make_unique<DeviceActivity>(true, DeviceActivityNameNoActivity, true,
                                                             DeviceActivityTypeUserBackground)) {}

DeviceSnapshotImpl::~DeviceSnapshotImpl() = default;

std::unique_lock<std::recursive_mutex> DeviceSnapshotImpl::lockData() const {
    // Without an attached mutex the returned lock owns nothing and the getters run unguarded,
    // hence the need to attach before sharing.
    if (dataMutex_ == nullptr) {
        return std::unique_lock<std::recursive_mutex>();
    }
    return std::unique_lock<std::recursive_mutex>(*dataMutex_);
}

IDeviceStatus::IStatusSnapshot::IStatusOverview* DeviceSnapshotImpl::getStatusOverview() {
    return overview_.get();
}

// Linear search by the optional enum's own comparison; an empty list gives false.
bool DeviceSnapshotImpl::isReadyToExecute(const OptionalEnum<DeviceActivityName>& name) const {
    auto guard = lockData();
    for (const auto& ready : readyToExecute_) {
        if (ready == name) {
            return true;
        }
    }
    return false;
}

void DeviceSnapshotImpl::getActivities(std::vector<DeviceActivity>& activities) const {
    auto guard = lockData();
    activities = activities_;
}

// Filled on each call here: the activity is created by the constructor and later overwritten
// through its pointer, not removed.
std::optional<DeviceActivity> DeviceSnapshotImpl::getMostRelevantActivity() const {
    auto guard = lockData();
    return *mostRelevantActivity_;
}

IDeviceStatus* DeviceSnapshotImpl::getDeviceStatus() const {
    return deviceStatus_;
}

std::vector<OptionalEnum<DeviceActivityName>> DeviceSnapshotImpl::getReadyToExecuteActivities() const {
    auto guard = lockData();
    return readyToExecute_;
}

}  // namespace Tolvane
