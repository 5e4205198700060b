/*
 * Turns what the core status snapshot reports into plain client integers and records. Single
 * values go straight through the TLHconverter overload picked by their core type; lists are
 * fetched into a local core vector and converted one element at a time, keeping the core's order.
 * Listed activities and the most relevant one share the same conversion.
 */
#include "vrelkit/PrinterVrel/status/DeviceSnapshotVrelImpl.h"

#include <optional>

#include "vrelkit/PrinterVrel/status/StatusConverter.h"

namespace Tolvane {

namespace {

DeviceActivityVrel toVrel(const DeviceActivity& activity) {
    return DeviceActivityVrel{TLHconverter::fromTLToVrel(activity.getType()),
                              TLHconverter::fromTLToVrel(activity.getName()), -1, -1};
}

}  // namespace

int32_t DeviceSnapshotVrelImpl::StatusOverviewVrelImpl::getMostRelevantStatus() {
    return TLHconverter::fromTLToVrel(core_->getMostRelevantStatus());
}

void DeviceSnapshotVrelImpl::StatusOverviewVrelImpl::getStatusList(std::vector<int32_t>& statuses) {
    statuses.clear();
    std::vector<OptionalEnum<PrinterStatus>> core;
    core_->getDeviceStatuses(core);
    for (const OptionalEnum<PrinterStatus>& status : core) {
        statuses.push_back(TLHconverter::fromTLToVrel(status));
    }
}

int32_t DeviceSnapshotVrelImpl::StatusOverviewVrelImpl::getSeverity() {
    return TLHconverter::fromTLToVrel(core_->getSeverity());
}

int32_t DeviceSnapshotVrelImpl::StatusOverviewVrelImpl::getUserReportedTopLevelStatus(std::string& message,
                                                                                      int32_t& category) {
    // Starts at value 0, which converts to -1, so category is defined even if the core call leaves
    // it untouched. The return value repeats the category and is no success code.
    OptionalEnum<PrinterStatusLegacyCategory> core(false, 0);
    core_->getUserReportedTopLevelStatus(message, core);
    category = TLHconverter::fromTLToVrel(core);
    return category;
}

bool DeviceSnapshotVrelImpl::StatusOverviewVrelImpl::isAllTreesRead() {
    return core_->isAllTreesRead();
}

// The starting 1 and 0 are not seen by callers: getMostRelevantActivity overwrites both before it
// returns the record's address.
DeviceSnapshotVrelImpl::DeviceSnapshotVrelImpl(DeviceStatusVrelImpl* /*owner*/,
                                               IDeviceStatus::IStatusSnapshot* core)
    : VrelSnapshot(core), overview_(core->getStatusOverview()), mostRelevant_{1, 0, -1, -1} {}

void DeviceSnapshotVrelImpl::getActivities(std::vector<DeviceActivityVrel>& activities) {
    activities.clear();
    std::vector<DeviceActivity> core;
    coreSnapshot()->getActivities(core);
    for (const DeviceActivity& activity : core) {
        activities.push_back(toVrel(activity));
    }
}

DeviceActivityVrel* DeviceSnapshotVrelImpl::getMostRelevantActivity() {
    std::optional<DeviceActivity> core = coreSnapshot()->getMostRelevantActivity();
    if (!core) {
        return nullptr;
    }
    const DeviceActivityVrel converted = toVrel(*core);
    // The last two fields are not rewritten; they hold -1 from the constructor. The returned
    // pointer is the same on each successful call, so a later call changes what an earlier caller
    // still points to.
    mostRelevant_.type = converted.type;
    mostRelevant_.name = converted.name;
    return &mostRelevant_;
}

}  // namespace Tolvane
