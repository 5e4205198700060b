/*
 * Turns back-end reports into changes of the one shared snapshot. The status setters take a
 * reference through takeSnapshot, write under the data lock, leave the lock, and then log and
 * notify. Logging and subscribers read the values back through the locking getters, so what they
 * see is the state at that moment, possibly already a later write. setAllTreesRead differs: it
 * swaps an atomic flag without the data lock and writes no log block.
 */
#include "printer/status/DeviceStatusImpl.h"

#include <utility>

#include "printer/core/CoreLog.h"
#include "printer/status/DeviceStatusLog.h"

namespace Tolvane {

DeviceStatusImpl::DeviceStatusImpl(const std::string& printerName) : printerName_(printerName) {
    // The snapshot borrows the holder's own mutex, so reference counting and field access share
    // one lock. This must happen before anyone can acquire the snapshot, since its getters do not
    // lock until then.
    holder().current()->attachDataLock(holder().mutex());
}

DeviceStatusImpl::~DeviceStatusImpl() = default;

void DeviceStatusImpl::subscribeLevel(IDeviceStatusSubscriber* /*subscriber*/, Volume /*unit*/) {}

bool DeviceStatusImpl::subscribe(IDeviceStatusSubscriber* subscriber, const Distance& unit) {
    return subscribers_.subscribe(subscriber, unit);
}

void DeviceStatusImpl::unsubscribeLevel(IDeviceStatusSubscriber* /*subscriber*/) {}

IDeviceStatus::IDeviceStatusSubscriber* DeviceStatusImpl::unsubscribe(IDeviceStatusSubscriber* subscriber) {
    return subscribers_.unsubscribe(subscriber);
}

IDeviceStatus* DeviceStatusImpl::getDeviceStatus() {
    return this;
}

// Call it without the data lock held: subscribers run client code, which may wait for another
// thread that needs the same lock.
void DeviceStatusImpl::notifySubscribers() {
    holder().notify(subscribers_);
}

// A non-null result carries one reference that the caller must give back with deleteSnapshot. On
// null there is nothing to give back, as the reference is already returned when the overview is
// absent.
DeviceSnapshotImpl* DeviceStatusImpl::takeSnapshot() {
    DeviceSnapshotImpl* snapshot = holder().acquire();
    if (snapshot == nullptr) {
        reportAssertion(__FILE__, __LINE__, "device status snapshot is not available", printerName_);
        return nullptr;
    }
    if (snapshot->overview_ == nullptr) {
        deleteSnapshot(snapshot);
        reportAssertion(__FILE__, __LINE__, "device status overview is not available", printerName_);
        return nullptr;
    }
    return snapshot;
}

// Replaces the whole overview by one plain status, unless it is already current or keepCurrent is
// set; then nothing is written, logged or announced. The activity lists stay as they are.
void DeviceStatusImpl::setTopLevelStatus(OptionalEnum<PrinterStatus> status, bool keepCurrent) {
    DeviceSnapshotImpl* snapshot = takeSnapshot();
    if (snapshot == nullptr) {
        return;
    }
    bool written = false;
    {
        // Compare and write in one locked step: a second writer thread sees
        // either the old or the new status, never half of each.
        auto guard = snapshot->lockData();
        DeviceSnapshotImpl::StatusOverviewImpl& overview = *snapshot->overview_;
        // NotInitialized is written even when it is already current.
        bool unchanged =
            status.value != PrinterStatusNotInitialized && overview.mostRelevantStatus_.value == status.value;
        // Only the enum values are compared. With Awake (1) current, a second Awake is dropped,
        // while NotInitialized (9) over NotInitialized counts as a change and is announced again.
        if (!unchanged && !keepCurrent) {
            overview.mostRelevantStatus_ = status;
            // A plain status brings no severity or list of its own, so older ones must go: after
            // WithAlerts with severity Error, a Sleep leaves severity Ok and the list holding just
            // Sleep.
            overview.severity_ = OptionalEnum<DeviceStatusSeverity>(true, DeviceStatusSeverityOk);
            overview.deviceStatuses_.assign(1, status);
            written = true;
        }
    }
    // Logging waits until the data lock is released, because a log block takes the log lock first
    // and the data lock inside its getters. Logging under the data lock would reverse that order
    // and could deadlock with another thread.
    if (written) {
        dumpDeviceStatus(snapshot->getStatusOverview(), printerName_);
    }
    deleteSnapshot(snapshot);
    if (written) {
        notifySubscribers();
    }
}

// Switches the printer to the legacy status and stores its message and category. There is no
// comparison, so repeating the same message logs and notifies again. Severity, device statuses and
// activities keep their values.
void DeviceStatusImpl::setLegacyStatus(const std::string& message,
                                       OptionalEnum<PrinterStatusLegacyCategory> category) {
    DeviceSnapshotImpl* snapshot = takeSnapshot();
    if (snapshot == nullptr) {
        return;
    }
    // The text is copied before locking and swapped in; the old text leaves in this variable and
    // is freed after the lock is gone.
    std::string copy = message;
    {
        auto guard = snapshot->lockData();
        DeviceSnapshotImpl::StatusOverviewImpl& overview = *snapshot->overview_;
        overview.mostRelevantStatus_ =
            OptionalEnum<PrinterStatus>(true, PrinterStatusLegacyUserReportedTopLevelStatus);
        overview.legacyMessage_.swap(copy);
        overview.legacyCategory_ = category;
    }
    IDeviceStatus::IStatusSnapshot::IStatusOverview* overview = snapshot->getStatusOverview();
    deleteSnapshot(snapshot);
    dumpDeviceStatus(overview, printerName_);
    notifySubscribers();
}

// Writes a full status report in one locked step, so a getter cannot meet a half-replaced field.
// It notifies on each call, even when the values are equal to the current ones.
void DeviceStatusImpl::setDeviceStatus(OptionalEnum<PrinterStatus> status,
                                       OptionalEnum<DeviceStatusSeverity> severity,
                                       std::vector<OptionalEnum<PrinterStatus>> statuses,
                                       const DeviceActivity* mostRelevant,
                                       const std::vector<DeviceActivity>& activities,
                                       const std::vector<OptionalEnum<DeviceActivityName>>& readyToExecute) {
    DeviceSnapshotImpl* snapshot = takeSnapshot();
    if (snapshot == nullptr) {
        return;
    }
    // Copies made before the lock, so that it is held only for the swaps.
    std::vector<DeviceActivity> activityCopy = activities;
    std::vector<OptionalEnum<DeviceActivityName>> readyCopy = readyToExecute;
    {
        auto guard = snapshot->lockData();
        DeviceSnapshotImpl::StatusOverviewImpl& overview = *snapshot->overview_;
        overview.mostRelevantStatus_ = status;
        overview.severity_ = severity;
        // The by-value parameter serves as the working copy here; after the swaps the old lists
        // are freed on return, outside the lock.
        overview.deviceStatuses_.swap(statuses);
        snapshot->activities_.swap(activityCopy);
        // A null pointer means no new most relevant activity: the previous one stays, while both
        // lists are still replaced.
        if (mostRelevant != nullptr) {
            *snapshot->mostRelevantActivity_ = *mostRelevant;
        }
        snapshot->readyToExecute_.swap(readyCopy);
    }
    deleteSnapshot(snapshot);
    dumpDeviceStatus(snapshot->getStatusOverview(), printerName_);
    dumpDeviceStatusActivities(snapshot, printerName_);
    dumpReadyToExecuteActivities(snapshot, printerName_);
    notifySubscribers();
}

// The exchange returns the former flag: false then true notifies, a second true finds true and
// stays silent.
void DeviceStatusImpl::setAllTreesRead(bool allTreesRead) {
    DeviceSnapshotImpl* snapshot = takeSnapshot();
    if (snapshot == nullptr) {
        return;
    }
    // One exchange decides, so two concurrent equal writes notify once.
    if (snapshot->overview_->allTreesRead_.exchange(allTreesRead) != allTreesRead) {
        notifySubscribers();
    }
    deleteSnapshot(snapshot);
}

}  // namespace Tolvane
