/*
 * Holds an input device's fixed identity, its paper margins and limits, and one shared snapshot
 * that clients borrow by reference count. A writer fills the current snapshot through its setters
 * and then calls notifySubscribers, because the setters tell nobody. The loaded medium has a
 * second count of its own: clients borrow it with getMediaSupplySnapshot and return it with
 * deleteMediaSupplySnapshot on the same snapshot. The writer gets it from
 * getMediaSupplySnapshotForUpdate, which puts a fresh one in place if a client still holds the
 * old.
 */
#include "printer/media/InputDeviceImpl.h"

#include <algorithm>
#include <utility>

#include "printer/core/CoreLog.h"

namespace Tolvane {

namespace {
const char* const kSnapshotReferencesLeft =
    "Error: in the InputDeviceImpl system - when deleting inputDeviceSnapshot, still references pointing to "
    "the "
    "object. Number of references: ";
const char* const kMediaSupplyReferencesLeft =
    "Error: in the InputDeviceImpl system - when deleting mediaSupplySnapshot, still references pointing to "
    "the "
    "object. Number of references: ";
}  // namespace

// ---- MediaSupplySnapshotImpl

InputDeviceImpl::MediaSupplySnapshotImpl::MediaSupplySnapshotImpl(std::recursive_mutex& dataMutex)
    : mutex_(dataMutex) {}

// Returns a copy, so the text outlives a later setMedium. Each getter locks on its own, so two
// calls in a row may return values from before and after a write.
std::string InputDeviceImpl::MediaSupplySnapshotImpl::getMedium() {
    std::lock_guard<std::recursive_mutex> guard(mutex_);
    return medium_;
}

Length InputDeviceImpl::MediaSupplySnapshotImpl::getThickness() {
    std::lock_guard<std::recursive_mutex> guard(mutex_);
    return thickness_;
}

Length InputDeviceImpl::MediaSupplySnapshotImpl::getWidth() {
    std::lock_guard<std::recursive_mutex> guard(mutex_);
    return width_;
}

Length InputDeviceImpl::MediaSupplySnapshotImpl::getLength() {
    std::lock_guard<std::recursive_mutex> guard(mutex_);
    return length_;
}

int32_t InputDeviceImpl::MediaSupplySnapshotImpl::getPages() {
    std::lock_guard<std::recursive_mutex> guard(mutex_);
    return pages_;
}

void InputDeviceImpl::MediaSupplySnapshotImpl::setMedium(const std::string& medium) {
    std::lock_guard<std::recursive_mutex> guard(mutex_);
    if (&medium != &medium_) {
        medium_ = medium;
    }
}

void InputDeviceImpl::MediaSupplySnapshotImpl::setWidth(const Length& width) {
    std::lock_guard<std::recursive_mutex> guard(mutex_);
    width_ = width;
}

void InputDeviceImpl::MediaSupplySnapshotImpl::setLength(const Length& length) {
    std::lock_guard<std::recursive_mutex> guard(mutex_);
    length_ = length;
}

void InputDeviceImpl::MediaSupplySnapshotImpl::setThickness(const Length& thickness) {
    std::lock_guard<std::recursive_mutex> guard(mutex_);
    thickness_ = thickness;
}

void InputDeviceImpl::MediaSupplySnapshotImpl::setPages(int32_t pages) {
    std::lock_guard<std::recursive_mutex> guard(mutex_);
    pages_ = pages;
}

// ---- InputDeviceSnapshotImpl

InputDeviceImpl::InputDeviceSnapshotImpl::InputDeviceSnapshotImpl(InputDeviceImpl* parent)
    : inputDevice_(parent), mediaSupplySnapshot_(new MediaSupplySnapshotImpl(mutex_)) {}

// Gives up this snapshot's own reference and reports those still held by clients: with one client
// left the count goes from 2 to 1, and 1 is logged. A supply replaced earlier is not deleted here,
// and it still refers to this object's mutex, so its holders must return it before this runs.
InputDeviceImpl::InputDeviceSnapshotImpl::~InputDeviceSnapshotImpl() {
    uint32_t left;
    {
        std::lock_guard<std::recursive_mutex> guard(mutex_);
        left = mediaSupplySnapshot_->removeReference();
    }
    if (left > 0) {
        reportAssertion(__FILE__, __LINE__, kMediaSupplyReferencesLeft + std::to_string(left));
    }
    // Destroyed whatever is left: a supply lives no longer than its device.
    delete mediaSupplySnapshot_;
}

// Locks the device's element mutex, not the snapshot's own mutex_. With a null parent the returned
// lock owns no mutex, and the guard in the caller does nothing.
std::unique_lock<std::recursive_mutex> InputDeviceImpl::InputDeviceSnapshotImpl::lockData() const {
    // A temporary without a device is used by one thread only.
    return inputDevice_ != nullptr ? inputDevice_->holder_.lock() : std::unique_lock<std::recursive_mutex>();
}

OptionalEnum<InputDeviceUserReportedStatus> InputDeviceImpl::InputDeviceSnapshotImpl::getReportedStatus() {
    auto guard = lockData();
    return reportedStatus_;
}

std::vector<std::string> InputDeviceImpl::InputDeviceSnapshotImpl::getCompatibleOutputDevicesId() {
    auto guard = lockData();
    return compatibleOutputDevicesId_;
}

// Adds one reference for the caller, who must give it back through deleteMediaSupplySnapshot.
// While it is out, getMediaSupplySnapshotForUpdate hands the writer a different object.
IMediaSystemStatus::IMediaSupplySnapshot* InputDeviceImpl::InputDeviceSnapshotImpl::getMediaSupplySnapshot() {
    std::lock_guard<std::recursive_mutex> guard(mutex_);
    if (mediaSupplySnapshot_ != nullptr) {
        mediaSupplySnapshot_->addReferences(1);
    }
    return mediaSupplySnapshot_;
}

// True only when this call destroyed the supply, which can happen only to a replaced one. For the
// current supply a count of 2 drops to 1 and the result is false; a count of 1 is left alone and
// asserted. A replaced supply has already lost the snapshot's own reference, so its last client
// takes it from 1 to 0 and it is deleted. Null or another implementation's object gives false.
bool InputDeviceImpl::InputDeviceSnapshotImpl::deleteMediaSupplySnapshot(
    IMediaSystemStatus::IMediaSupplySnapshot* mediaSupply) {
    auto* impl = dynamic_cast<MediaSupplySnapshotImpl*>(mediaSupply);
    if (impl == nullptr) {
        return false;
    }
    bool overReleased = false;
    {
        std::lock_guard<std::recursive_mutex> guard(mutex_);
        if (impl == mediaSupplySnapshot_) {
            // The last reference of the current supply is this snapshot's own:
            // an unbalanced caller cannot take it.
            if (impl->referenceCount() <= 1) {
                overReleased = true;
            } else {
                impl->removeReference();
            }
        } else if (impl->removeReference() == 0) {
            delete impl;
            return true;
        }
    }
    if (overReleased) {
        TLAssert(__LINE__, __FILE__, "mediaSupplySnapshot_ != mediaSupplySnapshot");
    }
    return false;
}

// Whatever the caller left in the map is removed, and it comes back empty: this snapshot has no
// dynamic properties to add.
void InputDeviceImpl::InputDeviceSnapshotImpl::getDynamicProperties(PropertyMap& properties) {
    properties.clear();
}

InputDeviceImpl::OutputTypeList InputDeviceImpl::InputDeviceSnapshotImpl::getSupportedOutput() {
    auto guard = lockData();
    return supportedOutput_;
}

InputDeviceStatusSet InputDeviceImpl::InputDeviceSnapshotImpl::getStatus(PropertyMap& /*unused*/) {
    auto guard = lockData();
    return status_;
}

IMediaSystemStatus::IInputDevice* InputDeviceImpl::InputDeviceSnapshotImpl::getInputDevice() {
    return inputDevice_;
}

// At a count of 1 the current object is returned with its old values still in it. At 2, the
// snapshot's share is removed, the client keeps the old object at 1, and the new one starts with
// an empty medium, zero lengths and 0 pages. A writer must therefore set every field, not just the
// changed one. The pointer must not be passed to deleteMediaSupplySnapshot, as it carries no
// reference.
InputDeviceImpl::MediaSupplySnapshotImpl*
InputDeviceImpl::InputDeviceSnapshotImpl::getMediaSupplySnapshotForUpdate() {
    std::lock_guard<std::recursive_mutex> guard(mutex_);
    if (mediaSupplySnapshot_ != nullptr) {
        if (mediaSupplySnapshot_->referenceCount() < 2) {
            return mediaSupplySnapshot_;
        }
        // Others hold it: they keep it alive and give it back later.
        mediaSupplySnapshot_->removeReference();
    }
    mediaSupplySnapshot_ = new MediaSupplySnapshotImpl(mutex_);
    return mediaSupplySnapshot_;
}

void InputDeviceImpl::InputDeviceSnapshotImpl::swapSupportedOutput(OutputTypeList& outputs) {
    auto guard = lockData();
    if (&outputs != &supportedOutput_) {
        supportedOutput_.swap(outputs);
    }
}

void InputDeviceImpl::InputDeviceSnapshotImpl::setStatus(const OptionalBitset<28>& status) {
    auto guard = lockData();
    status_ = status;
}

void InputDeviceImpl::InputDeviceSnapshotImpl::setReportedStatus(
    const OptionalEnum<InputDeviceUserReportedStatus>& reportedStatus) {
    auto guard = lockData();
    reportedStatus_ = reportedStatus;
}

// The old ids leave in the parameter, which is destroyed after the guard, so their memory is freed
// outside the lock.
void InputDeviceImpl::InputDeviceSnapshotImpl::setCompatibleOutputDevicesId(std::vector<std::string> ids) {
    auto guard = lockData();
    compatibleOutputDevicesId_.swap(ids);
}

// Copies the compared fields under one lock, so they belong to the same moment. Only the value of
// the reported status is taken, so a difference in its valid flag does not count.
InputDeviceImpl::InputDeviceSnapshotImpl::Compared InputDeviceImpl::InputDeviceSnapshotImpl::compared()
    const {
    auto guard = lockData();
    return Compared{compatibleOutputDevicesId_, supportedOutput_, status_.bits, inputDevice_,
                    reportedStatus_.value};
}

bool InputDeviceImpl::InputDeviceSnapshotImpl::operator==(const InputDeviceSnapshotImpl& other) const {
    // Each side is copied under its own lock, so two threads comparing the
    // same pair in opposite order cannot deadlock.
    const Compared mine = compared();
    const Compared theirs = other.compared();
    // Different sizes settle the result at once. With equal sizes the order does not matter: ids
    // "1", "2" match "2", "1".
    if (mine.ids.size() != theirs.ids.size() || mine.outputs.size() != theirs.outputs.size()) {
        return false;
    }
    for (const std::string& id : theirs.ids) {
        if (std::find(mine.ids.begin(), mine.ids.end(), id) == mine.ids.end()) {
            return false;
        }
    }
    for (const auto& output : theirs.outputs) {
        if (std::find(mine.outputs.begin(), mine.outputs.end(), output) == mine.outputs.end()) {
            return false;
        }
    }
    // The parent is compared by address, so a temporary must be built with the same device as the
    // snapshot it is compared with, or the two are unequal even with the same data.
    return mine.statusBits == theirs.statusBits && mine.parent == theirs.parent &&
           mine.reportedStatus == theirs.reportedStatus;
}

// ---- InputDeviceImpl

InputDeviceImpl::InputDeviceImpl(OptionalEnum<IMediaSystemTypes::InputId> idForUI,
                                 const std::string& idForPrn, OptionalEnum<IMediaSystemTypes::InputType> type,
                                 OptionalEnum<IMediaSystemTypes::InstallationType> installationType,
                                 IMediaSystemStatus::IDrawer* drawer)
    : idForPrn_(idForPrn),
      idForUI_(idForUI),
      type_(type),
      installationType_(installationType),
      drawer_(drawer),
      holder_(SnapshotHolderTexts{kSnapshotReferencesLeft, "inputDeviceSnapshot != inputDeviceSnapshot_"},
              this) {}

bool InputDeviceImpl::subscribe(IMediaSystemStatus::IStatusSubscriber* subscriber, const Distance& unit) {
    return subscribers_.subscribe(subscriber, unit);
}

IMediaSystemStatus::IStatusSubscriber* InputDeviceImpl::unsubscribe(
    IMediaSystemStatus::IStatusSubscriber* subscriber) {
    return subscribers_.unsubscribe(subscriber);
}

IMediaSystemStatus::IInputDeviceSnapshot* InputDeviceImpl::getSnapshot() {
    return holder_.acquire();
}

bool InputDeviceImpl::deleteSnapshot(IMediaSystemStatus::IInputDeviceSnapshot* snapshot) {
    return holder_.release(snapshot);
}

// The identity fields are const members set at construction, so this getter and the three after it
// need no lock.
std::string InputDeviceImpl::getIdForPrn() {
    return idForPrn_;
}

OptionalEnum<IMediaSystemTypes::InputId> InputDeviceImpl::getIdForUI() {
    return idForUI_;
}

OptionalEnum<IMediaSystemTypes::InputType> InputDeviceImpl::getType() {
    return type_;
}

OptionalEnum<IMediaSystemTypes::InstallationType> InputDeviceImpl::getInstallationType() {
    return installationType_;
}

bool InputDeviceImpl::isRoll() {
    return type_.value == IMediaSystemTypes::InputTypeRoll;
}

bool InputDeviceImpl::isSwitchable() {
    return true;
}

// Both limits are read under one lock, so they come from the same setPaperLimits call. The result
// is true even before that call, when both lengths are still zero.
bool InputDeviceImpl::getPaperLimits(Length& maxWidth, Length& minWidth) {
    auto guard = holder_.lock();
    maxWidth = maxWidth_;
    minWidth = minWidth_;
    return true;
}

bool InputDeviceImpl::getPaperMargins(Length& top, Length& left, Length& bottom, Length& right) {
    auto guard = holder_.lock();
    top = marginTop_;
    left = marginLeft_;
    bottom = marginBottom_;
    right = marginRight_;
    return true;
}

IMediaSystemStatus::IDrawer* InputDeviceImpl::getDrawer() {
    return drawer_;
}

void InputDeviceImpl::notifySubscribers() {
    holder_.notify(subscribers_);
}

void InputDeviceImpl::setPaperMargins(const Length& top, const Length& left, const Length& bottom,
                                      const Length& right) {
    auto guard = holder_.lock();
    marginTop_ = top;
    marginLeft_ = left;
    marginBottom_ = bottom;
    marginRight_ = right;
}

void InputDeviceImpl::setPaperLimits(const Length& maxWidth, const Length& minWidth) {
    auto guard = holder_.lock();
    maxWidth_ = maxWidth;
    minWidth_ = minWidth;
}

// Each of the n references has to be given back by its own deleteSnapshot call, so n must match
// the number of receivers.
InputDeviceImpl::InputDeviceSnapshotImpl* InputDeviceImpl::addSnapshotReferences(uint32_t n) {
    return holder_.addReferences(n);
}

}  // namespace Tolvane
