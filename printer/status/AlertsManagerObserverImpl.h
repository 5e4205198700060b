// The printer's alert list. Clients load and release it through the
// back-end's IAlertsGetter, which makes and destroys the alerts; the
// back-end reads the active and inactive ones through IAlertsSetter to keep
// their state up to date.
//
// Threads: client threads load, release, look up and list; the updater
// thread lists and writes. listMutex_ guards the list and the getter
// pointer; it is never held while logging or reporting an assertion.
// writeMutex_ keeps a back-end's write pass (lockAlertWrites) apart from
// loading, releasing and replacing the alerts. Lock order: writeMutex_,
// listMutex_, then an alert's own mutex.
#ifndef ZVTL_PRINTER_ALERTSMANAGEROBSERVERIMPL_H
#define ZVTL_PRINTER_ALERTSMANAGEROBSERVERIMPL_H

#include <cstdarg>
#include <mutex>
#include <string>

#include "printer/status/IAlert.h"
#include "printer/status/IAlertsGetter.h"
#include "printer/status/IAlertsManagerObserver.h"
#include "printer/status/IAlertsSetter.h"

namespace Tolvane {

// The usual order: higher severity first, then the newer time stamp, then
// the full name in byte-wise order. False when either alert or snapshot is
// missing.
bool compareAlerts(IAlert* a, IAlert* b);

class AlertsManagerObserverImpl : public IAlertsManagerObserver, public IAlertsSetter {
public:
    explicit AlertsManagerObserverImpl(IAlertsGetter* getter);
    AlertsManagerObserverImpl(const AlertsManagerObserverImpl&) = delete;
    AlertsManagerObserverImpl& operator=(const AlertsManagerObserverImpl&) = delete;
    // Frees the list, not the alerts (the back-end's).
    ~AlertsManagerObserverImpl() override;

    // The back-end (not owned); replaces the earlier one.
    void setAlertsGetter(IAlertsGetter* getter);

    // IAlertsManagerObserver
    // False without a getter.
    bool loadAlerts() override;
    void releaseAlerts() override;
    IAlert* alert(const std::string& fullName) override;
    AlertList alerts(const std::string& filter, AlertOrder order) override;
    AlertList activeAlerts(const std::string& filter, AlertOrder order) override;
    // A null alert stores nothing and answers 0.
    int alertParameters(IAlert* alert, va_list args) override;
    int queryStub(const std::string& query) override;
    AlertList listStub(const std::string& query) override;
    void setAlerts(AlertList alerts) override;

    // IAlertsSetter
    AlertList getActiveAlerts() override;
    AlertList getInactiveAlerts() override;
    std::unique_lock<std::mutex> lockAlertWrites() override;

    // The loaded alerts whose active flag equals active, sorted by order.
    AlertList alertsByStatus(bool active, const std::string& filter, AlertOrder order);

private:
    std::mutex writeMutex_;
    std::mutex listMutex_;
    IAlertsGetter* getter_;  // guarded by listMutex_
    AlertList alerts_;       // guarded by listMutex_
};

}  // namespace Tolvane

#endif
