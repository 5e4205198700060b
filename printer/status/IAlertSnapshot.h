// The state of one printer alert: active or cleared, its time stamp and its
// severity, in a reference-counted snapshot written in place by the back-end.
//
// Threads: read on client threads while the back-end's updater thread
// writes; the implementation guards the values and copies them out.
#ifndef ZVTL_PRINTER_IALERTSNAPSHOT_H
#define ZVTL_PRINTER_IALERTSNAPSHOT_H

#include <cstdint>

namespace Tolvane {

class IAlert;

class IAlertSnapshot {
public:
    // As the printer reports it; SeverityNotWritten until the back-end wrote
    // the snapshot.
    enum Severity : int32_t {
        SeverityInformative = 0,
        SeverityWarning = 1,
        SeverityError = 2,
        SeverityNotWritten = 100,
    };

    virtual bool isActive() const = 0;
    virtual int64_t getTimestamp() const = 0;
    virtual IAlert* getAlert() const = 0;
    virtual Severity getSeverity() const = 0;
    virtual ~IAlertSnapshot() = default;
};

}  // namespace Tolvane

#endif
