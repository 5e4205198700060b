// The alert-lifetime rules of a back-end's IAlertsGetter: the first user's
// load reads the printer's alerts, later loads share them, and only the last
// user's release destroys them. A back-end derives from it and supplies the
// reading.
//
// Threads: loadAlerts and releaseAlerts are called with the alert list's
// mutex held (which serialises them); the user count is atomic because
// addAlertsUser may come from elsewhere.
#ifndef ZVTL_PRINTER_ALERTSGETTERBASE_H
#define ZVTL_PRINTER_ALERTSGETTERBASE_H

#include <atomic>

#include "printer/status/IAlert.h"
#include "printer/status/IAlertsGetter.h"

namespace Tolvane {

class AlertsGetterBase : public IAlertsGetter {
public:
    // Without users: destroys what the list still holds, then (with an alert
    // reader) reads the alerts anew. With users: leaves the loaded list as it
    // is. One more user in both cases. True when the list holds alerts the
    // reader read.
    bool loadAlerts(AlertList& alerts) override;
    // One user less; the last one destroys the alerts (with an alert reader)
    // and clears the list. A release without users does nothing.
    void releaseAlerts(AlertList& alerts) override;
    int addAlertsUser() override;

    int alertUsers() const { return users_.load(); }

protected:
    AlertsGetterBase() = default;
    ~AlertsGetterBase() = default;

    // Whether the printer can report alerts at all.
    virtual bool hasAlertReader() const = 0;
    // Appends one new alert (owned by the list from then on) per alert the
    // printer has registered, with its snapshot written.
    virtual void readAlerts(AlertList& alerts) = 0;

private:
    static void destroyAlerts(AlertList& alerts);

    std::atomic<int> users_{0};
    std::atomic<bool> read_{false};  // the list holds alerts readAlerts made
};

}  // namespace Tolvane

#endif
