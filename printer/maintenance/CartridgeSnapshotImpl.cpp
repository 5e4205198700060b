/*
 * Serves the last reading of one maintenance cartridge to client threads, one field per call. A
 * getter holds the element's data lock just long enough to copy its field, so two calls in a row
 * may see two different readings. Whole readings are compared and copied by the operators, which
 * rely on their caller for locking.
 */
#include "printer/maintenance/CartridgeSnapshotImpl.h"

namespace Tolvane {

CartridgeSnapshotImpl::CartridgeSnapshotImpl(CartridgeElementBase* treeElement) : treeElement_(treeElement) {}

std::string CartridgeSnapshotImpl::getId() const {
    auto guard = treeElement_->lockData();
    // The return value is built before the local guard is destroyed, so the text is copied while
    // the lock is still held and the caller's string is independent of later writes.
    return id;
}

bool CartridgeSnapshotImpl::getIsPresent() const {
    auto guard = treeElement_->lockData();
    return isPresent;
}

OptionalEnum<MaintenanceCartridgeState> CartridgeSnapshotImpl::getState() const {
    auto guard = treeElement_->lockData();
    return state;
}

MaintenanceCartridgeStatus CartridgeSnapshotImpl::getStatus() const {
    auto guard = treeElement_->lockData();
    return status;
}

double CartridgeSnapshotImpl::getWebLevelPercentage() const {
    auto guard = treeElement_->lockData();
    return webLevelPercentage;
}

double CartridgeSnapshotImpl::getSpittoonLevelPercentage() const {
    auto guard = treeElement_->lockData();
    return spittoonLevelPercentage;
}

double CartridgeSnapshotImpl::getLevelPercentage() const {
    auto guard = treeElement_->lockData();
    return levelPercentage;
}

IPrinterMaintenanceStatus::ITreeMaintenanceElement<IPrinterMaintenanceStatus::ICartridgeSnapshot,
                                                   std::string>*
CartridgeSnapshotImpl::getTreeElement() const {
    // No lock is needed here, because the pointer is set in the constructor and assignment leaves
    // it alone.
    return treeElement_;
}

bool CartridgeSnapshotImpl::operator==(const CartridgeSnapshotImpl& other) const {
    return id == other.id && isPresent == other.isPresent && status == other.status && state == other.state &&
           maintenanceRealsEqual(spittoonLevelPercentage, other.spittoonLevelPercentage) &&
           maintenanceRealsEqual(webLevelPercentage, other.webLevelPercentage) &&
           maintenanceRealsEqual(levelPercentage, other.levelPercentage);
}

CartridgeSnapshotImpl& CartridgeSnapshotImpl::operator=(const CartridgeSnapshotImpl& other) {
    SnapshotRefCount::operator=(other);
    id = other.id;
    isPresent = other.isPresent;
    status = other.status;
    state = other.state;
    spittoonLevelPercentage = other.spittoonLevelPercentage;
    webLevelPercentage = other.webLevelPercentage;
    levelPercentage = other.levelPercentage;
    return *this;
}

}  // namespace Tolvane
