/*
 * Brings the printer's device status up to date from one parsed status tree. Trees of the two
 * newer forms are first converted into a TreeValues record, which updateSnapshot compares with the
 * current snapshot and hands to the setter only when something differs. The legacy form skips that
 * record and goes straight to the setter as a message and a category. Each path also works out
 * whether the printer became reachable or unreachable, which the caller gets through an out
 * parameter beside the result code. The text look-ups run on the session's tree context, so they
 * belong to the thread that reads the tree.
 */
#include "WS/documents/WSDeviceStatusRetrieval.h"

#include "WS/schema/SchemaTextLookUp.h"

#include <algorithm>

#include "WS/documents/WSSession.h"
#include "WS/schema/WSSchemaConverter.h"
#include "printer/core/CoreLog.h"
#include "printer/status/DeviceSnapshotImpl.h"
#include "soap10H.h"
#include "soap20H.h"

namespace WebServiceHost {

namespace {

const char kUnit[] = "WS/WSDeviceStatusRetrieval";

// Makes two lists comparable regardless of order while keeping repeats: 3, 1, 3 and 3, 3, 1 both
// become 1, 3, 3, but 1, 3 stays different. Only the value member of an entry counts.
template <class T>
std::vector<int32_t> sortedValues(const std::vector<OptionalEnum<T>>& list) {
    std::vector<int32_t> values;
    values.reserve(list.size());
    for (const OptionalEnum<T>& entry : list) {
        values.push_back(entry.value);
    }
    std::sort(values.begin(), values.end());
    return values;
}

// Two activities are equal when their type and name values match; nothing else they carry is
// compared.
bool sameActivity(const DeviceActivity& a, const DeviceActivity& b) {
    return a.getType().value == b.getType().value && a.getName().value == b.getName().value;
}

}  // namespace

// The session and the setter are borrowed, not owned, and are used without a null check, so both
// must outlive this object.
qmowsDeviceStatusRetrieval::qmowsDeviceStatusRetrieval(const std::string& printerName, qmowsSession* session,
                                                       Tolvane::IDeviceStatusSetter* setter)
    : printerName_(printerName), session_(session), setter_(setter) {}

qmowsDeviceStatusRetrieval::~qmowsDeviceStatusRetrieval() = default;

// The line is a parameter so that callers can pass their own __LINE__; taken in here it would be
// the same for every report.
void qmowsDeviceStatusRetrieval::assertion(int line, const char* text) const {
    reportAssertion(kUnit, line, text, printerName_);
}

// A text the look-up does not accept becomes the unknown status instead of failing the whole tree.
// The variable code has no initial value, so it may be read only after a successful look-up. The
// three methods below follow the same pattern for their own enumerations.
OptionalEnum<PrinterStatus> qmowsDeviceStatusRetrieval::getDeviceStatusType(const std::string& text) const {
    soap20::qmows2ns__DeviceStatusTypeValues code;
    if (!lookUpSchemaCode(session_->getTreeContext(), text, soap20::soap_s2qmows2ns__DeviceStatusTypeValues,
                          code)) {
        return OptionalEnum<PrinterStatus>(true, PrinterStatusUnknownByTLH);
    }
    return qmowsConverter::fromSchemaToTL(code, printerName_);
}

OptionalEnum<DeviceStatusSeverity> qmowsDeviceStatusRetrieval::getDeviceStatusSeverity(
    const std::string& text) const {
    soap20::qmows2ns__DeviceStatusSeverityValues code;
    if (!lookUpSchemaCode(session_->getTreeContext(), text,
                          soap20::soap_s2qmows2ns__DeviceStatusSeverityValues, code)) {
        return OptionalEnum<DeviceStatusSeverity>(true, DeviceStatusSeverityUnknownByTLH);
    }
    return qmowsConverter::fromSchemaToTL(code, printerName_);
}

OptionalEnum<DeviceActivityType> qmowsDeviceStatusRetrieval::getActivityType(const std::string& text) const {
    soap20::qmows2ns__DeviceActivityTypeValues code;
    if (!lookUpSchemaCode(session_->getTreeContext(), text, soap20::soap_s2qmows2ns__DeviceActivityTypeValues,
                          code)) {
        return OptionalEnum<DeviceActivityType>(true, DeviceActivityTypeUnknownByTLH);
    }
    return qmowsConverter::fromSchemaToTL(code, printerName_);
}

OptionalEnum<DeviceActivityName> qmowsDeviceStatusRetrieval::getActivityName(const std::string& text) const {
    soap20::qmows2ns__DeviceActivityNameValues code;
    if (!lookUpSchemaCode(session_->getTreeContext(), text, soap20::soap_s2qmows2ns__DeviceActivityNameValues,
                          code)) {
        return OptionalEnum<DeviceActivityName>(true, DeviceActivityNameUnknownByTLH);
    }
    return qmowsConverter::fromSchemaToTL(code, printerName_);
}

// Reads the tree and leaves all judgement to apply, which also handles the null document of a
// failed read.
int qmowsDeviceStatusRetrieval::update(const std::string& treeUri, int& reachabilityChange) {
    reachabilityChange = ReachabilitySame;
    int type = 0;
    void* document = session_->getTree(treeUri, type, "DeviceStatus");
    return apply(document, type, reachabilityChange);
}

int qmowsDeviceStatusRetrieval::apply(const void* document, int type, int& reachabilityChange) {
    // The reset covers the early returns below, which leave without touching the value again.
    reachabilityChange = ReachabilitySame;
    TreeValues values;
    bool usable = false;
    // A null document is mapped to 0 whatever type says, so the cases that cast are reached only
    // with a document. Case 0 leaves usable false and ends in the same warning as a tree that
    // lacks its required members.
    switch (document == nullptr ? 0 : type) {
        case SOAP_TYPE_soap10_qmowsns19__Status:
            // The legacy tree has no overview or activity lists to compare, so it returns here
            // with its own result code.
            return updateLegacyStatus(document, reachabilityChange);
        case SOAP_TYPE_soap10_qmowsns14__DeviceStatus:
            usable = readFirstGeneration(document, values);
            break;
        case SOAP_TYPE_soap20_qmows2ns__DeviceStatus:
            usable = readSecondGeneration(document, values);
            break;
        case 0:
            break;
        default:
            logStatus("Unexpected DeviceStatusSystem object", printerName_, kLogWarning);
            return Unusable;
    }
    if (!usable) {
        logStatus("Invalid or unknown DeviceStatusSystem object", printerName_, kLogWarning);
        return Unusable;
    }
    return updateSnapshot(values, reachabilityChange);
}

bool qmowsDeviceStatusRetrieval::readSecondGeneration(const void* document, TreeValues& values) const {
    const auto* status = static_cast<const soap20::qmows2ns__DeviceStatus*>(document);
    // The overview with its most relevant status and severity is required. The check comes before
    // anything is written to values, so a false return leaves the record untouched. Everything
    // else in the tree is optional.
    const soap20::qmows2ns__StatusOverviewType* overview = status->StatusOverview;
    if (overview == nullptr || overview->MostRelevantStatus == nullptr ||
        overview->StatusSeverity == nullptr) {
        return false;
    }
    static const std::string kNone;
    // A missing type or name goes through the same look-up as a written one, with an empty text in
    // its place, so the pointers are never followed when null.
    auto activity = [this](const soap20::qmows2ns__DeviceActivityType& entry) {
        const OptionalEnum<DeviceActivityType> type =
            getActivityType(entry.Type != nullptr ? *entry.Type : kNone);
        const OptionalEnum<DeviceActivityName> name =
            getActivityName(entry.Name != nullptr ? *entry.Name : kNone);
        return DeviceActivity(true, name.value, true, type.value);
    };
    values.mostRelevantStatus = getDeviceStatusType(*overview->MostRelevantStatus);
    values.severity = getDeviceStatusSeverity(*overview->StatusSeverity);
    if (overview->StatusList != nullptr) {
        for (const std::string& entry : overview->StatusList->Status) {
            values.statuses.push_back(getDeviceStatusType(entry));
        }
    }
    if (const soap20::qmows2ns__ActivitiesOverviewType* activities = status->ActivitiesOverview) {
        if (activities->MostRelevantActivity != nullptr) {
            values.hasMostRelevantActivity = true;
            values.mostRelevantActivity = activity(*activities->MostRelevantActivity);
        }
        if (activities->CurrentActivities != nullptr) {
            for (const soap20::qmows2ns__DeviceActivityType& entry :
                 activities->CurrentActivities->DeviceActivity) {
                values.activities.push_back(activity(entry));
            }
        }
    }
    // The flag records that the element was there, even with no names in it. updateSnapshot needs
    // this to tell an empty list, which it compares, from an absent one, which it does not.
    if (status->ReadyToExecuteActivities != nullptr) {
        values.hasReadyToExecute = true;
        for (const std::string& entry : status->ReadyToExecuteActivities->ActivityName) {
            values.readyToExecute.push_back(getActivityName(entry));
        }
    }
    return true;
}

// Fills the same record from the older schema under the same rule for required members. The texts
// go through schemaCode and the converter here, not through the look-up methods that the second
// generation uses.
bool qmowsDeviceStatusRetrieval::readFirstGeneration(const void* document, TreeValues& values) const {
    const auto* status = static_cast<const soap10::qmowsns14__DeviceStatus*>(document);
    const soap10::qmowsns14__StatusOverviewType* overview = status->StatusOverview;
    if (overview == nullptr || overview->MostRelevantStatus == nullptr ||
        overview->StatusSeverity == nullptr) {
        return false;
    }
    // The lambdas below capture this pointer by reference, so they must not outlive the call.
    struct soap* soap = session_->getTreeContext();
    auto statusOf = [&](const std::string& text) {
        return qmowsConverter::fromSchemaToTL(
            qmowsConverter::schemaCode(soap, text, soap10::soap_s2qmowsns14__StatusType), printerName_);
    };
    auto nameOf = [&](const std::string& text) {
        return qmowsConverter::fromSchemaToTL(
            qmowsConverter::schemaCode(soap, text, soap10::soap_s2qmowsns14__ActivityName), printerName_);
    };
    // An absent type or name has no code to convert: unknown, silently.
    auto activity = [&](const soap10::qmowsns14__ActivityEntryType& entry) {
        const int32_t type =
            entry.Type == nullptr
                ? DeviceActivityTypeUnknownByTLH
                : qmowsConverter::fromSchemaToTL(
                      qmowsConverter::schemaCode(soap, *entry.Type, soap10::soap_s2qmowsns14__ActivityType),
                      printerName_)
                      .value;
        const int32_t name =
            entry.Name == nullptr ? DeviceActivityNameUnknownByTLH : nameOf(*entry.Name).value;
        // The name comes before the type. Both are plain int32_t here, so swapping them would
        // compile and silently mix up the two enumerations.
        return DeviceActivity(true, name, true, type);
    };
    values.mostRelevantStatus = statusOf(*overview->MostRelevantStatus);
    values.severity = qmowsConverter::fromSchemaToTL(
        qmowsConverter::schemaCode(soap, *overview->StatusSeverity, soap10::soap_s2qmowsns14__StatusSeverity),
        printerName_);
    if (overview->StatusList != nullptr) {
        for (const std::string& entry : overview->StatusList->Status) {
            values.statuses.push_back(statusOf(entry));
        }
    }
    if (const soap10::qmowsns14__ActivitiesOverviewType* activities = status->ActivitiesOverview) {
        if (activities->MostRelevantActivity != nullptr) {
            values.hasMostRelevantActivity = true;
            values.mostRelevantActivity = activity(*activities->MostRelevantActivity);
        }
        if (activities->CurrentActivities != nullptr) {
            for (const soap10::qmowsns14__ActivityEntryType& entry :
                 activities->CurrentActivities->Activity) {
                values.activities.push_back(activity(entry));
            }
        }
    }
    if (status->ReadyToExecuteActivities != nullptr) {
        values.hasReadyToExecute = true;
        for (const std::string& entry : status->ReadyToExecuteActivities->ActivityName) {
            values.readyToExecute.push_back(nameOf(entry));
        }
    }
    return true;
}

// Compares in steps, from the overview to the ready-to-execute names, and skips the later
// comparisons once a difference is found, because the setter is given the complete set of values
// anyway. Applied means the tree was usable, not that something changed.
int qmowsDeviceStatusRetrieval::updateSnapshot(const TreeValues& values, int& reachabilityChange) {
    Tolvane::IDeviceStatus* deviceStatus = setter_->getDeviceStatus();
    if (deviceStatus == nullptr) {
        assertion(__LINE__, "printer status object is not available");
        return Unusable;
    }
    Tolvane::IDeviceStatus::IStatusSnapshot* snapshot = deviceStatus->getSnapshot();
    if (snapshot == nullptr) {
        assertion(__LINE__, "snapshot is not available");
        return Unusable;
    }
    Tolvane::IDeviceStatus::IStatusSnapshot::IStatusOverview* overview = snapshot->getStatusOverview();

    // The overview first: it always yields the reachability change.
    bool changed = false;
    reachabilityChange = ReachabilitySame;
    // With no overview the old status counts as -1, so it differs from any reported status with
    // another value and the new values get written.
    const int32_t oldStatus = overview != nullptr ? overview->getMostRelevantStatus().value : -1;
    if (oldStatus != values.mostRelevantStatus.value) {
        // The change is judged on the most relevant status alone. Unreachable followed by any
        // other status gives BecameReachable, the opposite gives BecameUnreachable, and
        // unreachable twice in a row never enters this block and stays ReachabilitySame.
        if (oldStatus == PrinterStatusUnreachable) {
            reachabilityChange = BecameReachable;
        } else if (values.mostRelevantStatus.value == PrinterStatusUnreachable) {
            reachabilityChange = BecameUnreachable;
        }
        changed = true;
    }
    if (!changed && overview != nullptr) {
        std::vector<OptionalEnum<PrinterStatus>> oldStatuses;
        overview->getDeviceStatuses(oldStatuses);
        // The reported statuses are a multiset: order aside, an entry gained,
        // lost or repeated is a change.
        changed = overview->getSeverity().value != values.severity.value ||
                  sortedValues(oldStatuses) != sortedValues(values.statuses);
    }
    if (!changed) {
        const std::optional<DeviceActivity> oldMostRelevant = snapshot->getMostRelevantActivity();
        // Compared only when both sides have an activity. A tree without one is therefore not
        // taken as a change against the default activity that is handed to the setter below.
        if (oldMostRelevant && values.hasMostRelevantActivity) {
            changed = !sameActivity(*oldMostRelevant, values.mostRelevantActivity);
        }
    }
    if (!changed) {
        // An absent activity list is the empty one.
        std::vector<DeviceActivity> oldActivities;
        snapshot->getActivities(oldActivities);
        // Order matters here, unlike for the statuses: A, B against B, A is a change. The sizes
        // are compared first because std::equal with three iterators would otherwise read past the
        // end of a shorter new list.
        changed =
            oldActivities.size() != values.activities.size() ||
            !std::equal(oldActivities.begin(), oldActivities.end(), values.activities.begin(), sameActivity);
    }
    // A tree without this element does not count as a change by itself. If something else changed,
    // though, the setter is given the empty list.
    if (!changed && values.hasReadyToExecute) {
        // The names are read through the implementation class. A snapshot of another class counts
        // as having none, so any reported name is then a change.
        const auto* impl = dynamic_cast<const Tolvane::DeviceSnapshotImpl*>(snapshot);
        const std::vector<OptionalEnum<DeviceActivityName>> oldReady =
            impl != nullptr ? impl->getReadyToExecuteActivities()
                            : std::vector<OptionalEnum<DeviceActivityName>>();
        changed = oldReady.size() != values.readyToExecute.size() ||
                  !std::equal(oldReady.begin(), oldReady.end(), values.readyToExecute.begin(),
                              [](const OptionalEnum<DeviceActivityName>& a,
                                 const OptionalEnum<DeviceActivityName>& b) { return a.value == b.value; });
    }

    if (changed) {
        logStatus("Updating device status snapshot from WS", printerName_, kLogInfo);
        // The setter gets a pointer to this local, which is gone at the end of the block. Without
        // a reported activity it is told "no activity" of the user-background type.
        const DeviceActivity mostRelevant =
            values.hasMostRelevantActivity
                ? values.mostRelevantActivity
                : DeviceActivity(true, DeviceActivityNameNoActivity, true, DeviceActivityTypeUserBackground);
        setter_->setDeviceStatus(values.mostRelevantStatus, values.severity, values.statuses, &mostRelevant,
                                 values.activities, values.readyToExecute);
    }
    // Returned only now, because overview was obtained from this snapshot and the comparisons
    // above read both. Any new return added after getSnapshot has to do this too.
    deviceStatus->deleteSnapshot(snapshot);
    return Applied;
}

// Used for the legacy form, where a document that arrived shows that the printer answers. If the
// stored status still says unreachable, the result is BecameReachable; it is never
// BecameUnreachable.
int qmowsDeviceStatusRetrieval::reachabilityOfCurrentStatus(Tolvane::IDeviceStatus* deviceStatus) {
    Tolvane::IDeviceStatus::IStatusSnapshot* snapshot = deviceStatus->getSnapshot();
    if (snapshot == nullptr) {
        assertion(__LINE__, "snapshot is not available");
        return ReachabilitySame;
    }
    Tolvane::IDeviceStatus::IStatusSnapshot::IStatusOverview* overview = snapshot->getStatusOverview();
    // Worked out before the snapshot is given back, since overview was obtained from it.
    const bool unreachable =
        overview != nullptr && overview->getMostRelevantStatus().value == PrinterStatusUnreachable;
    deviceStatus->deleteSnapshot(snapshot);
    return unreachable ? BecameReachable : ReachabilitySame;
}

int qmowsDeviceStatusRetrieval::updateLegacyStatus(const void* document, int& reachabilityChange) {
    Tolvane::IDeviceStatus* deviceStatus = setter_->getDeviceStatus();
    if (deviceStatus == nullptr) {
        assertion(__LINE__, "printer status object is not available");
        return Unusable;
    }
    // Judged before setLegacyStatus, on the status held until now, and before the check for a
    // top-level status. A caller can therefore get NoTopLevelStatus together with BecameReachable
    // and should look at both.
    reachabilityChange = reachabilityOfCurrentStatus(deviceStatus);
    const auto* status = static_cast<const soap10::qmowsns19__Status*>(document);
    // Each level of the legacy tree may be missing; a gap anywhere on the way gives null, which
    // the next check treats like an absent top-level status.
    const soap10::qmowsns19__StatusMessageType* topLevel =
        status->UserReported != nullptr && status->UserReported->Status != nullptr
            ? status->UserReported->Status->TopLevel
            : nullptr;
    // A top-level status without its message or category says nothing.
    if (topLevel == nullptr || topLevel->Message == nullptr || topLevel->Category == nullptr) {
        return NoTopLevelStatus;
    }
    // The category is looked up on the tree's own context, and the message is passed on as the
    // text the printer sent.
    const OptionalEnum<PrinterStatusLegacyCategory> category = qmowsConverter::fromSchemaToTL(
        qmowsConverter::schemaCode(session_->getTreeContext(), *topLevel->Category,
                                   soap10::soap_s2qmowsns19__StatusMessageCategory),
        printerName_);
    setter_->setLegacyStatus(*topLevel->Message, category);
    return Applied;
}

}  // namespace WebServiceHost
