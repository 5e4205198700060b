/*
 * Turns a parsed alert tree of either schema generation into plain AlertEntry records and applies
 * those to alert objects. Both paths meet in entriesOf, which hides the difference between the
 * soap10 and soap20 types. Loading then goes through buildAlerts, which makes new alerts in the
 * caller's list, while updating goes through switchAlerts, which changes alerts the setter already
 * holds. The apply methods check the type number before they cast a document.
 */
#include "WS/documents/WSAlertRetrieval.h"

#include <memory>

#include "WS/documents/WSSession.h"
#include "WS/schema/ParseStreamValue.h"
#include "WS/schema/WSSchemaConverter.h"
#include "WS/transport/SoapLookUpContext.h"
#include "WS/transport/SoapSessionHolder.h"
#include "printer/core/CoreLog.h"
#include "printer/core/ListCap.h"
#include "printer/status/AlertImpl.h"
#include "printer/status/AlertSnapshotImpl.h"
#include "soap10H.h"
#include "soap20H.h"

namespace WebServiceHost {

namespace {

// Writes the state of one alert's snapshot in place; notifies when asked.
void writeAlert(Tolvane::IAlert* alert, bool active, const qmowsAlertRetrieval::AlertEntry* entry,
                bool notify) {
    // Without a snapshot there is neither a write nor a notification, and the alert keeps the
    // state it had.
    Tolvane::IAlertSnapshot* snapshot = alert->getSnapshot();
    if (snapshot == nullptr) {
        return;
    }
    if (auto* impl = dynamic_cast<Tolvane::AlertSnapshotImpl*>(snapshot)) {
        impl->setActive(active);
        // An alert that dropped out of the document comes with a null entry: only its active flag
        // changes, and the last timestamp and severity stay.
        if (entry != nullptr) {
            impl->setTimestamp(entry->timestamp);
            impl->setSeverity(entry->severity);
        }
    }
    // The snapshot goes back before subscribers are told, so none is held here while they run.
    alert->deleteSnapshot(snapshot);
    if (notify) {
        if (auto* impl = dynamic_cast<Tolvane::AlertImpl*>(alert)) {
            impl->notifySubscribers();
        }
    }
}

// The scalars are read as text: one that is unreadable reads 0 (false) with
// an error line naming context, and the alert is still read.
template <class Alert>
void readCommon(const Alert& alert, qmowsAlertRetrieval::AlertEntry& entry, const char* context,
                const std::string& printer) {
    // FullName is dereferenced unchecked because entriesOf skips alerts without one before it
    // calls this. The template serves both generations, whose members have the same names.
    entry.fullName = *alert.FullName;
    entry.cardinalName = alert.CardinalName != nullptr ? *alert.CardinalName : std::string();
    entry.id = readIntegerText<int64_t>(alert.Id, 0, context, "Alert/Id", printer);
    entry.timestamp = readDateTimeText(alert.Timestamp, context, "Alert/Timestamp", printer);
    entry.raised = readBooleanText(alert.IsRaised, false, context, "Alert/IsRaised", printer);
}

}  // namespace

// Neither pointer is owned or checked, so session and setter must outlive this object. The URIs
// are joined as text: "/a" gives "/a/ActiveAlerts".
qmowsAlertRetrieval::qmowsAlertRetrieval(const std::string& printerName, const std::string& alertsUri,
                                         qmowsSession* session, Tolvane::IAlertsSetter* setter)
    : printerName_(printerName),
      registeredAlertsUri_(alertsUri + "/RegisteredAlerts"),
      activeAlertsUri_(alertsUri + "/ActiveAlerts"),
      session_(session),
      setter_(setter) {}

qmowsAlertRetrieval::~qmowsAlertRetrieval() = default;

// The list is untyped, so generation alone selects the cast: 1 means soap10 and any other number
// soap20. It has to match the type the caller checked. A null list gives no entries, just like an
// empty one.
std::vector<qmowsAlertRetrieval::AlertEntry> qmowsAlertRetrieval::entriesOf(struct soap* soap,
                                                                            const void* list, int generation,
                                                                            const char* context) const {
    std::vector<AlertEntry> entries;
    if (list == nullptr) {
        return entries;
    }
    Tolvane::ListCap cap("alerts", printerName_);
    if (generation == 1) {
        for (const soap10::qmowsns22__Alert& alert :
             static_cast<const soap10::qmowsns22__AlertList*>(list)->Alert) {
            // The cap counts before the name check, so a nameless alert uses up a place too. Once
            // it refuses, the rest of the list is dropped and the entries so far are kept.
            if (!cap.admit()) {
                break;
            }
            if (alert.FullName == nullptr) {
                continue;
            }
            AlertEntry entry;
            readCommon(alert, entry, context, printerName_);
            if (alert.Severity != nullptr) {
                entry.severity = qmowsConverter::fromSchemaToTL(
                    qmowsConverter::schemaCode(soap, *alert.Severity, soap10::soap_s2qmowsns22__Severity),
                    printerName_);
            }
            entries.push_back(entry);
        }
        return entries;
    }
    for (const soap20::qmows2ns__Alert& alert :
         static_cast<const soap20::qmows2ns__AlertList*>(list)->Alert) {
        if (!cap.admit()) {
            break;
        }
        if (alert.FullName == nullptr) {
            continue;
        }
        AlertEntry entry;
        readCommon(alert, entry, context, printerName_);
        soap20::qmows2ns__AlertSeverityValues code;
        // The look-up can set soap->error on a text it does not know. In an update soap is the
        // tree's own context, so the earlier value is put back below and one odd severity does not
        // look like a failed read.
        const int error = soap->error;
        // A text outside the schema's list has no code to convert: it stays
        // at the value of an unknown severity, without an assertion.
        if (alert.Severity != nullptr &&
            soap20::soap_s2qmows2ns__AlertSeverityValues(soap, alert.Severity->c_str(), &code) == SOAP_OK) {
            entry.severity = qmowsConverter::fromSchemaToTL(code, printerName_);
        }
        soap->error = error;
        entries.push_back(entry);
    }
    return entries;
}

bool qmowsAlertRetrieval::loadRegisteredAlerts(Tolvane::AlertList& alerts) {
    int type = 0;
    void* document = session_->getAlertsTree(registeredAlertsUri_, type);
    const bool read = applyRegisteredAlerts(document, type, alerts);
    // The holder's context carries the document, so it is released only after the apply step has
    // copied what it needs. This also runs when the read gave no document or an unexpected one.
    session_->holder(qmowsSession::AlertsHolder).releaseSession();
    return read;
}

bool qmowsAlertRetrieval::applyRegisteredAlerts(const void* document, int type, Tolvane::AlertList& alerts) {
    // Emptied before any check, so every false return leaves an empty list and not the entries of
    // an earlier load.
    alerts.clear();
    if (document == nullptr) {
        logAlert("Invalid or unknown Alert object", printerName_, kLogInfo);
        return false;
    }
    if (type != SOAP_TYPE_soap10_qmowsns22__RegisteredAlerts &&
        type != SOAP_TYPE_soap20_qmows2ns__RegisteredAlerts) {
        logAlert("Unexpected Alert object", printerName_, kLogWarning);
        return false;
    }
    const bool first = type == SOAP_TYPE_soap10_qmowsns22__RegisteredAlerts;
    logAlert(first ? "Using SOAP_TYPE__qmowsns22__RegisteredAlerts"
                   : "Using SOAP_TYPE_soap20__qmows2ns__RegisteredAlerts",
             printerName_, kLogInfo);
    // The holder's context is busy with the document: the look-ups get
    // one of their own.
    SoapLookUpContext lookUp = newSoapLookUpContext();
    const void* list = first ? static_cast<const void*>(
                                   static_cast<const soap10::qmowsns22__RegisteredAlerts*>(document)->List)
                             : static_cast<const void*>(
                                   static_cast<const soap20::qmows2ns__RegisteredAlerts*>(document)->List);
    if (!lookUp) {
        return false;
    }
    buildAlerts(entriesOf(lookUp.get(), list, first ? 1 : 2, "qmowsAlertRetrieval::loadRegisteredAlerts"),
                alerts);
    return true;
}

void qmowsAlertRetrieval::buildAlerts(const std::vector<AlertEntry>& entries,
                                      Tolvane::AlertList& alerts) const {
    for (const AlertEntry& entry : entries) {
        // The list holds raw owning pointers, and each alert made here lives until someone such as
        // releaseAlerts deletes it. Two entries with the same full name make two alerts.
        auto* alert = new Tolvane::AlertImpl(entry.fullName, entry.cardinalName, entry.id, printerName_);
        // A new alert has no subscribers yet.
        writeAlert(alert, entry.raised, &entry, false);
        alerts.push_back(alert);
    }
}

void qmowsAlertRetrieval::releaseAlerts(Tolvane::AlertList& alerts) {
    for (Tolvane::IAlert*& alert : alerts) {
        delete alert;
        alert = nullptr;
    }
    alerts.clear();
}

int qmowsAlertRetrieval::updateActiveAlerts() {
    int type = 0;
    void* document = session_->getTree(activeAlertsUri_, type, "Alerts");
    return applyActiveAlerts(session_->getTreeContext(), document, type);
}

int qmowsAlertRetrieval::applyActiveAlerts(struct soap* soap, const void* document, int type) {
    // A failed read leaves the alerts as they are. An ActiveAlerts document without a list is
    // different: it gives no entries, so switchAlerts turns the active alerts off and returns
    // Applied.
    if (document == nullptr) {
        logAlert("Invalid or unknown Alert object", printerName_, kLogInfo);
        return Unusable;
    }
    if (type == SOAP_TYPE_soap10_qmowsns22__ActiveAlerts) {
        logAlert("Using SOAP_TYPE__qmowsns22__ActiveAlerts", printerName_, kLogInfo);
        return switchAlerts(entriesOf(soap,
                                      static_cast<const soap10::qmowsns22__ActiveAlerts*>(document)->List, 1,
                                      "qmowsAlertRetrieval::updateActiveAlerts"));
    }
    if (type == SOAP_TYPE_soap20_qmows2ns__ActiveAlerts) {
        logAlert("Using SOAP_TYPE_soap20__qmows2ns__ActiveAlerts", printerName_, kLogInfo);
        return switchAlerts(entriesOf(soap,
                                      static_cast<const soap20::qmows2ns__ActiveAlerts*>(document)->List, 2,
                                      "qmowsAlertRetrieval::updateActiveAlerts"));
    }
    logAlert("Unexpected Alert object", printerName_, kLogWarning);
    return Unusable;
}

int qmowsAlertRetrieval::switchAlerts(const std::vector<AlertEntry>& entries) {
    // Loading, releasing and replacing the alerts wait until the pass is
    // done: every alert taken from the lists below lives until then.
    std::unique_lock<std::mutex> writes = setter_->lockAlertWrites();
    // The list is taken once, so an alert switched on below stays in it, and a second entry with
    // the same name writes that alert again.
    Tolvane::AlertList inactive = setter_->getInactiveAlerts();
    for (const AlertEntry& entry : entries) {
        for (Tolvane::IAlert* alert : inactive) {
            if (alert->getFullName() == entry.fullName) {
                writeAlert(alert, entry.raised, &entry, true);
                break;
            }
        }
    }
    // Asked for after the first loop, so alerts just switched on may be in it; their names are in
    // entries and they stay on. With A active, B inactive and only B listed as raised, the first
    // loop turns B on and this one turns A off.
    for (Tolvane::IAlert* alert : setter_->getActiveAlerts()) {
        const std::string name = alert->getFullName();
        bool listed = false;
        for (const AlertEntry& entry : entries) {
            listed = listed || entry.fullName == name;
        }
        if (!listed) {
            writeAlert(alert, false, nullptr, true);
        }
    }
    return Applied;
}

}  // namespace WebServiceHost
