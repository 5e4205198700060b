// The printer's device status for the client: the most relevant status with
// its severity and status list, the legacy message, and the activities.
//
//   IDeviceStatusVrel::IStatusSnapshot* s = handle.deviceStatus->getSnapshot();
//   int32_t status = s->getStatusOverview()->getMostRelevantStatus();
//   handle.deviceStatus->deleteSnapshot(s);
//
// Snapshots: every getSnapshot gives a new snapshot, to be given back once
// with deleteSnapshot; it reads the printer's current values at each getter
// call. The snapshot passed to onStatusChange belongs to the library and is
// valid until the callback returns; never give it back.
//
// Threads: any client thread may call; onStatusChange runs on the printer's
// updater thread, with no lock of the library held, so a callback may read,
// subscribe or unsubscribe (itself or another subscriber). One exception: a
// REST printer's change to Awake or Unreachable as its connection opens or
// fails is told on the REST connection's own thread, which holds that
// printer's REST client lock meanwhile; such a callback may do the same, but
// must not wait for another thread that calls into that printer.
//
// Freeing a subscriber: once unsubscribe has returned on a thread that is
// not inside a callback of the library, no callback reaches that subscriber
// again (unsubscribe waits for a call to it under way on another thread), and
// the client may free it. Inside a callback unsubscribe does not wait, so a
// call under way on another thread may still reach the subscriber; an
// unsubscribe of it made later off every callback waits for that call too.
#ifndef ZVTLHOST_IDEVICESTATUSVREL_H
#define ZVTLHOST_IDEVICESTATUSVREL_H

#include <cstdint>
#include <string>
#include <vector>

#include "zvtlhost/DeviceActivityVrel.h"

class IDeviceStatusVrel {
public:
    // Client printer status (the getters return int32_t).
    enum PrinterStatus : int32_t {
        PrinterStatusUnknownByTLH = -1,
        PrinterStatusAwake = 0,
        PrinterStatusSleep = 1,
        PrinterStatusUnreachable = 2,
        PrinterStatusTurnOff = 3,
        PrinterStatusLegacyUserReportedTopLevelStatus = 4,
        PrinterStatusWithAlerts = 5,
        PrinterStatusBusyWithActivities = 6,
        PrinterStatusWithSystemErrors = 7,
        PrinterStatusNotInitialized = 8,
    };
    enum Severity : int32_t {
        SeverityUnknownByTLH = -1,
        SeverityOk = 0,
        SeverityWarning = 1,
        SeverityError = 2,
        SeveritySevere = 3,
    };
    enum LegacyCategory : int32_t {
        LegacyCategoryUnknownByTLH = -1,
        LegacyCategoryReady = 0,
        LegacyCategoryVormela = 1,
        LegacyCategoryInfo = 2,
        LegacyCategoryWarning = 3,
        LegacyCategoryError = 4,
        LegacyCategoryWorking = 5,
    };
    enum ActivityType : int32_t {
        ActivityTypeUnknownByTLH = -1,
        ActivityTypeSystem = 0,
        ActivityTypeUserBackground = 1,
        ActivityTypeUserInteractive = 2,
    };
    enum ActivityName : int32_t {
        ActivityNameUnknownByTLH = -1,
        ActivityNameNoActivity = 0,
        ActivityNameProcessing = 1,
        ActivityNamePrinting = 2,
        ActivityNameScanning = 3,
        ActivityNameReplacingConsumables = 4,
        ActivityNameDeviceMaintenance = 5,
        ActivityNameDeviceReshiping = 6,
        ActivityNameDeviceOptimizing = 7,
        ActivityNameUpgrade = 8,
        ActivityNameInstallingAccessory = 9,
        ActivityNamePreparingToPrint = 10,
        ActivityNameDrying = 11,
        ActivityNameTerminatingPrint = 12,
        ActivityNameCancellingPrint = 13,
        ActivityNameCheckingPrinter = 14,
    };

    class IStatusSnapshot {
    public:
        class IStatusOverview {
        public:
            virtual ~IStatusOverview() = default;
            virtual int32_t getMostRelevantStatus() = 0;
            // Empties statuses, then appends the printer's statuses in order.
            virtual void getStatusList(std::vector<int32_t>& statuses) = 0;
            virtual int32_t getSeverity() = 0;
            // A legacy printer's message and category; for other printers
            // the message is left as it is and the category is that of
            // "unknown". Returns the category it stored.
            virtual int32_t getUserReportedTopLevelStatus(std::string& message, int32_t& category) = 0;
            virtual bool isAllTreesRead() = 0;
        };

        // Owned by the snapshot; the same object on every call.
        virtual IStatusOverview* getStatusOverview() = 0;
        // Empties activities, then appends the printer's activities in order.
        virtual void getActivities(std::vector<DeviceActivityVrel>& activities) = 0;
        // Owned by the snapshot and rewritten by each call; null when the
        // printer reports none.
        virtual DeviceActivityVrel* getMostRelevantActivity() = 0;
        virtual ~IStatusSnapshot() = default;
    };

    class IDeviceStatusSubscriber {
    public:
        virtual void onStatusChange(IStatusSnapshot* snapshot) = 0;
        virtual ~IDeviceStatusSubscriber() = default;
    };

    // Null when the printer has no device status.
    virtual IStatusSnapshot* getSnapshot() = 0;
    // One entry per call (the same subscriber may be entered twice and is
    // then called twice per change); false for a null subscriber.
    virtual bool subscribe(IDeviceStatusSubscriber* subscriber) = 0;
    // Removes the subscriber's oldest entry; returns it, or null when the
    // subscriber had none (nothing else changes then).
    virtual IDeviceStatusSubscriber* unsubscribe(IDeviceStatusSubscriber* subscriber) = 0;
    // Gives back and destroys a snapshot from getSnapshot; false for null.
    virtual bool deleteSnapshot(IStatusSnapshot* snapshot) = 0;
    virtual ~IDeviceStatusVrel() = default;
};

#endif
