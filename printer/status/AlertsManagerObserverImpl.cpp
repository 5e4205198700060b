/*
 * Keeps the printer's alert list and answers lookups and sorted listings from it. Loading and
 * releasing pass the list itself to the back-end's getter, which changes it in place, while
 * listings return new lists holding the same alert pointers. A returned pointer is therefore
 * usable only until the getter destroys that alert.
 */
#include "printer/status/AlertsManagerObserverImpl.h"

#include <cstring>
#include <vector>

#include "printer/core/CoreLog.h"
#include "printer/status/AlertNameMatcher.h"

namespace Tolvane {

// Reads both snapshots and compares one key at a time, going on to the next only on a tie:
// severity 2 at time 100 sorts before severity 1 at time 200.
bool compareAlerts(IAlert* a, IAlert* b) {
    if (a == nullptr || b == nullptr) {
        return false;
    }
    IAlertSnapshot* sa = a->getSnapshot();
    IAlertSnapshot* sb = b->getSnapshot();
    bool result = false;
    if (sa != nullptr && sb != nullptr) {
        IAlertSnapshot::Severity severityA = sa->getSeverity();
        IAlertSnapshot::Severity severityB = sb->getSeverity();
        int64_t timeA = sa->getTimestamp();
        int64_t timeB = sb->getTimestamp();
        if (severityA != severityB) {
            result = static_cast<int32_t>(severityA) > static_cast<int32_t>(severityB);
        } else if (timeA != timeB) {
            result = timeA > timeB;
        } else {
            result = a->getFullName() < b->getFullName();
        }
    }
    // Each snapshot taken must be given back to its own alert, even when the other one was null,
    // so the result is kept in a variable instead of being returned early.
    if (sa != nullptr) {
        a->deleteSnapshot(sa);
    }
    if (sb != nullptr) {
        b->deleteSnapshot(sb);
    }
    return result;
}

AlertsManagerObserverImpl::AlertsManagerObserverImpl(IAlertsGetter* getter) : getter_(getter) {}

AlertsManagerObserverImpl::~AlertsManagerObserverImpl() = default;

void AlertsManagerObserverImpl::setAlertsGetter(IAlertsGetter* getter) {
    std::lock_guard<std::mutex> guard(listMutex_);
    getter_ = getter;
}

bool AlertsManagerObserverImpl::loadAlerts() {
    // Waits for a running write pass to end, so that the getter cannot destroy alerts the back-end
    // is still writing.
    std::lock_guard<std::mutex> writes(writeMutex_);
    std::lock_guard<std::mutex> guard(listMutex_);
    return getter_ != nullptr && getter_->loadAlerts(alerts_);
}

void AlertsManagerObserverImpl::releaseAlerts() {
    std::lock_guard<std::mutex> writes(writeMutex_);
    std::lock_guard<std::mutex> guard(listMutex_);
    if (getter_ != nullptr) {
        getter_->releaseAlerts(alerts_);
    }
}

// Searches linearly and returns the first match, or null if there is none.
IAlert* AlertsManagerObserverImpl::alert(const std::string& fullName) {
    size_t count = 0;
    IAlert* found = nullptr;
    {
        std::lock_guard<std::mutex> guard(listMutex_);
        count = alerts_.size();
        for (IAlert* candidate : alerts_) {
            if (candidate->getFullName() == fullName) {
                found = candidate;
                break;
            }
        }
    }
    logAlert("AlertsManagerObserverImpl::alert, there are " + std::to_string(count) + " alerts", "alertsURL",
             kLogInfo);
    return found;
}

AlertList AlertsManagerObserverImpl::alerts(const std::string& filter, AlertOrder order) {
    if (!filter.empty()) {
        reportAssertion(__FILE__, __LINE__,
                        "Error: alerts filter implementation not done. Pending to check if needed");
        return AlertList();
    }
    std::lock_guard<std::mutex> guard(listMutex_);
    // Copies pointers only, so sorting leaves alerts_ in its own order. A null order returns the
    // alerts in that order.
    AlertList result = alerts_;
    // Sorted under the lock: a release cannot destroy an alert mid-sort.
    if (order != nullptr) {
        result.sort(order);
    }
    return result;
}

AlertList AlertsManagerObserverImpl::activeAlerts(const std::string& filter, AlertOrder order) {
    return alertsByStatus(true, filter, order);
}

AlertList AlertsManagerObserverImpl::alertsByStatus(bool active, const std::string& filter,
                                                    AlertOrder order) {
    if (!filter.empty()) {
        reportAssertion(__FILE__, __LINE__,
                        "Error: alerts filter by status implementation not done. Pending to check if needed");
        return AlertList();
    }
    std::lock_guard<std::mutex> guard(listMutex_);
    AlertList result;
    for (IAlert* candidate : alerts_) {
        IAlertSnapshot* snapshot = candidate->getSnapshot();
        // An alert without a snapshot appears in neither the active nor the inactive listing.
        if (snapshot == nullptr) {
            continue;
        }
        if (snapshot->isActive() == active) {
            result.push_back(candidate);
        }
        candidate->deleteSnapshot(snapshot);
    }
    if (order != nullptr) {
        // The order function runs with listMutex_ held. It may take an alert's own mutex, as
        // compareAlerts does through the snapshots, but must not call back into a method here that
        // locks the list, since listMutex_ is not recursive.
        result.sort(order);
    }
    return result;
}

int AlertsManagerObserverImpl::alertParameters(IAlert* alert, va_list args) {
    if (alert == nullptr) {
        return 0;
    }
    std::vector<std::string> parts;
    // When this is -1 no part was stored, so the loop below reads no arguments.
    int result = AlertNameMatcher::match(alert->getCardinalName(), alert->getFullName(), parts);
    va_list buffers;
    // Reading through a copy leaves the caller's args where it was.
    va_copy(buffers, args);
    for (const std::string& part : parts) {
        char* buffer = va_arg(buffers, char*);
        // A null buffer skips its part but still uses up its argument, so later parts stay
        // aligned: parts "2" and "low" with buffers null and b put "low" in b.
        if (buffer != nullptr) {
            std::memcpy(buffer, part.data(), part.size());
            buffer[part.size()] = '\0';
        }
    }
    va_end(buffers);
    return result;
}

int AlertsManagerObserverImpl::queryStub(const std::string& /*query*/) {
    return 0;
}

AlertList AlertsManagerObserverImpl::listStub(const std::string& /*query*/) {
    return AlertList();
}

void AlertsManagerObserverImpl::setAlerts(AlertList alerts) {
    std::lock_guard<std::mutex> writes(writeMutex_);
    std::lock_guard<std::mutex> guard(listMutex_);
    alerts_ = alerts;
    // Counts the new list as in use. With AlertsGetterBase, a later loadAlerts then sees a user
    // and shares this list instead of destroying it and reading anew.
    if (getter_ != nullptr) {
        getter_->addAlertsUser();
    }
}

AlertList AlertsManagerObserverImpl::getActiveAlerts() {
    return alertsByStatus(true, "", compareAlerts);
}

AlertList AlertsManagerObserverImpl::getInactiveAlerts() {
    return alertsByStatus(false, "", compareAlerts);
}

// The write pass lasts as long as the returned lock is held. Its holder may list alerts, which
// takes only listMutex_, but would deadlock by calling loadAlerts, releaseAlerts or setAlerts,
// which take writeMutex_ again.
std::unique_lock<std::mutex> AlertsManagerObserverImpl::lockAlertWrites() {
    return std::unique_lock<std::mutex>(writeMutex_);
}

}  // namespace Tolvane
