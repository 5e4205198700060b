// The printer's alert list for the client: loaded on request, filtered by a
// regular expression over the alerts' full names, sorted, and released.
//
//   int n = handle.alertsObserver->initAlerts();
//   for (IAlertVrel* a : handle.alertsObserver->alertsByStatus(".*Ink.*", nullptr)) {
//       std::printf("%s\n", a->getName().c_str());
//   }
//   handle.alertsObserver->clear();
//
// Users: every initAlerts is one more user of the list and every clear one
// user less; the first initAlerts reads the printer's alerts, the last clear
// destroys them. Other users' alerts and snapshots stay valid meanwhile.
//
// Early lists: until the printer's first poll has found its alerts there is
// nothing to read them from: an initAlerts then returns 0 and leaves the
// list empty. The first initAlerts after that poll reads the printer's
// alerts into the list for every user (each still gives back one clear);
// the list is never filled without an initAlerts. A read that fails (the
// printer does not answer) leaves the list empty in the same way, and the
// next initAlerts reads again. An initAlerts on a list that holds the
// printer's alerts (none, for a printer without alerts) only shares it.
//
// Filters: an empty filter selects every alert; any other is a regular
// expression that must match the whole full name. The grammar is PCRE2's,
// close to ECMAScript's; it differs where PCRE2 offers more (lookbehind,
// possessive quantifiers, atomic groups, \Q...\E, named groups in (?P<n>...)
// form and inline options are accepted) and in details such as "$", which
// also matches before a final newline; the escapes \uhhhh and \xhh mean
// what they mean in ECMAScript. A filter that does not compile, or
// whose matching exceeds the library's limits, is reported in the log and
// yields the alerts selected before the error.
//
// Threads: client threads; initAlerts and clear are serialised with each
// other. Alert callbacks run on the updater thread, and must not call
// initAlerts or clear (see IAlertVrel.h).
#ifndef ZVTLHOST_IALERTSMANAGEROBSERVERVREL_H
#define ZVTLHOST_IALERTSMANAGEROBSERVERVREL_H

#include <cstddef>
#include <string>

#include "zvtlhost/IAlertVrel.h"

// Bytes the variadic getAlertParameters writes at most into one buffer,
// the terminating NUL included.
#define ZVTL_ALERT_PARAMETER_MAX 256

class IAlertsManagerObserverVrel {
public:
    // True when a goes before b.
    using AlertOrder = bool (*)(IAlertVrel* a, IAlertVrel* b);

    // One more user; the first one reads the printer's alerts (on this
    // thread), as does the first one after the poll that found them when
    // the list was opened before it. Returns the number of alerts in the
    // list: 0 before that poll.
    virtual int initAlerts() = 0;
    // One user less; the last one destroys the list's alerts. Without users
    // it does nothing.
    virtual void clear() = 0;
    // A new alert over the printer's alert of exactly that full name, owned
    // by the caller; null when there is none.
    virtual IAlertVrel* alert(const std::string& fullName) = 0;
    // The list's own alerts (not copies) whose full name the filter matches,
    // in list order.
    virtual AlertVrelList alerts(const std::string& filter) = 0;
    // The active ones among alerts(filter), sorted with order (stable); a
    // null order sorts by severity (highest first), then later time stamp,
    // then full name.
    virtual AlertVrelList alertsByStatus(const std::string& filter, AlertOrder order) = 0;
    // Writes each part of the alert's full name that a "%s" of its cardinal
    // name stands for (a run of characters other than "_" and "/") into the
    // next char* buffer: pass one buffer of ZVTL_ALERT_PARAMETER_MAX bytes
    // per "%s" of getCardinalName(), then a null pointer after the last.
    // Stops at the first null buffer; a longer part is cut to fit. Returns
    // the number of parts in the name, -1 when the name ends before the
    // first one, 0 for a null alert.
    virtual int getAlertParameters(IAlertVrel* alert, ...) = 0;
    // The same into count buffers of the given sizes: each part is cut to
    // size - 1 bytes and a NUL (nothing is written into a buffer of size 0
    // or a null one); parts beyond count are not written.
    virtual int getAlertParameters(IAlertVrel* alert, char** buffers, const size_t* sizes, size_t count) = 0;
    // Frees the list, not the alerts (clear destroys them).
    virtual ~IAlertsManagerObserverVrel() = default;
};

#endif
