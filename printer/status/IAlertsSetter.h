// The back-end's access to the loaded alerts, to keep their active state up
// to date while clients use them.
//
// Threads: the updater thread.
#ifndef ZVTL_PRINTER_IALERTSSETTER_H
#define ZVTL_PRINTER_IALERTSSETTER_H

#include <mutex>

#include "printer/status/IAlert.h"

namespace Tolvane {

class IAlertsSetter {
public:
    // The loaded alerts whose snapshot is active (inactive), sorted with
    // compareAlerts.
    virtual AlertList getActiveAlerts() = 0;
    virtual AlertList getInactiveAlerts() = 0;
    // Held by the back-end across a pass that writes and notifies the alerts
    // it got from the lists above: loading, releasing and replacing the
    // alerts wait for it, so no alert is destroyed under the writer. Alert
    // subscribers, called inside the pass, must not load or release alerts.
    virtual std::unique_lock<std::mutex> lockAlertWrites() = 0;

protected:
    ~IAlertsSetter() = default;
};

}  // namespace Tolvane

#endif
