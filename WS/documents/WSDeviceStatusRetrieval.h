// Turns the printer's device-status tree (second-generation DeviceStatus,
// first-generation DeviceStatus or the legacy Status message) into the
// model's device status, writing only when the tree differs from the
// current snapshot, and tells the walk whether the printer has just become
// reachable again.
//
//   qmowsDeviceStatusRetrieval retrieval(printerName, &session, &deviceStatusSetter);
//   int reachability = 0;
//   if (retrieval.update(treeUri, reachability) == 0) { /* store the revision */ }
//
// Threads: the printer's updater thread only (it uses the session's tree
// context); no state of its own between calls.
#ifndef ZVTL_WS_WSDEVICESTATUSRETRIEVAL_H
#define ZVTL_WS_WSDEVICESTATUSRETRIEVAL_H

#include <cstdint>
#include <string>
#include <vector>

#include "printer/core/OptionalEnum.h"
#include "printer/status/DeviceActivity.h"
#include "printer/status/DeviceStatusTypes.h"
#include "printer/status/IDeviceStatusSetter.h"

namespace WebServiceHost {

class qmowsSession;

class qmowsDeviceStatusRetrieval {
public:
    // Result codes of update.
    enum : int32_t { Applied = 0, Unusable = 4, NoTopLevelStatus = 5 };
    // Reachability changes.
    enum : int32_t { ReachabilitySame = 0, BecameUnreachable = 1, BecameReachable = 2 };

    // The tree's values converted to the model, with what the document has.
    struct TreeValues {
        OptionalEnum<PrinterStatus> mostRelevantStatus;
        OptionalEnum<DeviceStatusSeverity> severity;
        std::vector<OptionalEnum<PrinterStatus>> statuses;  // absent: empty
        bool hasMostRelevantActivity = false;
        DeviceActivity mostRelevantActivity{true, DeviceActivityNameNoActivity, true,
                                            DeviceActivityTypeUserBackground};
        std::vector<DeviceActivity> activities;  // absent: empty
        bool hasReadyToExecute = false;
        std::vector<OptionalEnum<DeviceActivityName>> readyToExecute;
    };

    qmowsDeviceStatusRetrieval(const std::string& printerName, qmowsSession* session,
                               Tolvane::IDeviceStatusSetter* setter);
    virtual ~qmowsDeviceStatusRetrieval();
    qmowsDeviceStatusRetrieval(const qmowsDeviceStatusRetrieval&) = delete;
    qmowsDeviceStatusRetrieval& operator=(const qmowsDeviceStatusRetrieval&) = delete;

    // Reads the tree at treeUri and applies it; 0, 4 or 5 (see above).
    int update(const std::string& treeUri, int& reachabilityChange);
    // Applies a parsed tree of the given binding type (document may be null,
    // as after a failed read), as update does after its read.
    int apply(const void* document, int type, int& reachabilityChange);

    // Second-generation texts looked up in their schema tables and
    // converted; a text the table lacks gives {valid, 0} silently.
    OptionalEnum<PrinterStatus> getDeviceStatusType(const std::string& text) const;
    OptionalEnum<DeviceStatusSeverity> getDeviceStatusSeverity(const std::string& text) const;
    OptionalEnum<DeviceActivityType> getActivityType(const std::string& text) const;
    OptionalEnum<DeviceActivityName> getActivityName(const std::string& text) const;

private:
    // False (the document is unusable) without a status overview, its most
    // relevant status or its severity.
    bool readSecondGeneration(const void* document, TreeValues& values) const;
    bool readFirstGeneration(const void* document, TreeValues& values) const;
    int updateSnapshot(const TreeValues& values, int& reachabilityChange);
    int updateLegacyStatus(const void* document, int& reachabilityChange);
    int reachabilityOfCurrentStatus(Tolvane::IDeviceStatus* deviceStatus);
    void assertion(int line, const char* text) const;

    const std::string printerName_;
    qmowsSession* const session_;
    Tolvane::IDeviceStatusSetter* const setter_;
};

}  // namespace WebServiceHost

#endif
