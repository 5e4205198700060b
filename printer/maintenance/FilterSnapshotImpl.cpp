/*
 * Gives client threads copies of one filter's last values, each taken under the data lock of the
 * element that owns the snapshot. A new reading arrives through assignment, which overwrites the
 * values in place, so a pointer a client already holds shows the newer values on its next getter
 * call. Comparison and assignment touch the fields directly and need the caller to hold off other
 * writers.
 */
#include "printer/maintenance/FilterSnapshotImpl.h"

namespace Tolvane {

FilterSnapshotImpl::FilterSnapshotImpl(FilterElementBase* treeElement) : treeElement_(treeElement) {}

std::string FilterSnapshotImpl::getId() const {
    auto guard = treeElement_->lockData();
    return id;
}

std::string FilterSnapshotImpl::getName() const {
    auto guard = treeElement_->lockData();
    return name;
}

bool FilterSnapshotImpl::getIsPresent() const {
    auto guard = treeElement_->lockData();
    return isPresent;
}

bool FilterSnapshotImpl::getCanBeCleaned() const {
    auto guard = treeElement_->lockData();
    return canBeCleaned;
}

OptionalEnum<FilterState> FilterSnapshotImpl::getState() const {
    auto guard = treeElement_->lockData();
    return state;
}

FilterStatusSet FilterSnapshotImpl::getStatus() const {
    auto guard = treeElement_->lockData();
    return status;
}

std::string FilterSnapshotImpl::getPartNumber() const {
    auto guard = treeElement_->lockData();
    return partNumber;
}

std::string FilterSnapshotImpl::getSerialNumber() const {
    auto guard = treeElement_->lockData();
    return serialNumber;
}

std::string FilterSnapshotImpl::getManufacturer() const {
    auto guard = treeElement_->lockData();
    return manufacturer;
}

std::string FilterSnapshotImpl::getSelectabilityNumber() const {
    auto guard = treeElement_->lockData();
    return selectabilityNumber;
}

uint64_t FilterSnapshotImpl::getInstallationDate() const {
    auto guard = treeElement_->lockData();
    return installationDate;
}

double FilterSnapshotImpl::getLevelPercentage() const {
    auto guard = treeElement_->lockData();
    return levelPercentage;
}

uint64_t FilterSnapshotImpl::getUsageTime() const {
    auto guard = treeElement_->lockData();
    return usageTime;
}

// Returns the element as its public interface, through which the holder gives the snapshot back.
// The caller gets no ownership of it.
IPrinterMaintenanceStatus::ITreeMaintenanceElement<IPrinterMaintenanceStatus::IFilterSnapshot, std::string>*
FilterSnapshotImpl::getTreeElement() const {
    return treeElement_;
}

bool FilterSnapshotImpl::operator==(const FilterSnapshotImpl& other) const {
    return id == other.id && name == other.name && isPresent == other.isPresent &&
           canBeCleaned == other.canBeCleaned && state == other.state && status == other.status &&
           partNumber == other.partNumber && serialNumber == other.serialNumber &&
           manufacturer == other.manufacturer && installationDate == other.installationDate &&
           selectabilityNumber == other.selectabilityNumber && usageTime == other.usageTime &&
           maintenanceRealsEqual(levelPercentage, other.levelPercentage);
}

// The tree element is left out on purpose of the copy: taking over the other side's pointer could
// switch readers to a different lock.
FilterSnapshotImpl& FilterSnapshotImpl::operator=(const FilterSnapshotImpl& other) {
    SnapshotRefCount::operator=(other);
    id = other.id;
    name = other.name;
    isPresent = other.isPresent;
    canBeCleaned = other.canBeCleaned;
    state = other.state;
    status = other.status;
    partNumber = other.partNumber;
    serialNumber = other.serialNumber;
    manufacturer = other.manufacturer;
    installationDate = other.installationDate;
    selectabilityNumber = other.selectabilityNumber;
    usageTime = other.usageTime;
    levelPercentage = other.levelPercentage;
    return *this;
}

}  // namespace Tolvane
