/*
 * Holds one condensate collector's last reading and hands it out field by field under the
 * element's data lock. The usage percentage is stored as its own value and is not worked out from
 * level and total capacity, so whoever fills a reading must set all three. The operators compare
 * and copy complete readings without locking.
 */
#include "printer/maintenance/CondensateCollectorSnapshotImpl.h"

namespace Tolvane {

CondensateCollectorSnapshotImpl::CondensateCollectorSnapshotImpl(CondensateCollectorElementBase* treeElement)
    : treeElement_(treeElement) {}

std::string CondensateCollectorSnapshotImpl::getId() const {
    auto guard = treeElement_->lockData();
    return id;
}

bool CondensateCollectorSnapshotImpl::getIsPresent() const {
    auto guard = treeElement_->lockData();
    return isPresent;
}

OptionalEnum<CondensateCollectorState> CondensateCollectorSnapshotImpl::getState() const {
    auto guard = treeElement_->lockData();
    return state;
}

// Level and total capacity are locked separately. A caller that divides one by the other may mix
// two readings if an update lands between the calls.
Volume CondensateCollectorSnapshotImpl::getLevel() const {
    auto guard = treeElement_->lockData();
    return level;
}

Volume CondensateCollectorSnapshotImpl::getTotalCapacity() const {
    auto guard = treeElement_->lockData();
    return totalCapacity;
}

IPrinterMaintenanceStatus::ITreeMaintenanceElement<IPrinterMaintenanceStatus::ICondensateCollectorSnapshot,
                                                   std::string>*
CondensateCollectorSnapshotImpl::getTreeElement() const {
    return treeElement_;
}

double CondensateCollectorSnapshotImpl::getUsagePercentage() const {
    auto guard = treeElement_->lockData();
    return usagePercentage;
}

// The tree element is not compared, so snapshots of two elements are equal when their values
// match.
bool CondensateCollectorSnapshotImpl::operator==(const CondensateCollectorSnapshotImpl& other) const {
    return id == other.id && isPresent == other.isPresent && state == other.state &&
           maintenanceRealsEqual(usagePercentage, other.usagePercentage) &&
           totalCapacity == other.totalCapacity && level == other.level;
}

CondensateCollectorSnapshotImpl& CondensateCollectorSnapshotImpl::operator=(
    const CondensateCollectorSnapshotImpl& other) {
    SnapshotRefCount::operator=(other);
    id = other.id;
    isPresent = other.isPresent;
    state = other.state;
    usagePercentage = other.usagePercentage;
    totalCapacity = other.totalCapacity;
    level = other.level;
    return *this;
}

}  // namespace Tolvane
