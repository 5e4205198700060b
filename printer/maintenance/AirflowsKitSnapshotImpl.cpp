/*
 * Lets client threads read the last values of one airflows kit while a later reading may be
 * overwriting them. Each value getter takes the data lock of the owning element, copies one field
 * and lets go, so the lock is found through the element, not held in the snapshot. Comparison and
 * assignment handle a whole reading at once and take no lock themselves, so their caller must keep
 * both sides from changing meanwhile.
 */
#include "printer/maintenance/AirflowsKitSnapshotImpl.h"

namespace Tolvane {

// The pointer is stored without a null check and the value getters dereference it to lock, so it
// must be non-null and the element must outlive this snapshot.
AirflowsKitSnapshotImpl::AirflowsKitSnapshotImpl(AirflowsKitElementBase* treeElement)
    : treeElement_(treeElement) {}

std::string AirflowsKitSnapshotImpl::getId() const {
    auto guard = treeElement_->lockData();
    return id;
}

bool AirflowsKitSnapshotImpl::getIsPresent() const {
    auto guard = treeElement_->lockData();
    return isPresent;
}

std::string AirflowsKitSnapshotImpl::getManufacturer() const {
    auto guard = treeElement_->lockData();
    return manufacturer;
}

std::string AirflowsKitSnapshotImpl::getPartNumber() const {
    auto guard = treeElement_->lockData();
    return partNumber;
}

double AirflowsKitSnapshotImpl::getLevelPercentage() const {
    auto guard = treeElement_->lockData();
    return levelPercentage;
}

double AirflowsKitSnapshotImpl::getRemainingCapacityPercentage() const {
    auto guard = treeElement_->lockData();
    return remainingCapacityPercentage;
}

std::string AirflowsKitSnapshotImpl::getSelectabilityNumber() const {
    auto guard = treeElement_->lockData();
    return selectabilityNumber;
}

uint32_t AirflowsKitSnapshotImpl::getInstallationDate() const {
    auto guard = treeElement_->lockData();
    return installationDate;
}

OptionalEnum<AirflowsKitState> AirflowsKitSnapshotImpl::getState() const {
    auto guard = treeElement_->lockData();
    return state;
}

IPrinterMaintenanceStatus::ITreeMaintenanceElement<IPrinterMaintenanceStatus::IAirflowsKitSnapshot,
                                                   std::string>*
AirflowsKitSnapshotImpl::getTreeElement() const {
    return treeElement_;
}

bool AirflowsKitSnapshotImpl::operator==(const AirflowsKitSnapshotImpl& other) const {
    return id == other.id && manufacturer == other.manufacturer && partNumber == other.partNumber &&
           selectabilityNumber == other.selectabilityNumber && isPresent == other.isPresent &&
           maintenanceRealsEqual(levelPercentage, other.levelPercentage) &&
           maintenanceRealsEqual(remainingCapacityPercentage, other.remainingCapacityPercentage) &&
           installationDate == other.installationDate && state == other.state;
}

// This hand-written assignment copies only the fields it lists. A value field added to the class
// must be added here and in operator==, or it keeps the previous reading's value and its changes
// go unnoticed in comparisons.
AirflowsKitSnapshotImpl& AirflowsKitSnapshotImpl::operator=(const AirflowsKitSnapshotImpl& other) {
    SnapshotRefCount::operator=(other);
    id = other.id;
    manufacturer = other.manufacturer;
    partNumber = other.partNumber;
    selectabilityNumber = other.selectabilityNumber;
    isPresent = other.isPresent;
    levelPercentage = other.levelPercentage;
    remainingCapacityPercentage = other.remainingCapacityPercentage;
    installationDate = other.installationDate;
    state = other.state;
    return *this;
}

}  // namespace Tolvane
