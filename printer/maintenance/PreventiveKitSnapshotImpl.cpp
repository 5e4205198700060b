/*
 * Gives clients locked copies of a preventive kit's last reading, and gives the element the
 * comparison and copy it updates that reading with. Each value getter takes the lock by itself, so
 * two calls in a row may return values from different readings. The comparison and the assignment
 * take no lock; updateSnapshot holds it around both.
 */
#include "printer/maintenance/PreventiveKitSnapshotImpl.h"

namespace Tolvane {

PreventiveKitSnapshotImpl::PreventiveKitSnapshotImpl(PreventiveKitElementBase* treeElement)
    : treeElement_(treeElement) {}

int32_t PreventiveKitSnapshotImpl::getId() const {
    auto guard = treeElement_->lockData();
    return id;
}

std::string PreventiveKitSnapshotImpl::getPartNumber() const {
    auto guard = treeElement_->lockData();
    return partNumber;
}

std::string PreventiveKitSnapshotImpl::getDescription() const {
    auto guard = treeElement_->lockData();
    return description;
}

PMK_Status PreventiveKitSnapshotImpl::getStatuses() const {
    auto guard = treeElement_->lockData();
    return statuses;
}

double PreventiveKitSnapshotImpl::getPercentageConsumed() const {
    auto guard = treeElement_->lockData();
    return percentageConsumed;
}

std::string PreventiveKitSnapshotImpl::getPMKId() const {
    auto guard = treeElement_->lockData();
    return pmkId;
}

std::string PreventiveKitSnapshotImpl::getServiceId() const {
    auto guard = treeElement_->lockData();
    return serviceId;
}

IPrinterMaintenanceStatus::ITreeMaintenanceElement<IPrinterMaintenanceStatus::IPreventiveKitSnapshot,
                                                   int32_t>*
PreventiveKitSnapshotImpl::getTreeElement() const {
    // Needs no lock, since the pointer is set once in the constructor and assignment leaves it
    // alone.
    return treeElement_;
}

bool PreventiveKitSnapshotImpl::operator==(const PreventiveKitSnapshotImpl& other) const {
    // The percentage is compared with a tolerance: 0.1 + 0.2 against 0.3 differs by about 5.6e-17
    // and counts as equal, while 42.0 against 42.5 does not. A field left out here could change
    // without being stored or notified.
    return id == other.id && partNumber == other.partNumber && description == other.description &&
           pmkId == other.pmkId && serviceId == other.serviceId &&
           maintenanceRealsEqual(percentageConsumed, other.percentageConsumed) && statuses == other.statuses;
}

PreventiveKitSnapshotImpl& PreventiveKitSnapshotImpl::operator=(const PreventiveKitSnapshotImpl& other) {
    SnapshotRefCount::operator=(other);
    id = other.id;
    partNumber = other.partNumber;
    description = other.description;
    pmkId = other.pmkId;
    serviceId = other.serviceId;
    percentageConsumed = other.percentageConsumed;
    statuses = other.statuses;
    return *this;
}

}  // namespace Tolvane
