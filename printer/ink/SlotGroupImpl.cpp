/*
 * Keeps one current snapshot per slot group and shares it between the updater thread and clients.
 * writeSnapshot compares a fresh reading with it and copies changes in place; notifySubscribers
 * then hands the same object to the subscribers. Clients take references with getSnapshot and give
 * them back with deleteSnapshot, and the supply-group snapshot nested inside is counted the same
 * way by its own holder. Field access in the element and in both snapshots goes through the
 * group's holder mutex.
 */
#include "printer/ink/SlotGroupImpl.h"

namespace Tolvane {

namespace {

const char* const kGroupReferencesLeft =
    "Error: in the InkSystemStatusImpl system - when deleting slotGroupSnapshotImpl, still references "
    "pointing "
    "to the object. Number of references: ";
const char* const kSupplyGroupReferencesLeft =
    "Error: in the InkSystemStatusImpl system - when deleting supplyGroupSnapshotImpl, still references "
    "pointing to the object. Number of references: ";

// The supply level of a snapshot, read through a supply reference of its own.
Volume supplyLevel(SlotGroupImpl::SlotGroupSnapshotImpl* snapshot) {
    // The reference keeps the supply snapshot held while its level is read. The level is a copy,
    // so it outlives the give-back below.
    IInkSystemStatus::ISupplyGroupSnapshot* supply = snapshot->getSupplyGroupSnapshot();
    Volume level = supply->getLevel();
    snapshot->deleteSupplyGroupSnapshot(supply);
    return level;
}

}  // namespace

// --- SupplyGroupSnapshotImpl ---

SlotGroupImpl::SupplyGroupSnapshotImpl::SupplyGroupSnapshotImpl(SlotGroupImpl* group) : group_(group) {}

IInkSystemStatus::ISlotGroup* SlotGroupImpl::SupplyGroupSnapshotImpl::getSlotGroup() const {
    // No lock is needed: the pointer is set in the constructor and not changed afterwards, not
    // even by writeSnapshot.
    return group_;
}

Volume SlotGroupImpl::SupplyGroupSnapshotImpl::getCapacity() const {
    // The lock is the group's, the one writeSnapshot holds, so both parts of the volume come from
    // the same reading. Each getter locks for its own copy only; two calls may straddle a write.
    auto guard = group_->holder_.lock();
    return capacity;
}

Volume SlotGroupImpl::SupplyGroupSnapshotImpl::getLevel() const {
    auto guard = group_->holder_.lock();
    return level;
}

double SlotGroupImpl::SupplyGroupSnapshotImpl::getPercentLevel() const {
    auto guard = group_->holder_.lock();
    return percentLevel;
}

OptionalEnum<InkGroupUserReportedStatus> SlotGroupImpl::SupplyGroupSnapshotImpl::getUserStatus() const {
    auto guard = group_->holder_.lock();
    return userStatus;
}

OptionalEnum<ISeverityUserReportedStatus::SeverityUserReportedStatus>
SlotGroupImpl::SupplyGroupSnapshotImpl::getSeverity() const {
    auto guard = group_->holder_.lock();
    return severity;
}

// Takes no lock itself; writeSnapshot calls it with the data lock held. Percent levels are
// compared without tolerance, so the smallest difference counts as a change.
bool SlotGroupImpl::SupplyGroupSnapshotImpl::operator==(const SupplyGroupSnapshotImpl& other) const {
    return capacity == other.capacity && level == other.level && percentLevel == other.percentLevel &&
           userStatus == other.userStatus && group_ == other.group_ && severity == other.severity;
}

// --- SlotGroupSnapshotImpl ---

SlotGroupImpl::SlotGroupSnapshotImpl::SlotGroupSnapshotImpl(SlotGroupImpl* group)
    : supplyGroup_(SnapshotHolderTexts{kSupplyGroupReferencesLeft, ""}, group), group_(group) {}

IInkSystemStatus::ISlotGroup* SlotGroupImpl::SlotGroupSnapshotImpl::getSlotGroup() const {
    return group_;
}

Volume SlotGroupImpl::SlotGroupSnapshotImpl::getCumulativeInk() const {
    auto guard = group_->holder_.lock();
    return cumulativeInk;
}

Volume SlotGroupImpl::SlotGroupSnapshotImpl::getCumulativeZVInk() const {
    auto guard = group_->holder_.lock();
    return cumulativeZVInk;
}

IInkSystemStatus::ISupplyGroupSnapshot* SlotGroupImpl::SlotGroupSnapshotImpl::getSupplyGroupSnapshot() {
    // Adds a reference that the caller gives back through deleteSupplyGroupSnapshot on this same
    // snapshot.
    return supplyGroup_.acquire();
}

bool SlotGroupImpl::SlotGroupSnapshotImpl::deleteSupplyGroupSnapshot(
    IInkSystemStatus::ISupplyGroupSnapshot* snapshot) {
    return supplyGroup_.release(snapshot);
}

// --- SlotGroupImpl ---

SlotGroupImpl::SlotGroupImpl()
    : subscriptions_(holder_, &supplyLevel), holder_(SnapshotHolderTexts{kGroupReferencesLeft, ""}, this) {}

std::string SlotGroupImpl::getColor() const {
    auto guard = holder_.lock();
    return color_;
}

uint32_t SlotGroupImpl::getId() const {
    auto guard = holder_.lock();
    return id_;
}

std::string SlotGroupImpl::getAgent() const {
    auto guard = holder_.lock();
    return agent_;
}

// Returns a copy of the list, so a caller can walk it without the lock while appendSlot extends
// the original. The slots themselves are shared.
std::vector<IInkSystemStatus::ISlot*> SlotGroupImpl::getSlots() const {
    auto guard = holder_.lock();
    return slots_;
}

IInkSystemStatus::ISlotGroupSnapshot* SlotGroupImpl::getSnapshot() {
    // Exactly one reference per call, to be matched by one deleteSnapshot.
    return getSlotGroupSnapshot(1);
}

bool SlotGroupImpl::deleteSnapshot(IInkSystemStatus::ISlotGroupSnapshot* snapshot) {
    return holder_.release(snapshot);
}

bool SlotGroupImpl::subscribeLevel(ILevelSubscriber* subscriber, const Volume& unit) {
    return subscriptions_.subscribeLevel(subscriber, unit);
}

bool SlotGroupImpl::subscribe(IStatusSubscriber* subscriber, const Distance& unit) {
    return subscriptions_.subscribe(subscriber, unit);
}

SlotGroupImpl::ILevelSubscriber* SlotGroupImpl::unsubscribeLevel(ILevelSubscriber* subscriber) {
    return subscriptions_.unsubscribeLevel(subscriber);
}

SlotGroupImpl::IStatusSubscriber* SlotGroupImpl::unsubscribe(IStatusSubscriber* subscriber) {
    return subscriptions_.unsubscribe(subscriber);
}

// A count of 2 adds two references; 0 or -2 adds none and just returns the pointer, which the
// caller then must not give back.
SlotGroupImpl::SlotGroupSnapshotImpl* SlotGroupImpl::getSlotGroupSnapshot(int32_t references) {
    // A negative count would give back references the caller never took.
    return holder_.addReferences(references > 0 ? static_cast<uint32_t>(references) : 0u);
}

void SlotGroupImpl::notifySubscribers() {
    subscriptions_.notifySubscribers();
}

// One lock spans comparison and copying, so a client's getter sees a value from before or after
// the write, not a half-copied one. The fresh reading must have been built for this group: the
// group pointer is compared but not copied.
bool SlotGroupImpl::writeSnapshot(const SlotGroupSnapshotImpl& fresh) {
    auto guard = holder_.lock();
    SlotGroupSnapshotImpl* current = holder_.current();
    SupplyGroupSnapshotImpl& supply = current->supplyGroup();
    const SupplyGroupSnapshotImpl& freshSupply = fresh.supplyGroup();
    if (current->cumulativeInk == fresh.cumulativeInk && current->cumulativeZVInk == fresh.cumulativeZVInk &&
        current->group_ == fresh.group_ && freshSupply == supply) {
        return false;
    }
    // Values are copied into the existing object rather than swapping it, so snapshots clients
    // already hold stay valid and show the new reading.
    current->cumulativeInk = fresh.cumulativeInk;
    current->cumulativeZVInk = fresh.cumulativeZVInk;
    supply.capacity = freshSupply.capacity;
    supply.level = freshSupply.level;
    supply.percentLevel = freshSupply.percentLevel;
    supply.userStatus = freshSupply.userStatus;
    supply.severity = freshSupply.severity;
    // The last notified level is left alone, so small amounts add up: with a unit of 5 ml and 100
    // ml last notified, a level of 97 is not reported, a later 94 is.
    return true;
}

void SlotGroupImpl::setId(uint32_t id) {
    auto guard = holder_.lock();
    id_ = id;
}

void SlotGroupImpl::setColor(const std::string& color) {
    auto guard = holder_.lock();
    color_ = color;
}

void SlotGroupImpl::setAgent(const std::string& agent) {
    auto guard = holder_.lock();
    agent_ = agent;
}

void SlotGroupImpl::setColorValue(const OptionalEnum<ITolvane::Color>& color) {
    auto guard = holder_.lock();
    colorValue_ = color;
}

// Returns yellow, the member's initial value, until setColorValue has been called.
OptionalEnum<ITolvane::Color> SlotGroupImpl::getColorValue() const {
    auto guard = holder_.lock();
    return colorValue_;
}

// Stores the pointer as given, without checking for null or duplicates. The group does not own the
// slot, which must outlive its use through getSlots.
void SlotGroupImpl::appendSlot(IInkSystemStatus::ISlot* slot) {
    auto guard = holder_.lock();
    slots_.push_back(slot);
}

Volume SlotGroupImpl::getLastNotifiedLevel() const {
    return subscriptions_.getLastNotifiedLevel();
}

// Called before the first notification, this makes that attempt compare against the given level
// instead of merely recording the current one.
void SlotGroupImpl::setLastNotifiedLevel(const Volume& level) {
    subscriptions_.setLastNotifiedLevel(level);
}

}  // namespace Tolvane
