// The state of one alert for the client: active or cleared, its time stamp
// and its severity. It reads the printer's current values at each getter
// call.
//
// Threads: any client thread, and the updater thread inside a callback.
#ifndef ZVTLHOST_IALERTSNAPSHOTVREL_H
#define ZVTLHOST_IALERTSNAPSHOTVREL_H

#include <cstdint>

class IAlertVrel;

class IAlertSnapshotVrel {
public:
    // Client alert severity (getSeverity returns int32_t).
    enum Severity : int32_t {
        SeverityInformative = 0,
        SeverityWarning = 1,
        SeverityError = 2,
        // Not yet written by the printer, or a severity outside its table.
        SeverityUnknown = 100,
    };

    virtual bool isActive() = 0;
    virtual int64_t getTimestamp() = 0;
    virtual IAlertVrel* getAlert() = 0;
    virtual int32_t getSeverity() = 0;
    virtual ~IAlertSnapshotVrel() = default;
};

#endif
