// The printer's alert list for the client (IAlertsManagerObserverVrel) over
// the core alerts observer. It counts its users: the first initAlerts loads
// the core's alerts and wraps each in a client alert, later ones only count;
// the last clear destroys the client alerts and releases the core's, earlier
// ones only count down. A list the core loaded before the printer's alerts
// could be read (before the first walk, or when the read failed) is empty;
// the next initAlerts releases that load and loads anew, for the same users,
// so every core load still has one release.
//
//   AlertsManagerObserverVrelImpl alerts(&printer.alertsObserver(), &printer.alertsObserver());
//   alerts.initAlerts();
//   AlertVrelList inks = alerts.alerts(".*Ink.*");
//
// Threads: client threads. usersMutex_ serialises initAlerts and clear
// (with their core calls) and guards users_; mutex_ guards the list and is
// held only while the list is read or changed. Client alerts are destroyed
// under the core's lockAlertWrites(), never under mutex_. Lock order:
// usersMutex_, the core's write lock, mutex_.
#ifndef ZVTL_VRELKIT_PRINTERVREL_STATUS_ALERTSMANAGEROBSERVERVRELIMPL_H
#define ZVTL_VRELKIT_PRINTERVREL_STATUS_ALERTSMANAGEROBSERVERVRELIMPL_H

#include <cstddef>
#include <list>
#include <mutex>
#include <string>

#include "printer/status/IAlertsManagerObserver.h"
#include "printer/status/IAlertsSetter.h"
#include "vrelkit/PrinterVrel/status/AlertVrelImpl.h"
#include "zvtlhost/IAlertsManagerObserverVrel.h"

namespace Tolvane {

class AlertsManagerObserverVrelImpl : public IAlertsManagerObserverVrel {
public:
    // Neither is owned; writes is the core observer's setter side.
    AlertsManagerObserverVrelImpl(IAlertsManagerObserver* core, IAlertsSetter* writes);
    AlertsManagerObserverVrelImpl(const AlertsManagerObserverVrelImpl&) = delete;
    AlertsManagerObserverVrelImpl& operator=(const AlertsManagerObserverVrelImpl&) = delete;
    ~AlertsManagerObserverVrelImpl() override;

    int initAlerts() override;
    void clear() override;
    IAlertVrel* alert(const std::string& fullName) override;
    AlertVrelList alerts(const std::string& filter) override;
    AlertVrelList alertsByStatus(const std::string& filter, AlertOrder order) override;
    int getAlertParameters(IAlertVrel* alert, ...) override;
    int getAlertParameters(IAlertVrel* alert, char** buffers, const size_t* sizes, size_t count) override;

private:
    // The core's load wrapped in client alerts; returns their number.
    int load();
    // Destroys the client alerts and releases the core's.
    void unload();

    IAlertsManagerObserver* const core_;
    IAlertsSetter* const writes_;
    std::mutex usersMutex_;
    int users_ = 0;  // guarded by usersMutex_
    // The core's load held the printer's alerts; guarded by usersMutex_.
    bool loaded_ = false;
    std::mutex mutex_;
    std::list<AlertVrelImpl*> alerts_;  // owned; guarded by mutex_
};

}  // namespace Tolvane

#endif
