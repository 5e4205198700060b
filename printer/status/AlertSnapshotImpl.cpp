/*
 * Guards each read or write of an alert's values with the attached mutex, for that one call only.
 * A thread that needs several values to belong together must hold the mutex across the calls,
 * which its being recursive permits.
 */
#include "printer/status/AlertSnapshotImpl.h"

namespace Tolvane {

std::unique_lock<std::recursive_mutex> AlertSnapshotImpl::lockData() const {
    // With no mutex attached the returned lock owns nothing, and the accessors run unguarded.
    if (dataMutex_ == nullptr) {
        return std::unique_lock<std::recursive_mutex>();
    }
    return std::unique_lock<std::recursive_mutex>(*dataMutex_);
}

bool AlertSnapshotImpl::isActive() const {
    auto guard = lockData();
    return active_;
}

int64_t AlertSnapshotImpl::getTimestamp() const {
    auto guard = lockData();
    return timestamp_;
}

IAlertSnapshot::Severity AlertSnapshotImpl::getSeverity() const {
    auto guard = lockData();
    return severity_;
}

void AlertSnapshotImpl::setActive(bool active) {
    auto guard = lockData();
    active_ = active;
}

void AlertSnapshotImpl::setTimestamp(int64_t timestamp) {
    auto guard = lockData();
    timestamp_ = timestamp;
}

void AlertSnapshotImpl::setSeverity(Severity severity) {
    auto guard = lockData();
    severity_ = severity;
}

}  // namespace Tolvane
