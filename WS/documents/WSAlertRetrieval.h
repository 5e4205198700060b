// Reads the printer's alerts for the web-service back-end: loading makes one
// alert per registered alert ("/RegisteredAlerts") in the caller's list;
// updating ("/ActiveAlerts") switches the loaded alerts on and off by their
// full name and notifies only the alerts it changed. Alerts are never made
// or destroyed by an update.
//
//   qmowsAlertRetrieval alerts(printerName, alertsNodeUri, &session, &alertsSetter);
//   alerts.loadRegisteredAlerts(list);     // client thread, list's mutex held
//   alerts.updateActiveAlerts();           // updater thread, 0 or 5
//   alerts.releaseAlerts(list);
//
// Threads: loading and releasing run on client threads (the session's
// alerts holder serialises the reads); updating runs on the updater thread
// with the tree context and holds the alert list's write lock for its whole
// pass, so no alert is destroyed under it. The apply steps run where the
// read they follow runs. The fields never change.
#ifndef ZVTL_WS_WSALERTRETRIEVAL_H
#define ZVTL_WS_WSALERTRETRIEVAL_H

#include <cstdint>
#include <string>
#include <vector>

#include "printer/status/IAlert.h"
#include "printer/status/IAlertSnapshot.h"
#include "printer/status/IAlertsSetter.h"

struct soap;

namespace WebServiceHost {

class qmowsSession;

class qmowsAlertRetrieval {
public:
    enum : int32_t { Applied = 0, Unusable = 5 };

    // One document alert with its members converted; missing members read
    // "", 0, 100 (severity), 0 and false.
    struct AlertEntry {
        std::string fullName;
        std::string cardinalName;
        int64_t id = 0;
        Tolvane::IAlertSnapshot::Severity severity = Tolvane::IAlertSnapshot::SeverityNotWritten;
        int64_t timestamp = 0;
        bool raised = false;
    };

    qmowsAlertRetrieval(const std::string& printerName, const std::string& alertsUri, qmowsSession* session,
                        Tolvane::IAlertsSetter* setter);
    virtual ~qmowsAlertRetrieval();
    qmowsAlertRetrieval(const qmowsAlertRetrieval&) = delete;
    qmowsAlertRetrieval& operator=(const qmowsAlertRetrieval&) = delete;

    // Empties the list (without destroying its entries: callers release
    // earlier alerts first) and appends one new alert per registered alert.
    // False when no registered-alerts document could be read.
    bool loadRegisteredAlerts(Tolvane::AlertList& alerts);
    // Destroys every alert of the list and empties it.
    void releaseAlerts(Tolvane::AlertList& alerts);
    // 0 when an active-alerts document was read and applied, 5 otherwise.
    int updateActiveAlerts();

    // The steps after the reads, on a parsed tree of the given binding type
    // (document may be null, as after a failed read). A registered-alerts
    // tree fills alerts as loadRegisteredAlerts does (the list is emptied
    // first; false for no or another tree); an active-alerts tree, its
    // enumerations looked up on soap, is applied as updateActiveAlerts does
    // (0, or 5 for no or another tree).
    bool applyRegisteredAlerts(const void* document, int type, Tolvane::AlertList& alerts);
    int applyActiveAlerts(struct soap* soap, const void* document, int type);

private:
    // The alerts of a document of either generation, in document order; the
    // ones without a full name are left out. soap: the context of the
    // enumeration look-ups; context: the operation that error lines name.
    std::vector<AlertEntry> entriesOf(struct soap* soap, const void* list, int generation,
                                      const char* context) const;
    void buildAlerts(const std::vector<AlertEntry>& entries, Tolvane::AlertList& alerts) const;
    int switchAlerts(const std::vector<AlertEntry>& entries);

    const std::string printerName_;
    const std::string registeredAlertsUri_;
    const std::string activeAlertsUri_;
    qmowsSession* const session_;
    Tolvane::IAlertsSetter* const setter_;
};

}  // namespace WebServiceHost

#endif
