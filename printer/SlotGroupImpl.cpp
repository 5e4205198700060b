/*
 * Keeps the current ink snapshot of one slot group, lends it out by reference count and tells
 * subscribers about it. writeSnapshot copies fresh values into the current snapshot and reports
 * whether anything differed; notifySubscribers then serves the status list and, with the ink used
 * since the last notified level, the level list. The snapshots' value getters and the group's own
 * attributes share one lock, that of holder_. A snapshot or supply snapshot that was taken with a
 * reference has to be given back through the matching delete method.
 */
#include "printer/SlotGroupImpl.h"

#include "printer/InkLevelChange.h"

namespace Tolvane {

namespace {

const char* const kGroupReferencesLeft =
    "Error: in the InkSystemStatusImpl system - when deleting slotGroupSnapshotImpl, still references "
    "pointing "
    "to the object. Number of references: ";
const char* const kSupplyGroupReferencesLeft =
    "Error: in the InkSystemStatusImpl system - when deleting supplyGroupSnapshotImpl, still references "
    "pointing to the object. Number of references: ";

}  // namespace

// --- SupplyGroupSnapshotImpl ---

SlotGroupImpl::SupplyGroupSnapshotImpl::SupplyGroupSnapshotImpl(SlotGroupImpl* group) : group_(group) {}

// Needs no lock: group_ is set by the constructor and writeSnapshot does not copy it.
IInkSystemStatus::ISlotGroup* SlotGroupImpl::SupplyGroupSnapshotImpl::getSlotGroup() const {
    return group_;
}

// The value is copied out under the group's lock, so writeSnapshot cannot change it halfway
// through. Each getter locks for itself: two calls in a row may return values from different
// updates.
Volume SlotGroupImpl::SupplyGroupSnapshotImpl::getCapacity() const {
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

// Takes no lock; writeSnapshot calls it with the holder's guard held. The percentage is compared
// without tolerance, so the smallest difference counts as a change.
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

// Pair each call with deleteSupplyGroupSnapshot on the same pointer, as currentLevel does.
IInkSystemStatus::ISupplyGroupSnapshot* SlotGroupImpl::SlotGroupSnapshotImpl::getSupplyGroupSnapshot() {
    return supplyGroup_.acquire();
}

bool SlotGroupImpl::SlotGroupSnapshotImpl::deleteSupplyGroupSnapshot(
    IInkSystemStatus::ISupplyGroupSnapshot* snapshot) {
    return supplyGroup_.release(snapshot);
}

// --- subscriber lists ---

void SlotGroupImpl::CInkSystemStatusSubscriberImpl::notifyOne(
    IStatusSubscriber* subscriber, IInkSystemStatus::ISlotGroupSnapshot* snapshot) {
    // One reference for each subscriber told. It is not given back here but left to the receiver,
    // who does so through deleteSnapshot.
    group_->getSlotGroupSnapshot(1);
    subscriber->onStatusChange(snapshot);
}

void SlotGroupImpl::CInkSystemLevelSubscriberImpl::notifyOne(ILevelSubscriber* subscriber,
                                                             IInkSystemStatus::ISlotGroupSnapshot* snapshot) {
    group_->getSlotGroupSnapshot(1);
    subscriber->onLevelChange(snapshot);
    // Once a subscriber has been told, the current level becomes the base for the next count of
    // used ink. The base is one for the whole group, not one per subscriber. getLevel takes the
    // holder's lock itself, so the level is read before the guard below.
    Volume level = group_->currentLevel();
    auto guard = group_->holder_.lock();
    group_->lastNotifiedLevel_ = level;
}

// --- SlotGroupImpl ---

SlotGroupImpl::SlotGroupImpl()
    : statusSubscribers_(this),
      levelSubscribers_(this),
      holder_(SnapshotHolderTexts{kGroupReferencesLeft, ""}, this) {}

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

// The list is a copy, so a caller can walk it without the lock while appendSlot extends the
// original. The slots it points to are shared.
std::vector<IInkSystemStatus::ISlot*> SlotGroupImpl::getSlots() const {
    auto guard = holder_.lock();
    return slots_;
}

// The caller owns one reference afterwards and returns it with deleteSnapshot.
IInkSystemStatus::ISlotGroupSnapshot* SlotGroupImpl::getSnapshot() {
    return getSlotGroupSnapshot(1);
}

bool SlotGroupImpl::deleteSnapshot(IInkSystemStatus::ISlotGroupSnapshot* snapshot) {
    return holder_.release(snapshot);
}

bool SlotGroupImpl::subscribeLevel(ILevelSubscriber* subscriber, const Volume& unit) {
    return levelSubscribers_.subscribe(subscriber, unit);
}

bool SlotGroupImpl::subscribe(IStatusSubscriber* subscriber, const Distance& unit) {
    return statusSubscribers_.subscribe(subscriber, unit);
}

SlotGroupImpl::ILevelSubscriber* SlotGroupImpl::unsubscribeLevel(ILevelSubscriber* subscriber) {
    return levelSubscribers_.unsubscribe(subscriber);
}

SlotGroupImpl::IStatusSubscriber* SlotGroupImpl::unsubscribe(IStatusSubscriber* subscriber) {
    return statusSubscribers_.unsubscribe(subscriber);
}

// Adds that many references and returns the snapshot. With 0 it is only looked at, as in
// currentLevel and notifySubscribers, and there is nothing to give back.
SlotGroupImpl::SlotGroupSnapshotImpl* SlotGroupImpl::getSlotGroupSnapshot(int32_t references) {
    // A negative count would give back references the caller never took.
    return holder_.addReferences(references > 0 ? static_cast<uint32_t>(references) : 0u);
}

// Reads the level through a counted supply snapshot, so the reference taken here must be returned
// before leaving. The level is a copy by then and outlives it.
Volume SlotGroupImpl::currentLevel() {
    SlotGroupSnapshotImpl* snapshot = getSlotGroupSnapshot(0);
    IInkSystemStatus::ISupplyGroupSnapshot* supply = snapshot->getSupplyGroupSnapshot();
    Volume level = supply->getLevel();
    snapshot->deleteSupplyGroupSnapshot(supply);
    return level;
}

// Does not check whether anything changed; the result of writeSnapshot tells that. Without
// subscribers of a kind, that kind's work is skipped, and the level base stays untouched while
// nobody listens for levels.
void SlotGroupImpl::notifySubscribers() {
    if (statusSubscribers_.subscriberCount() > 0) {
        statusSubscribers_.notifyAll(getSlotGroupSnapshot(0));
    }
    if (levelSubscribers_.subscriberCount() == 0) {
        return;
    }
    SlotGroupSnapshotImpl* snapshot = getSlotGroupSnapshot(0);
    Volume level = currentLevel();
    Volume last;
    {
        // The guard ends with this block, before notifyAll, because notifyOne takes the same lock
        // and then runs a subscriber's code. With levels 100 and then 90, the first call stores
        // 100 and tells no level subscriber; the second passes 100 and 90 to inkUsedSince.
        auto guard = holder_.lock();
        if (!levelBaselineSet_) {
            // Until now nobody asked for levels: the current level is where
            // counting the used ink starts.
            lastNotifiedLevel_ = level;
            levelBaselineSet_ = true;
            return;
        }
        last = lastNotifiedLevel_;
    }
    levelSubscribers_.notifyAll(snapshot, inkUsedSince(last, level));
}

// One guard covers comparison and copy, so a getter sees no mix within a value. The current object
// is overwritten in place, which keeps pointers already lent out valid and lets them show the new
// values. No other thread may change fresh during the call.
bool SlotGroupImpl::writeSnapshot(const SlotGroupSnapshotImpl& fresh) {
    auto guard = holder_.lock();
    SlotGroupSnapshotImpl* current = holder_.current();
    SupplyGroupSnapshotImpl& supply = current->supplyGroup();
    const SupplyGroupSnapshotImpl& freshSupply = fresh.supplyGroup();
    if (current->cumulativeInk == fresh.cumulativeInk && current->cumulativeZVInk == fresh.cumulativeZVInk &&
        current->group_ == fresh.group_ && freshSupply == supply) {
        return false;
    }
    current->cumulativeInk = fresh.cumulativeInk;
    current->cumulativeZVInk = fresh.cumulativeZVInk;
    supply.capacity = freshSupply.capacity;
    supply.level = freshSupply.level;
    supply.percentLevel = freshSupply.percentLevel;
    supply.userStatus = freshSupply.userStatus;
    supply.severity = freshSupply.severity;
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

// Stored apart from the text given to setColor; setting one leaves the other as it is.
void SlotGroupImpl::setColorValue(const OptionalEnum<ITolvane::Color>& color) {
    auto guard = holder_.lock();
    colorValue_ = color;
}

OptionalEnum<ITolvane::Color> SlotGroupImpl::getColorValue() const {
    auto guard = holder_.lock();
    return colorValue_;
}

// Appends without looking for duplicates or null; getSlots keeps this order.
void SlotGroupImpl::appendSlot(IInkSystemStatus::ISlot* slot) {
    auto guard = holder_.lock();
    slots_.push_back(slot);
}

Volume SlotGroupImpl::getLastNotifiedLevel() const {
    auto guard = holder_.lock();
    return lastNotifiedLevel_;
}

// Also marks the base as set, so the next notifySubscribers counts from this level instead of
// adopting the current one.
void SlotGroupImpl::setLastNotifiedLevel(const Volume& level) {
    auto guard = holder_.lock();
    lastNotifiedLevel_ = level;
    levelBaselineSet_ = true;
}

}  // namespace Tolvane
