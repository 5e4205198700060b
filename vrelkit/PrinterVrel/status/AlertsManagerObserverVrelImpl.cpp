/*
 * Keeps one list of client alerts, built over the core's alerts and shared by a counted number of
 * users. The first initAlerts loads the list, later ones share it, and the clear that takes the
 * count to zero unloads it. alerts and alertsByStatus hand out pointers into this list, valid
 * until the unload, while alert builds a separate object that the list never holds. usersMutex_
 * serializes loading and unloading, and mutex_ guards the list's contents. Locks are taken in the
 * order usersMutex_, the core's alert write lock, mutex_.
 */
#include "vrelkit/PrinterVrel/status/AlertsManagerObserverVrelImpl.h"

#include <cstdarg>
#include <cstring>
#include <vector>

#include "printer/core/CoreLog.h"
#include "printer/status/AlertNameMatcher.h"
#include "printer/status/AlertsManagerObserverImpl.h"
#include "vrelkit/PrinterVrel/core/VrelDumpFrame.h"
#include "vrelkit/PrinterVrel/status/AlertFilter.h"

namespace Tolvane {

namespace {

const char kPrinter[] = "alertsURL";

void report(const std::string& text, int level = kLogInfo) {
    showAlertItem(text, kPrinter, level);
}

// The core order applied to two client alerts of this library.
bool byCoreOrder(IAlertVrel* a, IAlertVrel* b) {
    auto* left = dynamic_cast<AlertVrelImpl*>(a);
    auto* right = dynamic_cast<AlertVrelImpl*>(b);
    return left != nullptr && right != nullptr && compareAlerts(left->coreAlert(), right->coreAlert());
}

// part cut to size - 1 bytes, then a NUL; nothing for a size of 0.
void copyCut(char* buffer, size_t size, const std::string& part) {
    if (buffer == nullptr || size == 0) {
        return;
    }
    // With a size of 4, "Cyan" becomes "Cya" and the NUL; with a size of 8 all four bytes are
    // copied.
    const size_t n = part.size() < size - 1 ? part.size() : size - 1;
    std::memcpy(buffer, part.data(), n);
    buffer[n] = '\0';
}

int parametersOf(IAlertVrel* alert, std::vector<std::string>& parts) {
    return AlertNameMatcher::match(alert->getCardinalName(), alert->getFullName(), parts);
}

}  // namespace

AlertsManagerObserverVrelImpl::AlertsManagerObserverVrelImpl(IAlertsManagerObserver* core,
                                                             IAlertsSetter* writes)
    : core_(core), writes_(writes) {}

AlertsManagerObserverVrelImpl::~AlertsManagerObserverVrelImpl() = default;

int AlertsManagerObserverVrelImpl::initAlerts() {
    std::lock_guard<std::mutex> users(usersMutex_);
    if (users_ > 0) {
        {
            std::lock_guard<std::mutex> guard(mutex_);
            // Shared, unless it was loaded before the printer's alerts could
            // be read: then it holds no alert a user could have.
            if (loaded_ || !alerts_.empty()) {
                ++users_;
                return static_cast<int>(alerts_.size());
            }
        }
        // Reached when users exist but the last load failed and left the list empty. The retry
        // keeps their count, so one earlier user plus this one gives 2. mutex_ must be free by
        // now, because unload locks it again.
        unload();
    }
    const int count = load();
    // Counted only after loading, so an exception from load does not leave a user behind.
    ++users_;
    return count;
}

// Called with usersMutex_ held. The alerts are built in a local list and spliced in at the end, so
// readers of alerts_ wait only for the splice, not for the construction.
int AlertsManagerObserverVrelImpl::load() {
    loaded_ = core_->loadAlerts();
    const AlertList core = core_->alerts("", compareAlerts);
    std::list<AlertVrelImpl*> built;
    for (IAlert* alert : core) {
        if (alert != nullptr) {
            // No setter is passed because unload holds the write lock around the deletion of the
            // whole list; with one, each destructor would request that lock again.
            built.push_back(new AlertVrelImpl(alert, "URL", nullptr));
        }
    }
    size_t converted = 0;
    {
        std::lock_guard<std::mutex> guard(mutex_);
        alerts_.splice(alerts_.end(), built);
        converted = alerts_.size();
    }
    report("AlertsManagerObserverVrelImpl::initAlerts, total alerts found " + std::to_string(core.size()) +
           ", converted " + std::to_string(converted));
    return static_cast<int>(converted);
}

void AlertsManagerObserverVrelImpl::clear() {
    std::lock_guard<std::mutex> users(usersMutex_);
    // A call without a user changes nothing, so the count never drops below zero. With two users,
    // the first call only lowers it to 1 and the second one unloads.
    if (users_ == 0 || --users_ > 0) {
        return;
    }
    unload();
    loaded_ = false;
}

// Called with usersMutex_ held. The write lock covers the deletions, so no back-end pass relays
// into an alert that is being destroyed.
void AlertsManagerObserverVrelImpl::unload() {
    std::list<AlertVrelImpl*> gone;
    {
        std::unique_lock<std::mutex> writes;
        if (writes_ != nullptr) {
            writes = writes_->lockAlertWrites();
        }
        {
            std::lock_guard<std::mutex> guard(mutex_);
            // The list is emptied in one step before anything is deleted, so a concurrent alerts()
            // finds either the full list or none of it.
            gone.swap(alerts_);
        }
        for (AlertVrelImpl* alert : gone) {
            delete alert;
        }
    }
    // The core takes the write lock itself.
    core_->releaseAlerts();
}

IAlertVrel* AlertsManagerObserverVrelImpl::alert(const std::string& fullName) {
    IAlert* core = core_->alert(fullName);
    // This alert is not in the list, so unload does not delete it, and it receives writes_ so that
    // its destructor can take the write lock itself.
    return core == nullptr ? nullptr : new AlertVrelImpl(core, "URL", writes_);
}

AlertVrelList AlertsManagerObserverVrelImpl::alerts(const std::string& filter) {
    AlertVrelList result;
    std::unique_ptr<AlertFilter> expression;
    std::string error;
    size_t total = 0;
    // An empty filter compiles nothing and delivers the whole list.
    if (!filter.empty()) {
        expression.reset(new AlertFilter(filter));
        if (!expression->compiled()) {
            error = expression->error();
        }
    }
    if (error.empty()) {
        std::lock_guard<std::mutex> guard(mutex_);
        total = alerts_.size();
        for (AlertVrelImpl* alert : alerts_) {
            if (expression == nullptr) {
                result.push_back(alert);
                continue;
            }
            AlertFilter::Match match = expression->match(alert->getFullName());
            if (!match.error.empty()) {
                error = match.error;
                break;
            }
            if (match.matched) {
                result.push_back(alert);
            }
        }
    }
    // Compile and match errors both end here. After a compile error the result is empty; after a
    // match error it holds the alerts matched before the failing one.
    if (!error.empty()) {
        report("AlertsManagerObserverVrelImpl::alerts, FATAL, incorrect regex syntax", kLogError);
        report("AlertsManagerObserverVrelImpl::alerts, regex error :" + error);
        return result;
    }
    report("AlertsManagerObserverVrelImpl::alerts, total alerts " + std::to_string(total) +
           ", delivered after filter " + std::to_string(result.size()));
    return result;
}

AlertVrelList AlertsManagerObserverVrelImpl::alertsByStatus(const std::string& filter, AlertOrder order) {
    AlertVrelList kept;
    // The pointers are used after alerts() has released mutex_, so the caller must stay a counted
    // user throughout, or an unload could delete them meanwhile.
    for (IAlertVrel* alert : alerts(filter)) {
        IAlertSnapshotVrel* snapshot = alert->getSnapshot();
        if (snapshot == nullptr) {
            continue;
        }
        if (snapshot->isActive()) {
            kept.push_back(alert);
        }
        // Each snapshot taken is given back here, whether or not its alert is kept.
        alert->deleteSnapshot(snapshot);
    }
    report("AlertsManagerObserverVrelImpl::alertsByStatus, found " + std::to_string(kept.size()) + " alerts");
    // The sort is stable: alerts that compare equal stay in list order.
    kept.sort(order != nullptr ? order : byCoreOrder);
    return kept;
}

// The caller passes char pointers, each to at least ZVTL_ALERT_PARAMETER_MAX bytes, one for each
// part or fewer followed by a null char pointer. Without that null, too few buffers would make
// va_arg read past the arguments. The matcher's count is returned even when copying stops early.
int AlertsManagerObserverVrelImpl::getAlertParameters(IAlertVrel* alert, ...) {
    if (alert == nullptr) {
        return 0;
    }
    std::vector<std::string> parts;
    const int count = parametersOf(alert, parts);
    va_list args;
    va_start(args, alert);
    for (const std::string& part : parts) {
        char* buffer = va_arg(args, char*);
        if (buffer == nullptr) {
            break;
        }
        copyCut(buffer, ZVTL_ALERT_PARAMETER_MAX, part);
    }
    va_end(args);
    return count;
}

int AlertsManagerObserverVrelImpl::getAlertParameters(IAlertVrel* alert, char** buffers, const size_t* sizes,
                                                      size_t count) {
    if (alert == nullptr) {
        return 0;
    }
    std::vector<std::string> parts;
    const int found = parametersOf(alert, parts);
    if (buffers != nullptr && sizes != nullptr) {
        // Copies up to the smaller of the two counts: three parts with a count of 2 fill two
        // buffers, and the return value is still the matcher's. Unlike in the variadic form, a
        // null buffer skips only its own part.
        for (size_t i = 0; i < parts.size() && i < count; ++i) {
            copyCut(buffers[i], sizes[i], parts[i]);
        }
    }
    return found;
}

}  // namespace Tolvane
