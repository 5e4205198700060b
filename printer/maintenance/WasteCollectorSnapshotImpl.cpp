/*
 * Holds the readings of one waste collector and hands them to clients as copies. Data enters in
 * one of two ways: setFromSchema converts a printer record into the fields, or operator= copies
 * them from another snapshot. Clients then read single values through the getters, which lock the
 * data mutex of the tree element. The comparison and the assignment take no lock themselves, so
 * their caller has to hold the data lock wherever another thread may use one of the two snapshots.
 */
#include "printer/maintenance/WasteCollectorSnapshotImpl.h"

#include "printer/core/DecimalText.h"

namespace Tolvane {

// The pointer is stored unchecked and followed by each locking getter and by setFromSchema, so it
// must be non-null and stay valid as long as the snapshot is in use.
WasteCollectorSnapshotImpl::WasteCollectorSnapshotImpl(WasteCollectorElementBase* treeElement)
    : treeElement_(treeElement) {}

bool WasteCollectorSnapshotImpl::getIsPresent() const {
    auto guard = treeElement_->lockData();
    return isPresent;
}

std::string WasteCollectorSnapshotImpl::getPartNumber() const {
    auto guard = treeElement_->lockData();
    // The returned string is built before guard is destroyed, so the copy finishes under the lock.
    // Returning a reference instead would let the caller read the text while a writer changes it.
    return partNumber;
}

std::string WasteCollectorSnapshotImpl::getSerialNumber() const {
    auto guard = treeElement_->lockData();
    return serialNumber;
}

std::string WasteCollectorSnapshotImpl::getManufacturer() const {
    auto guard = treeElement_->lockData();
    return manufacturer;
}

std::string WasteCollectorSnapshotImpl::getSelectabilityNumber() const {
    auto guard = treeElement_->lockData();
    return selectabilityNumber;
}

uint32_t WasteCollectorSnapshotImpl::getInstallationDate() const {
    auto guard = treeElement_->lockData();
    return installationDate;
}

Volume WasteCollectorSnapshotImpl::getCapacity() const {
    auto guard = treeElement_->lockData();
    return capacity;
}

double WasteCollectorSnapshotImpl::getLevelPercentage() const {
    auto guard = treeElement_->lockData();
    return levelPercentage;
}

double WasteCollectorSnapshotImpl::getRemainingCapacityPercentage() const {
    auto guard = treeElement_->lockData();
    return remainingCapacityPercentage;
}

IPrinterMaintenanceStatus::ITreeMaintenanceElement<IPrinterMaintenanceStatus::IWasteCollectorSnapshot,
                                                   int32_t>*
WasteCollectorSnapshotImpl::getTreeElement() const {
    // No lock is needed, because the pointer is set in the constructor and the assignment leaves
    // it alone.
    return treeElement_;
}

OptionalEnum<IPrinterMaintenanceTypes::WasteCollectorState> WasteCollectorSnapshotImpl::getStatus() const {
    auto guard = treeElement_->lockData();
    return status;
}

OptionalEnum<IPrinterMaintenanceTypes::WasteCollectorIdentifier> WasteCollectorSnapshotImpl::getIdentifier()
    const {
    auto guard = treeElement_->lockData();
    return identifier;
}

// The reals are compared exactly, so a level of 50.0 against 50.1 already counts as a change. A
// field added to the class must be added here and in operator= as well, or its changes go
// unnoticed or uncopied.
bool WasteCollectorSnapshotImpl::operator==(const WasteCollectorSnapshotImpl& other) const {
    return isPresent == other.isPresent && partNumber == other.partNumber &&
           serialNumber == other.serialNumber && manufacturer == other.manufacturer &&
           selectabilityNumber == other.selectabilityNumber && installationDate == other.installationDate &&
           capacity == other.capacity && levelPercentage == other.levelPercentage && status == other.status &&
           identifier == other.identifier && remainingCapacityPercentage == other.remainingCapacityPercentage;
}

WasteCollectorSnapshotImpl& WasteCollectorSnapshotImpl::operator=(const WasteCollectorSnapshotImpl& other) {
    SnapshotRefCount::operator=(other);
    isPresent = other.isPresent;
    partNumber = other.partNumber;
    serialNumber = other.serialNumber;
    manufacturer = other.manufacturer;
    selectabilityNumber = other.selectabilityNumber;
    installationDate = other.installationDate;
    capacity = other.capacity;
    levelPercentage = other.levelPercentage;
    status = other.status;
    identifier = other.identifier;
    remainingCapacityPercentage = other.remainingCapacityPercentage;
    return *this;
}

void WasteCollectorSnapshotImpl::setFromSchema(const WasteCollectorRecord* record,
                                               IWasteCollectorRecordConverter& converter,
                                               const std::string& printerName) {
    if (record == nullptr) {
        return;
    }
    static const char* const kContext = "WasteCollectorSnapshotImpl::setFromSchema";
    // The conversions log, so the values are worked out before the data lock
    // is taken (the log lock comes first).
    std::string newSelectability = selectabilityNumber;
    uint32_t newInstallationDate = installationDate;
    auto newIdentifier = identifier;
    double newRemaining = remainingCapacityPercentage;
    // Without an extension the converter is not asked for an identifier and the present one stays.
    // With an extension that lacks wasteCollectorId, the converter is called with null and its
    // answer is stored.
    if (record->extension) {
        const WasteCollectorRecord::Extension& extension = *record->extension;
        if (extension.selectabilityNumber) {
            newSelectability = *extension.selectabilityNumber;
        }
        if (extension.installationDate) {
            newInstallationDate = static_cast<uint32_t>(*extension.installationDate);
        }
        newIdentifier = converter.getWasteCollectorIdentifier(
            extension.wasteCollectorId ? &*extension.wasteCollectorId : nullptr, printerName);
        if (extension.remainingCapacityPercentage) {
            newRemaining = parseDecimalText(*extension.remainingCapacityPercentage, kContext,
                                            "RemainingCapacityPercentage", printerName);
        }
    }
    Volume newCapacity = capacity;
    if (record->capacity) {
        newCapacity = converter.fromCapacityToVolume(*record->capacity, printerName);
    }
    // The level is parsed on each call, as the record has no optional form of it, while an absent
    // status reaches the converter as null.
    double newLevel = parseDecimalText(record->levelPercentage, kContext, "LevelPercentage", printerName);
    auto newStatus =
        converter.getWasteCollectorStatus(record->status ? &*record->status : nullptr, printerName);

    // One lock spans all the writes, so an operation that holds the data lock throughout sees
    // either the old reading or the new one, not a mixture.
    auto guard = treeElement_->lockData();
    isPresent = record->isPresent;
    partNumber = record->partNumber;
    serialNumber = record->serialNumber;
    // An absent manufacturer clears the text, unlike an absent capacity or selectability number,
    // which leaves the earlier value in place.
    manufacturer = record->manufacturer ? *record->manufacturer : std::string();
    selectabilityNumber = newSelectability;
    installationDate = newInstallationDate;
    identifier = newIdentifier;
    remainingCapacityPercentage = newRemaining;
    capacity = newCapacity;
    levelPercentage = newLevel;
    status = newStatus;
}

}  // namespace Tolvane
