/*
 * Gives readers on other threads consistent copies of a liquid tank's values while the element may
 * be writing a new reading. Each value getter takes the data lock through the tree element, copies
 * one field and releases the lock on return. Two getter calls in a row therefore lock twice and
 * can see different readings. Comparison and assignment take no lock themselves, so whoever
 * applies them to a snapshot that others read must already hold it.
 */
#include "printer/maintenance/LiquidTankSnapshotImpl.h"

namespace Tolvane {

// The pointer is kept, not owned. The value getters use it without a null test, so it must be set
// and must outlive the snapshot's readers.
LiquidTankSnapshotImpl::LiquidTankSnapshotImpl(LiquidTankElementBase* treeElement)
    : treeElement_(treeElement) {}

OptionalEnum<IPrinterMaintenanceTypes::LiquidType> LiquidTankSnapshotImpl::getLiquidType() const {
    auto guard = treeElement_->lockData();
    return liquidType;
}

OptionalEnum<IPrinterMaintenanceTypes::LiquidType> LiquidTankSnapshotImpl::getSupportedLiquidType() const {
    auto guard = treeElement_->lockData();
    return supportedLiquidType;
}

std::string LiquidTankSnapshotImpl::getName() const {
    // The guard lives until the returned string has been built. Returning a reference instead
    // would let the caller read the text after the lock is gone.
    auto guard = treeElement_->lockData();
    return name;
}

bool LiquidTankSnapshotImpl::getIsVisible() const {
    auto guard = treeElement_->lockData();
    return isVisible;
}

bool LiquidTankSnapshotImpl::getIsPresent() const {
    auto guard = treeElement_->lockData();
    return isPresent;
}

OptionalEnum<ILiquidTank::LiquidTankState> LiquidTankSnapshotImpl::getState() const {
    auto guard = treeElement_->lockData();
    return state;
}

IPrinterMaintenanceTypes::LiquidTankStatus LiquidTankSnapshotImpl::getStatus() const {
    auto guard = treeElement_->lockData();
    return status;
}

std::string LiquidTankSnapshotImpl::getOrderNumber() const {
    auto guard = treeElement_->lockData();
    return orderNumber;
}

std::string LiquidTankSnapshotImpl::getPartNumber() const {
    auto guard = treeElement_->lockData();
    return partNumber;
}

std::string LiquidTankSnapshotImpl::getSerialNumber() const {
    auto guard = treeElement_->lockData();
    return serialNumber;
}

Volume LiquidTankSnapshotImpl::getCapacity() const {
    auto guard = treeElement_->lockData();
    return capacity;
}

Volume LiquidTankSnapshotImpl::getLevel() const {
    auto guard = treeElement_->lockData();
    return level;
}

float LiquidTankSnapshotImpl::getLevelPercentage() const {
    auto guard = treeElement_->lockData();
    return levelPercentage;
}

IPrinterMaintenanceStatus::ITreeMaintenanceElement<IPrinterMaintenanceStatus::ILiquidTankSnapshot,
                                                   std::string>*
LiquidTankSnapshotImpl::getTreeElement() const {
    // Needs no lock, because the pointer is set at construction and assignment leaves it alone.
    return treeElement_;
}

bool LiquidTankSnapshotImpl::operator==(const LiquidTankSnapshotImpl& other) const {
    // Compares the values only, not the tree element, so snapshots of two different tanks can be
    // equal. The percentage is compared as a plain float: a NaN would make a snapshot unequal even
    // to itself.
    return liquidType == other.liquidType && supportedLiquidType == other.supportedLiquidType &&
           name == other.name && isVisible == other.isVisible && isPresent == other.isPresent &&
           state == other.state && status == other.status && orderNumber == other.orderNumber &&
           partNumber == other.partNumber && serialNumber == other.serialNumber &&
           capacity == other.capacity && level == other.level && levelPercentage == other.levelPercentage;
}

LiquidTankSnapshotImpl& LiquidTankSnapshotImpl::operator=(const LiquidTankSnapshotImpl& other) {
    // The tree element is left out of the copying below, so a snapshot filled from another one
    // still locks through its own element. A new value field has to be added both here and in
    // operator==, or a change in it is lost or goes unnoticed.
    SnapshotRefCount::operator=(other);
    liquidType = other.liquidType;
    supportedLiquidType = other.supportedLiquidType;
    name = other.name;
    isVisible = other.isVisible;
    isPresent = other.isPresent;
    state = other.state;
    status = other.status;
    orderNumber = other.orderNumber;
    partNumber = other.partNumber;
    serialNumber = other.serialNumber;
    capacity = other.capacity;
    level = other.level;
    levelPercentage = other.levelPercentage;
    return *this;
}

}  // namespace Tolvane
