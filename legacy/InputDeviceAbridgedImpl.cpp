/*
 * Copies, compares and reads the values of one input device. Getters hold the guard only for their
 * own call, so two successive calls may straddle a write by the snapshot. Copying, comparing and
 * setting take no lock themselves.
 */
#include "legacy/InputDeviceAbridgedImpl.h"

namespace Tolvane {

// guard_ is absent from the list and so starts null: a copy locks nothing and may outlive the
// mutex of the device it came from.
InputDeviceAbridgedImpl::InputDeviceAbridgedImpl(const InputDeviceAbridgedImpl& other)
    : IMediaSystemStatusAbridged::IInputDeviceAbridged(),
      identifier_(other.identifier_),
      mediaName_(other.mediaName_),
      mediaWidth_(other.mediaWidth_),
      mediaHeight_(other.mediaHeight_),
      inputId_(other.inputId_),
      type_(other.type_),
      status_(other.status_) {}

InputDeviceAbridgedImpl& InputDeviceAbridgedImpl::operator=(const InputDeviceAbridgedImpl& other) {
    if (this != &other) {
        identifier_ = other.identifier_;
        mediaName_ = other.mediaName_;
        mediaWidth_ = other.mediaWidth_;
        mediaHeight_ = other.mediaHeight_;
        inputId_ = other.inputId_;
        type_ = other.type_;
        status_ = other.status_;
    }
    return *this;
}

// Two devices that differ only in having Roll and Roll1 as input id compare equal.
bool InputDeviceAbridgedImpl::operator==(const InputDeviceAbridgedImpl& other) const {
    return identifier_ == other.identifier_ && mediaName_ == other.mediaName_ &&
           mediaWidth_ == other.mediaWidth_ && mediaHeight_ == other.mediaHeight_ && status_ == other.status_;
}

// Without a guard the returned lock is empty and its destructor does nothing. The mutex is
// recursive, so a thread already holding it can still call the getters.
std::unique_lock<std::recursive_mutex> InputDeviceAbridgedImpl::lock() const {
    return guard_ != nullptr ? std::unique_lock<std::recursive_mutex>(*guard_)
                             : std::unique_lock<std::recursive_mutex>();
}

OptionalEnum<IMediaSystemTypes::InputId> InputDeviceAbridgedImpl::getInputId() const {
    auto guard = lock();
    return inputId_;
}

OptionalEnum<InputDeviceAbridgedImpl::Type> InputDeviceAbridgedImpl::getType() const {
    auto guard = lock();
    return type_;
}

uint64_t InputDeviceAbridgedImpl::getStatus() const {
    auto guard = lock();
    return status_;
}

// The returned string is copied before the guard is released, so a later write cannot change what
// the caller holds.
std::string InputDeviceAbridgedImpl::getIdentifier() const {
    auto guard = lock();
    return identifier_;
}

std::string InputDeviceAbridgedImpl::getMediaName() const {
    auto guard = lock();
    return mediaName_;
}

Length InputDeviceAbridgedImpl::getMediaWidth() const {
    auto guard = lock();
    return mediaWidth_;
}

Length InputDeviceAbridgedImpl::getMediaHeight() const {
    auto guard = lock();
    return mediaHeight_;
}

void InputDeviceAbridgedImpl::setMediaName(const char* name) {
    // Assigning a null pointer to a std::string is undefined, hence the test.
    if (name != nullptr) {
        mediaName_ = name;
    }
}

}  // namespace Tolvane
