/*
 * Keeps the latest reading of one ink slot and its supply in two nested snapshots that are updated
 * in place. The slot's holder_ keeps the slot snapshot, which keeps the supply snapshot in a
 * holder of its own, and clients take and give back counted references to each. writeSnapshot
 * compares a fresh reading with the current one and copies it under the element mutex, which the
 * field getters also lock through slot_. notifySubscribers belongs after the write, or subscribers
 * would read the previous values. Subscriptions are left to subscriptions_, which is given
 * supplyLevel to read the level.
 */
#include "printer/ink/SlotImpl.h"

namespace Tolvane {

namespace {

const char* const kSlotReferencesLeft =
    "Error: in the InkSystemStatusImpl system - when deleting slotSnapshotImpl, still references pointing to "
    "the object. Number of references: ";
const char* const kSupplyReferencesLeft =
    "Error: in the InkSystemStatusImpl system - when deleting supplySnapshotImpl, still references pointing "
    "to "
    "the object. Number of references: ";

// The supply level of a snapshot, read through a supply reference of its own.
Volume supplyLevel(SlotImpl::SlotSnapshotImpl* snapshot) {
    // The reference taken here must be given back to the same slot snapshot, because that
    // snapshot's own holder counts it. The level is copied into a local first, so nothing is read
    // through supply after its release.
    IInkSystemStatus::ISupplySnapshot* supply = snapshot->getInkSupplySnapshot();
    Volume level = supply->getLevel();
    snapshot->deleteInkSupplySnapshot(supply);
    return level;
}

}  // namespace

// --- SupplySnapshotImpl ---

SlotImpl::SupplySnapshotImpl::SupplySnapshotImpl(SlotImpl* slot) : slot_(slot) {}

OptionalEnum<InkCartridgeUserReportedStatus> SlotImpl::SupplySnapshotImpl::getUserStatus() const {
    // The guard comes from the slot, not from the snapshot, so a snapshot needs its slot alive for
    // as long as its getters are called. That also holds for a fresh reading that no other thread
    // can see yet.
    auto guard = slot_->holder_.lock();
    return userStatus;
}

OptionalEnum<ISeverityUserReportedStatus::SeverityUserReportedStatus>
SlotImpl::SupplySnapshotImpl::getSeverity() const {
    auto guard = slot_->holder_.lock();
    return severity;
}

std::string SlotImpl::SupplySnapshotImpl::getStatusCode() const {
    auto guard = slot_->holder_.lock();
    // The returned string is copied before guard is destroyed, so writeSnapshot can't change the
    // text halfway through the copy. Returning a reference instead would let the caller read it
    // after the lock is gone.
    return statusCode;
}

IInkSystemStatus::ISlot* SlotImpl::SupplySnapshotImpl::getSlot() const {
    // Needs no lock: slot_ is set in the constructor and writeSnapshot leaves it alone.
    return slot_;
}

std::string SlotImpl::SupplySnapshotImpl::getBrand() const {
    auto guard = slot_->holder_.lock();
    return brand;
}

std::string SlotImpl::SupplySnapshotImpl::getOrder() const {
    auto guard = slot_->holder_.lock();
    return order;
}

std::string SlotImpl::SupplySnapshotImpl::getPart() const {
    auto guard = slot_->holder_.lock();
    return part;
}

std::string SlotImpl::SupplySnapshotImpl::getSerial() const {
    auto guard = slot_->holder_.lock();
    return serial;
}

Volume SlotImpl::SupplySnapshotImpl::getCapacity() const {
    auto guard = slot_->holder_.lock();
    return capacity;
}

Volume SlotImpl::SupplySnapshotImpl::getLevel() const {
    auto guard = slot_->holder_.lock();
    return level;
}

double SlotImpl::SupplySnapshotImpl::getPercentLevel() const {
    auto guard = slot_->holder_.lock();
    return percentLevel;
}

uint32_t SlotImpl::SupplySnapshotImpl::getManufactured() const {
    auto guard = slot_->holder_.lock();
    return manufactured;
}

uint32_t SlotImpl::SupplySnapshotImpl::getExpiration() const {
    auto guard = slot_->holder_.lock();
    return expiration;
}

uint32_t SlotImpl::SupplySnapshotImpl::getInstall() const {
    auto guard = slot_->holder_.lock();
    return install;
}

bool SlotImpl::SupplySnapshotImpl::getInWarranty() const {
    auto guard = slot_->holder_.lock();
    return inWarranty;
}

OptionalEnum<IInkSystemTypes::SupplyType> SlotImpl::SupplySnapshotImpl::getSupplyType() const {
    auto guard = slot_->holder_.lock();
    return supplyType;
}

bool SlotImpl::SupplySnapshotImpl::operator==(const SupplySnapshotImpl& other) const {
    // Takes no lock itself and reads both sides directly. The level in percent is compared without
    // a tolerance, so 49.9 against 50.0 is already a difference, and a NaN would differ even from
    // itself.
    return order == other.order && brand == other.brand && part == other.part && serial == other.serial &&
           capacity == other.capacity && level == other.level && percentLevel == other.percentLevel &&
           manufactured == other.manufactured && expiration == other.expiration && install == other.install &&
           inWarranty == other.inWarranty && slot_ == other.slot_ && userStatus == other.userStatus &&
           supplyType == other.supplyType;
}

// --- SlotSnapshotImpl ---

SlotImpl::SlotSnapshotImpl::SlotSnapshotImpl(SlotImpl* slot)
    : supply_(SnapshotHolderTexts{kSupplyReferencesLeft, ""}, slot), slot_(slot) {}

bool SlotImpl::SlotSnapshotImpl::getPresent() const {
    auto guard = slot_->holder_.lock();
    return present;
}

bool SlotImpl::SlotSnapshotImpl::getVisible() const {
    auto guard = slot_->holder_.lock();
    return visible;
}

IInkSystemStatus::ISlot* SlotImpl::SlotSnapshotImpl::getSlot() const {
    return slot_;
}

IInkSystemStatus::ISupplySnapshot* SlotImpl::SlotSnapshotImpl::getInkSupplySnapshot() {
    // Counted by supply_ and not by holder_, so a reference to the supply doesn't stand in for one
    // to the slot snapshot. Each is given back on its own: the supply here through
    // deleteInkSupplySnapshot, the slot snapshot through SlotImpl::deleteSnapshot.
    return supply_.acquire();
}

bool SlotImpl::SlotSnapshotImpl::deleteInkSupplySnapshot(IInkSystemStatus::ISupplySnapshot* snapshot) {
    return supply_.release(snapshot);
}

Volume SlotImpl::SlotSnapshotImpl::getCumulativeInk() const {
    auto guard = slot_->holder_.lock();
    return cumulativeInk;
}

Volume SlotImpl::SlotSnapshotImpl::getCumulativeZVInk() const {
    auto guard = slot_->holder_.lock();
    return cumulativeZVInk;
}

int32_t SlotImpl::SlotSnapshotImpl::getNumberOfInsertions() const {
    auto guard = slot_->holder_.lock();
    return numberOfInsertions;
}

OptionalEnum<IInkSystemTypes::SupplyType> SlotImpl::SlotSnapshotImpl::getSlotSupplyType() const {
    auto guard = slot_->holder_.lock();
    return slotSupplyType;
}

bool SlotImpl::SlotSnapshotImpl::operator==(const SlotSnapshotImpl& other) const {
    // The supply is left out, so a caller that wants to know whether the whole reading changed has
    // to compare the supplies as well, as writeSnapshot does.
    return cumulativeInk == other.cumulativeInk && cumulativeZVInk == other.cumulativeZVInk &&
           numberOfInsertions == other.numberOfInsertions && slot_ == other.slot_ &&
           present == other.present && slotSupplyType == other.slotSupplyType && visible == other.visible;
}

// --- SlotImpl ---

SlotImpl::SlotImpl()
    : subscriptions_(holder_, &supplyLevel), holder_(SnapshotHolderTexts{kSlotReferencesLeft, ""}, this) {}

std::string SlotImpl::getColor() const {
    auto guard = holder_.lock();
    return color_;
}

uint32_t SlotImpl::getId() const {
    auto guard = holder_.lock();
    return id_;
}

std::string SlotImpl::getAgent() const {
    auto guard = holder_.lock();
    return agent_;
}

uint32_t SlotImpl::getSlotTubeId() const {
    auto guard = holder_.lock();
    return tubeId_;
}

uint32_t SlotImpl::getSlotGroupId() const {
    auto guard = holder_.lock();
    return groupId_;
}

// Adds one reference, to be matched by one deleteSnapshot. The caller gets the live object and not
// a frozen copy: after a later writeSnapshot the same pointer shows the new values, and two getter
// calls may answer from two different readings.
IInkSystemStatus::ISlotSnapshot* SlotImpl::getSnapshot() {
    return getSlotSnapshot(1);
}

bool SlotImpl::deleteSnapshot(IInkSystemStatus::ISlotSnapshot* snapshot) {
    return holder_.release(snapshot);
}

bool SlotImpl::subscribeLevel(ILevelSubscriber* subscriber, const Volume& unit) {
    return subscriptions_.subscribeLevel(subscriber, unit);
}

bool SlotImpl::subscribe(IStatusSubscriber* subscriber, const Distance& unit) {
    return subscriptions_.subscribe(subscriber, unit);
}

SlotImpl::ILevelSubscriber* SlotImpl::unsubscribeLevel(ILevelSubscriber* subscriber) {
    return subscriptions_.unsubscribeLevel(subscriber);
}

SlotImpl::IStatusSubscriber* SlotImpl::unsubscribe(IStatusSubscriber* subscriber) {
    return subscriptions_.unsubscribe(subscriber);
}

// With 2 the caller owes two deleteSnapshot calls; with 0 it gets the bare pointer and owes none.
// The sign is tested before the cast, since -1 cast directly to uint32_t would become 4294967295
// references.
SlotImpl::SlotSnapshotImpl* SlotImpl::getSlotSnapshot(int32_t references) {
    // A negative count would give back references the caller never took.
    return holder_.addReferences(references > 0 ? static_cast<uint32_t>(references) : 0u);
}

void SlotImpl::notifySubscribers() {
    subscriptions_.notifySubscribers();
}

bool SlotImpl::writeSnapshot(const SlotSnapshotImpl& fresh) {
    // Held from the comparison to the last copy, so a getter on another thread sees a field either
    // before or after the write, and a second writer can't mix its reading into this one.
    auto guard = holder_.lock();
    SlotSnapshotImpl* current = holder_.current();
    SupplySnapshotImpl& supply = current->supply();
    const SupplySnapshotImpl& freshSupply = fresh.supply();
    // Both comparisons are needed. If ink is used while the slot's own fields stay the same, only
    // the supply comparison notices it. Both also compare slot_, so a reading built for another
    // slot would count as different every time.
    if (fresh == *current && freshSupply == supply) {
        return false;
    }
    // Copied field by field because the object stays in place while clients hold it. Its reference
    // count, its supply holder and slot_ belong to the current snapshot and must not be taken from
    // the fresh one.
    current->cumulativeInk = fresh.cumulativeInk;
    current->cumulativeZVInk = fresh.cumulativeZVInk;
    current->numberOfInsertions = fresh.numberOfInsertions;
    current->present = fresh.present;
    current->slotSupplyType = fresh.slotSupplyType;
    current->visible = fresh.visible;
    // Every field, the status code and the severity included.
    supply.userStatus = freshSupply.userStatus;
    supply.order = freshSupply.order;
    supply.brand = freshSupply.brand;
    supply.part = freshSupply.part;
    supply.serial = freshSupply.serial;
    supply.capacity = freshSupply.capacity;
    supply.level = freshSupply.level;
    supply.percentLevel = freshSupply.percentLevel;
    supply.manufactured = freshSupply.manufactured;
    supply.expiration = freshSupply.expiration;
    supply.install = freshSupply.install;
    supply.inWarranty = freshSupply.inWarranty;
    supply.statusCode = freshSupply.statusCode;
    supply.severity = freshSupply.severity;
    supply.supplyType = freshSupply.supplyType;
    return true;
}

// Each setter locks for its own field only. A reader that runs between setId and setColor would
// see the new id with the old color, which is why the back-end sets these fields before it
// registers the slot.
void SlotImpl::setId(uint32_t id) {
    auto guard = holder_.lock();
    id_ = id;
}

void SlotImpl::setColor(const std::string& color) {
    auto guard = holder_.lock();
    color_ = color;
}

void SlotImpl::setAgent(const std::string& agent) {
    auto guard = holder_.lock();
    agent_ = agent;
}

void SlotImpl::setSlotTubeId(uint32_t tubeId) {
    auto guard = holder_.lock();
    tubeId_ = tubeId;
}

void SlotImpl::setSlotGroupId(uint32_t groupId) {
    auto guard = holder_.lock();
    groupId_ = groupId;
}

// Stored apart from the text in color_: neither setter updates the other field, so a caller that
// changes the color has to set both.
void SlotImpl::setColorValue(const OptionalEnum<ITolvane::Color>& color) {
    auto guard = holder_.lock();
    colorValue_ = color;
}

OptionalEnum<ITolvane::Color> SlotImpl::getColorValue() const {
    auto guard = holder_.lock();
    return colorValue_;
}

// Unlike the getters above, this takes no guard here, because the level baseline is kept in
// subscriptions_ and not in a field of the slot.
Volume SlotImpl::getLastNotifiedLevel() const {
    return subscriptions_.getLastNotifiedLevel();
}

void SlotImpl::setLastNotifiedLevel(const Volume& level) {
    subscriptions_.setLastNotifiedLevel(level);
}

}  // namespace Tolvane
