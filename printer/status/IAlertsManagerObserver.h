// The printer's alert list as clients see it: loaded from the printer and
// released again on request, looked up by full name, listed in an order the
// caller chooses.
//
// Threads: client threads; the implementation serialises every operation on
// its list.
#ifndef ZVTL_PRINTER_IALERTSMANAGEROBSERVER_H
#define ZVTL_PRINTER_IALERTSMANAGEROBSERVER_H

#include <cstdarg>
#include <string>

#include "printer/status/IAlert.h"

namespace Tolvane {

class IAlertsManagerObserver {
public:
    // True when a goes before b.
    using AlertOrder = bool (*)(IAlert* a, IAlert* b);

    // One more user. True when the list then holds the printer's alerts;
    // false when the back-end could not read them (yet) and left the list
    // as it was.
    virtual bool loadAlerts() = 0;
    virtual void releaseAlerts() = 0;
    // Null when no loaded alert has that full name.
    virtual IAlert* alert(const std::string& fullName) = 0;
    // Only the empty filter is served: any other reports an assertion and
    // answers an empty list.
    virtual AlertList alerts(const std::string& filter, AlertOrder order) = 0;
    virtual AlertList activeAlerts(const std::string& filter, AlertOrder order) = 0;
    // Stores each part of the alert's full name that a "%s" of its cardinal
    // name stands for into the next char* buffer of args; returns the number
    // of parts stored, -1 when the full name ends before the first part.
    // A part is never longer than the full name.
    virtual int alertParameters(IAlert* alert, va_list args) = 0;
    virtual int queryStub(const std::string& query) = 0;
    virtual AlertList listStub(const std::string& query) = 0;
    // Replaces the list (nothing is made or freed) and counts one more user.
    virtual void setAlerts(AlertList alerts) = 0;
    virtual ~IAlertsManagerObserver() = default;
};

}  // namespace Tolvane

#endif
