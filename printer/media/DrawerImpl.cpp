/*
 * Keeps a drawer's fixed identity, its input devices and its current snapshot, and passes snapshot
 * and subscriber calls on to holder_ and subscribers_. The status lives in the snapshot but is
 * guarded by the holder's mutex, which lockData reaches through the drawer. Writing a status
 * informs nobody by itself; notifySubscribers is the separate step that does.
 */
#include "printer/media/DrawerImpl.h"

namespace Tolvane {

DrawerImpl::DrawerSnapshotImpl::DrawerSnapshotImpl(DrawerImpl* parent) : drawer_(parent) {}

// The returned guard keeps the mutex locked until the caller's scope ends; with a null drawer it
// owns no mutex.
std::unique_lock<std::recursive_mutex> DrawerImpl::DrawerSnapshotImpl::lockData() const {
    // A temporary without a drawer is used by one thread only.
    return drawer_ != nullptr ? drawer_->holder_.lock() : std::unique_lock<std::recursive_mutex>();
}

DrawerStatusSet DrawerImpl::DrawerSnapshotImpl::getStatus() {
    auto guard = lockData();
    return status_;
}

// Needs no lock: the pointer is set in the constructor and not changed afterwards.
IMediaSystemStatus::IDrawer* DrawerImpl::DrawerSnapshotImpl::getDrawer() {
    return drawer_;
}

void DrawerImpl::DrawerSnapshotImpl::setStatus(const OptionalBitset<7>& status) {
    auto guard = lockData();
    status_ = status;
}

// An unbalanced release of the current snapshot keeps it (the holder has no
// text of its own to log for a drawer).
DrawerImpl::DrawerImpl(uint32_t id, uint32_t position, const std::string& name)
    : id_(id),
      position_(position),
      name_(name),
      holder_(
          SnapshotHolderTexts{
              "Error: in the DrawerImpl system - when deleting drawerSnapshot, still references "
              "pointing to the object. Number of references: ",
              ""},
          this) {}

bool DrawerImpl::subscribe(IMediaSystemStatus::IStatusSubscriber* subscriber, const Distance& unit) {
    return subscribers_.subscribe(subscriber, unit);
}

IMediaSystemStatus::IStatusSubscriber* DrawerImpl::unsubscribe(
    IMediaSystemStatus::IStatusSubscriber* subscriber) {
    return subscribers_.unsubscribe(subscriber);
}

uint32_t DrawerImpl::getId() {
    return id_;
}

uint32_t DrawerImpl::getPosition() {
    return position_;
}

std::string DrawerImpl::getName() {
    return name_;
}

IMediaSystemStatus::IDrawerSnapshot* DrawerImpl::getSnapshot() {
    return holder_.acquire();
}

bool DrawerImpl::deleteSnapshot(IMediaSystemStatus::IDrawerSnapshot* snapshot) {
    return holder_.release(snapshot);
}

// The list is copied under the lock, so a caller can walk its copy while addInputDevice appends to
// the original.
std::vector<IMediaSystemStatus::IInputDevice*> DrawerImpl::getInputDevices() {
    auto guard = holder_.lock();
    return inputDevices_;
}

void DrawerImpl::notifySubscribers() {
    holder_.notify(subscribers_);
}

// Duplicates are not checked for: a device added twice is listed twice.
void DrawerImpl::addInputDevice(IMediaSystemStatus::IInputDevice* device) {
    auto guard = holder_.lock();
    inputDevices_.push_back(device);
}

DrawerImpl::DrawerSnapshotImpl* DrawerImpl::addSnapshotReferences(uint32_t n) {
    return holder_.addReferences(n);
}

}  // namespace Tolvane
