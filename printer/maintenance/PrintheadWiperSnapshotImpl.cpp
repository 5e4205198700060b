/*
 * Holds the last reading of a printhead wiper, copied out field by field under the element's lock
 * and replaced as a whole by updateSnapshot. The wiper's identifier is not among the values: it is
 * the element's key, reached through getTreeElement and getId. Comparison and assignment rely on
 * the caller holding the lock, which updateSnapshot does across both, so a getter cannot see a
 * half-written reading.
 */
#include "printer/maintenance/PrintheadWiperSnapshotImpl.h"

namespace Tolvane {

// Only stores the pointer. The element passes its own address on while it is still being
// constructed, so nothing may be called through it here.
PrintheadWiperSnapshotImpl::PrintheadWiperSnapshotImpl(PrintheadWiperElementBase* treeElement)
    : treeElement_(treeElement) {}

std::string PrintheadWiperSnapshotImpl::getManufacturer() const {
    auto guard = treeElement_->lockData();
    // The returned copy is built before the guard is destroyed, so the text cannot change while it
    // is being copied.
    return manufacturer;
}

std::string PrintheadWiperSnapshotImpl::getPartNumber() const {
    auto guard = treeElement_->lockData();
    return partNumber;
}

IPrinterMaintenanceTypes::WiperStatus PrintheadWiperSnapshotImpl::getStatus() const {
    auto guard = treeElement_->lockData();
    return status;
}

double PrintheadWiperSnapshotImpl::getPercentage() const {
    auto guard = treeElement_->lockData();
    return percentage;
}

IPrinterMaintenanceStatus::ITreeMaintenanceElement<IPrinterMaintenanceStatus::IPrintheadWiperSnapshot,
                                                   OptionalEnum<IPrinterMaintenanceTypes::WiperIdentifier>>*
PrintheadWiperSnapshotImpl::getTreeElement() const {
    return treeElement_;
}

std::string PrintheadWiperSnapshotImpl::getSerialNumber() const {
    auto guard = treeElement_->lockData();
    return serialNumber;
}

std::string PrintheadWiperSnapshotImpl::getSelectability() const {
    auto guard = treeElement_->lockData();
    return selectability;
}

uint32_t PrintheadWiperSnapshotImpl::getInstallationDate() const {
    auto guard = treeElement_->lockData();
    // Gives 0 when the reading carried no date, because a fresh reading starts from the field
    // defaults.
    return installationDate;
}

bool PrintheadWiperSnapshotImpl::getPresent() const {
    auto guard = treeElement_->lockData();
    return present;
}

float PrintheadWiperSnapshotImpl::getRemainingCapacity() const {
    auto guard = treeElement_->lockData();
    return remainingCapacity;
}

Distance PrintheadWiperSnapshotImpl::getTotalLength() const {
    auto guard = treeElement_->lockData();
    return totalLength;
}

OptionalEnum<IPrinterMaintenanceTypes::WiperState> PrintheadWiperSnapshotImpl::getState() const {
    auto guard = treeElement_->lockData();
    return state;
}

bool PrintheadWiperSnapshotImpl::operator==(const PrintheadWiperSnapshotImpl& other) const {
    // Both reals are compared exactly, without the tolerance the preventive kit uses: a percentage
    // going from 50.0 to 50.0000001 is a change, is written and notifies subscribers.
    return manufacturer == other.manufacturer && partNumber == other.partNumber && status == other.status &&
           percentage == other.percentage && serialNumber == other.serialNumber &&
           selectability == other.selectability && installationDate == other.installationDate &&
           present == other.present && remainingCapacity == other.remainingCapacity &&
           totalLength == other.totalLength && state == other.state;
}

PrintheadWiperSnapshotImpl& PrintheadWiperSnapshotImpl::operator=(const PrintheadWiperSnapshotImpl& other) {
    // Fields copied below must match those compared above. One that is compared but not copied
    // would keep the old value, so later readings would go on counting as changed and notify each
    // time.
    SnapshotRefCount::operator=(other);
    manufacturer = other.manufacturer;
    partNumber = other.partNumber;
    status = other.status;
    percentage = other.percentage;
    serialNumber = other.serialNumber;
    selectability = other.selectability;
    installationDate = other.installationDate;
    present = other.present;
    remainingCapacity = other.remainingCapacity;
    totalLength = other.totalLength;
    state = other.state;
    return *this;
}

}  // namespace Tolvane
