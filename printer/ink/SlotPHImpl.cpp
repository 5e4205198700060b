/*
 * Keeps the latest reading of one printhead slot and of the printhead in it, and tells status
 * subscribers when the back-end asks for it. Readings arrive through writeSnapshot, which compares
 * and copies them under the element mutex into snapshots that stay in place, while the field
 * getters copy values out under the same mutex. The slot snapshot is counted by holder_ and the
 * printhead snapshot by the slot snapshot's own holder, so references to the two are taken and
 * given back separately. notifySubscribers comes after the write and hands each subscriber a
 * reference that the subscriber has to give back.
 */
#include "printer/ink/SlotPHImpl.h"

namespace Tolvane {

namespace {

// Goes to holder_ for the slot snapshot, while the text below goes to each slot snapshot's
// printhead_ holder. Both end open, ready for a number to follow.
const char* const kSlotReferencesLeft =
    "Error: in the PrintheadsStatusImpl system - when deleting SlotPHImpl, still references pointing to the "
    "object. Number of references: ";
const char* const kPrintheadReferencesLeft =
    "Error: in the PrintheadsStatusImpl system - when deleting PrintHeadSnapshotImpl, still references "
    "pointing "
    "to the object. Number of references: ";

}  // namespace

// --- PrintheadSnapshotImpl ---

SlotPHImpl::PrintheadSnapshotImpl::PrintheadSnapshotImpl(SlotPHImpl* slot) : slot_(slot) {}

IPrintheadsSystem::IPrintheadSlot* SlotPHImpl::PrintheadSnapshotImpl::getSlot() const {
    // Written out by hand and not through the macro below, because slot_ is fixed at construction
    // and needs no lock.
    return slot_;
}

// Each getter copies its field out under the slot's data lock.
#define ZVTL_PRINTHEAD_GETTER(Type, name, field)           \
    Type SlotPHImpl::PrintheadSnapshotImpl::name() const { \
        auto guard = slot_->holder_.lock();                \
        return field;                                      \
    }

// The arguments are the return type, the method and the field, and the first two must match the
// declaration in the class. A type with a comma between its angle brackets, such as a map, would
// need an alias first, because the preprocessor would split it into two arguments.
ZVTL_PRINTHEAD_GETTER(std::string, getUuid, uuid)
ZVTL_PRINTHEAD_GETTER(std::string, getState, state)
ZVTL_PRINTHEAD_GETTER(PrintheadStatusSet, getStatus, status)
ZVTL_PRINTHEAD_GETTER(PrintheadDetailedStatusSet, getDetailedStatus, detailedStatus)
ZVTL_PRINTHEAD_GETTER(PrintheadUserReportedStatusSet, getUserReportedStatus, userReportedStatus)
ZVTL_PRINTHEAD_GETTER(std::string, getSeverity, severity)
ZVTL_PRINTHEAD_GETTER(std::string, getPartNumber, partNumber)
ZVTL_PRINTHEAD_GETTER(std::string, getSerialNumber, serialNumber)
ZVTL_PRINTHEAD_GETTER(std::string, getOrderNumber, orderNumber)
ZVTL_PRINTHEAD_GETTER(int64_t, getInkConsumption, inkConsumption)
ZVTL_PRINTHEAD_GETTER(uint32_t, getInstallDate, installDate)
ZVTL_PRINTHEAD_GETTER(uint32_t, getUsageTime, usageTime)
ZVTL_PRINTHEAD_GETTER(uint32_t, getMaxRecoveryLevel, maxRecoveryLevel)
ZVTL_PRINTHEAD_GETTER(uint32_t, getLastErrorCode, lastErrorCode)
ZVTL_PRINTHEAD_GETTER(uint32_t, getLastErrorTimeStamp, lastErrorTimeStamp)
ZVTL_PRINTHEAD_GETTER(uint32_t, getPaperJams, paperJams)
ZVTL_PRINTHEAD_GETTER(bool, getNonZvInkUsed, nonZvInkUsed)
ZVTL_PRINTHEAD_GETTER(bool, getExpiredInkUsed, expiredInkUsed)
ZVTL_PRINTHEAD_GETTER(uint32_t, getWarrantyExpDate, warrantyExpDate)
ZVTL_PRINTHEAD_GETTER(bool, getInWarranty, inWarranty)
ZVTL_PRINTHEAD_GETTER(uint32_t, getExpirationDate, expirationDate)
ZVTL_PRINTHEAD_GETTER(std::string, getManufacturer, manufacturer)
ZVTL_PRINTHEAD_GETTER(uint32_t, getManufacturingDate, manufacturingDate)
ZVTL_PRINTHEAD_GETTER(uint32_t, getNominalLife, nominalLife)
ZVTL_PRINTHEAD_GETTER(uint32_t, getHealthGaugeLevel, healthGaugeLevel)
ZVTL_PRINTHEAD_GETTER(OptionalEnum<PrintheadHealthStatus>, getHealthStatus, healthStatus)

#undef ZVTL_PRINTHEAD_GETTER

bool SlotPHImpl::PrintheadSnapshotImpl::operator==(const PrintheadSnapshotImpl& other) const {
    // A field added to the snapshot has to be added here and to the copy in writeSnapshot. If it
    // were missing here, a reading that differs in that field alone would be taken as unchanged
    // and dropped. No lock is taken, so the caller needs the data lock when a side is shared.
    return uuid == other.uuid && status == other.status && state == other.state &&
           detailedStatus == other.detailedStatus && userReportedStatus == other.userReportedStatus &&
           severity == other.severity && partNumber == other.partNumber &&
           serialNumber == other.serialNumber && orderNumber == other.orderNumber &&
           inkConsumption == other.inkConsumption && installDate == other.installDate &&
           maxRecoveryLevel == other.maxRecoveryLevel && lastErrorCode == other.lastErrorCode &&
           paperJams == other.paperJams && nonZvInkUsed == other.nonZvInkUsed &&
           expiredInkUsed == other.expiredInkUsed && usageTime == other.usageTime &&
           lastErrorTimeStamp == other.lastErrorTimeStamp && healthStatus == other.healthStatus &&
           healthGaugeLevel == other.healthGaugeLevel && inWarranty == other.inWarranty &&
           warrantyExpDate == other.warrantyExpDate && nominalLife == other.nominalLife &&
           expirationDate == other.expirationDate && manufacturer == other.manufacturer &&
           manufacturingDate == other.manufacturingDate;
}

// --- SlotSnapshotPHImpl ---

SlotPHImpl::SlotSnapshotPHImpl::SlotSnapshotPHImpl(SlotPHImpl* slot)
    : printhead_(SnapshotHolderTexts{kPrintheadReferencesLeft, ""}, slot), slot_(slot) {}

IPrintheadsSystem::IPrintheadSlot* SlotPHImpl::SlotSnapshotPHImpl::getSlot() const {
    return slot_;
}

bool SlotPHImpl::SlotSnapshotPHImpl::getPresent() const {
    auto guard = slot_->holder_.lock();
    return present;
}

void SlotPHImpl::SlotSnapshotPHImpl::getPosition(double& x, double& y) const {
    // One guard covers both coordinates, so they come from the same reading. If the slot moves
    // from (10, 5) to (20, 7), a caller gets one pair or the other and not (10, 7), which two
    // separate getters could produce.
    auto guard = slot_->holder_.lock();
    x = positionX;
    y = positionY;
}

std::vector<std::string> SlotPHImpl::SlotSnapshotPHImpl::getColors() const {
    auto guard = slot_->holder_.lock();
    // Returns a copy of the whole list, so the caller can walk through it without a lock while the
    // next reading is being written.
    return colors;
}

PrintheadSlotStatusSet SlotPHImpl::SlotSnapshotPHImpl::getSlotStatus() const {
    auto guard = slot_->holder_.lock();
    return slotStatus;
}

std::vector<std::string> SlotPHImpl::SlotSnapshotPHImpl::getAgents() const {
    auto guard = slot_->holder_.lock();
    return agents;
}

IPrintheadsSystem::IPrintheadSnapshot* SlotPHImpl::SlotSnapshotPHImpl::getPrintheadSnapshot() {
    // The reference is counted by this slot snapshot's own holder, so it has to go back through
    // deletePrintheadSnapshot on the same slot snapshot.
    return printhead_.acquire();
}

void SlotPHImpl::SlotSnapshotPHImpl::deletePrintheadSnapshot(
    IPrintheadsSystem::IPrintheadSnapshot* snapshot) {
    printhead_.release(snapshot);
}

bool SlotPHImpl::SlotSnapshotPHImpl::operator==(const SlotSnapshotPHImpl& other) const {
    // The lists are compared element by element, so the same two colors in swapped order count as
    // a change. The positions have no tolerance either: a move from 1.0 to 1.0001 is a difference.
    return colors == other.colors && agents == other.agents && present == other.present &&
           positionX == other.positionX && positionY == other.positionY && slotStatus == other.slotStatus;
}

// --- SlotPHImpl ---

void SlotPHImpl::CPrintheadsSubscriberImpl::notifyOne(IPrintheadStatusSubscriber* subscriber,
                                                      IPrintheadsSystem::IPrintheadSlotSnapshot* snapshot) {
    // The reference is added before the call because the subscriber may already give it back
    // inside onStatusChange. Added afterwards, that release would use up a reference somebody else
    // holds. With three subscribers the count rises by three, one for each to return. The returned
    // pointer is ignored, as snapshot already points to the current one.
    slot_->getPrintheadSnapshot(1);
    subscriber->onStatusChange(snapshot);
}

SlotPHImpl::SlotPHImpl() : subscribers_(this), holder_(SnapshotHolderTexts{kSlotReferencesLeft, ""}, this) {}

uint32_t SlotPHImpl::getId() const {
    auto guard = holder_.lock();
    return id_;
}

IPrintheadsSystem::IPrintheadSlotSnapshot* SlotPHImpl::getSnapshot() {
    // Adds one reference, to be given back with deleteSnapshot. The object is the live one, so its
    // getters show later readings too.
    return getPrintheadSnapshot(1);
}

void SlotPHImpl::deleteSnapshot(IPrintheadsSystem::IPrintheadSlotSnapshot* snapshot) {
    // The interface returns nothing here, so the holder's answer is dropped and a caller can't
    // tell from this call whether the release was accepted.
    holder_.release(snapshot);
}

bool SlotPHImpl::subscribe(IPrintheadStatusSubscriber* subscriber) {
    // The subscription system wants a change unit for each subscriber, but this interface has no
    // parameter for one, so each subscription made here gets the same unit.
    return subscribers_.subscribe(subscriber, Distance(1, 9600u));
}

SlotPHImpl::IPrintheadStatusSubscriber* SlotPHImpl::unsubscribe(IPrintheadStatusSubscriber* subscriber) {
    return subscribers_.unsubscribe(subscriber);
}

// With 3 the caller owes three deleteSnapshot calls; with 0 it only borrows the pointer, as
// notifySubscribers does. The sign is tested before the cast, since -1 would turn into 4294967295.
SlotPHImpl::SlotSnapshotPHImpl* SlotPHImpl::getPrintheadSnapshot(int32_t references) {
    // A negative count would give back references the caller never took.
    return holder_.addReferences(references > 0 ? static_cast<uint32_t>(references) : 0u);
}

void SlotPHImpl::notifySubscribers() {
    if (subscribers_.subscriberCount() > 0) {
        // Zero references, because notifyOne adds one for each subscriber. A reference taken here
        // as well would have no one to give it back, and the count would grow by one with each
        // notification.
        subscribers_.notifyAll(getPrintheadSnapshot(0));
    }
}

bool SlotPHImpl::writeSnapshot(const SlotSnapshotPHImpl& fresh) {
    // Covers the comparison and the whole copy, so a getter on another thread waits until
    // presence, position and printhead values all belong to the same reading.
    auto guard = holder_.lock();
    SlotSnapshotPHImpl* current = holder_.current();
    PrintheadSnapshotImpl& head = current->printhead();
    const PrintheadSnapshotImpl& freshHead = fresh.printhead();
    if (freshHead == head && fresh == *current) {
        return false;
    }
    // Single fields are assigned because clients may hold this very object: its reference count,
    // its printhead holder and slot_ have to stay as they are.
    current->positionX = fresh.positionX;
    current->positionY = fresh.positionY;
    current->colors = fresh.colors;
    current->agents = fresh.agents;
    current->present = fresh.present;
    current->slotStatus = fresh.slotStatus;
    // After a reading without a printhead, getUuid and its neighbours still answer for the last
    // one written. A client therefore has to ask getPresent whether those values describe a
    // printhead that is in the slot now.
    if (fresh.present) {
        // An absent printhead leaves the last one's values in place.
        head.severity = freshHead.severity;
        head.uuid = freshHead.uuid;
        head.expiredInkUsed = freshHead.expiredInkUsed;
        head.nonZvInkUsed = freshHead.nonZvInkUsed;
        head.paperJams = freshHead.paperJams;
        head.lastErrorTimeStamp = freshHead.lastErrorTimeStamp;
        head.lastErrorCode = freshHead.lastErrorCode;
        head.maxRecoveryLevel = freshHead.maxRecoveryLevel;
        head.usageTime = freshHead.usageTime;
        head.installDate = freshHead.installDate;
        head.inkConsumption = freshHead.inkConsumption;
        head.orderNumber = freshHead.orderNumber;
        head.serialNumber = freshHead.serialNumber;
        head.partNumber = freshHead.partNumber;
        head.state = freshHead.state;
        head.detailedStatus = freshHead.detailedStatus;
        head.status = freshHead.status;
        head.userReportedStatus = freshHead.userReportedStatus;
        head.manufacturingDate = freshHead.manufacturingDate;
        head.manufacturer = freshHead.manufacturer;
        head.expirationDate = freshHead.expirationDate;
        head.nominalLife = freshHead.nominalLife;
        head.healthStatus = freshHead.healthStatus;
        head.healthGaugeLevel = freshHead.healthGaugeLevel;
        head.inWarranty = freshHead.inWarranty;
        head.warrantyExpDate = freshHead.warrantyExpDate;
    }
    return true;
}

void SlotPHImpl::setId(uint32_t id) {
    auto guard = holder_.lock();
    id_ = id;
}

// Asks the subscription system directly and takes no guard here, since the unit is not a field of
// the slot.
Distance SlotPHImpl::combinedChangeUnit() const {
    return subscribers_.combinedChangeUnit();
}

}  // namespace Tolvane
