// The back-ends' write access to the device status. Every write logs the
// device-status block(s) and notifies the subscribers as each operation says.
//
// Threads: the printer's updater thread, and the REST client's thread for
// connection-state changes; the element serialises them.
#ifndef ZVTL_PRINTER_IDEVICESTATUSSETTER_H
#define ZVTL_PRINTER_IDEVICESTATUSSETTER_H

#include <string>
#include <vector>

#include "printer/core/OptionalEnum.h"
#include "printer/status/DeviceActivity.h"
#include "printer/status/DeviceStatusTypes.h"
#include "printer/status/IDeviceStatus.h"

namespace Tolvane {

class IDeviceStatusSetter {
public:
    virtual IDeviceStatus* getDeviceStatus() = 0;
    // Marks the printer as legacy with its status message; always logs and
    // notifies.
    virtual void setLegacyStatus(const std::string& message,
                                 OptionalEnum<PrinterStatusLegacyCategory> category) = 0;
    // Makes status the only reported status (severity Ok) unless it is
    // already the current one or keepCurrent is set; NotInitialized is
    // written every time keepCurrent is false.
    virtual void setTopLevelStatus(OptionalEnum<PrinterStatus> status, bool keepCurrent) = 0;
    // Replaces everything but the legacy fields and the all-trees-read flag;
    // a null mostRelevant keeps the current most relevant activity.
    virtual void setDeviceStatus(OptionalEnum<PrinterStatus> status,
                                 OptionalEnum<DeviceStatusSeverity> severity,
                                 std::vector<OptionalEnum<PrinterStatus>> statuses,
                                 const DeviceActivity* mostRelevant,
                                 const std::vector<DeviceActivity>& activities,
                                 const std::vector<OptionalEnum<DeviceActivityName>>& readyToExecute) = 0;
    // Notifies when the flag changes; logs nothing.
    virtual void setAllTreesRead(bool allTreesRead) = 0;

protected:
    ~IDeviceStatusSetter() = default;
};

}  // namespace Tolvane

#endif
