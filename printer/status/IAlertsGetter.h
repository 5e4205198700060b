// The back-end's side of the alert list: it makes the alerts when a client
// loads them and destroys them when the last client releases them, counting
// the alert users in between.
//
// Threads: loadAlerts and releaseAlerts are called on client threads with
// the alert list's mutex held, so they must not call back into the list.
#ifndef ZVTL_PRINTER_IALERTSGETTER_H
#define ZVTL_PRINTER_IALERTSGETTER_H

#include "printer/status/IAlert.h"

namespace Tolvane {

class IAlertsGetter {
public:
    // Fills alerts with the printer's registered alerts; one more user.
    // True when the list then holds the printer's alerts (read now, or
    // shared from an earlier read); false when they could not be read (yet),
    // as before the first walk has met them.
    virtual bool loadAlerts(AlertList& alerts) = 0;
    // One user less; the last user's release destroys the alerts.
    virtual void releaseAlerts(AlertList& alerts) = 0;
    // One more user; returns the count before.
    virtual int addAlertsUser() = 0;

protected:
    ~IAlertsGetter() = default;
};

}  // namespace Tolvane

#endif
