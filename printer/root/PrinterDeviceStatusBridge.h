// Lets one class implement both IDeviceStatus and IPrinterSettings, whose
// getSnapshot take no arguments but return different types: this base
// answers the device-status getSnapshot through a differently named hook.
#ifndef ZVTL_PRINTER_PRINTERDEVICESTATUSBRIDGE_H
#define ZVTL_PRINTER_PRINTERDEVICESTATUSBRIDGE_H

#include "printer/status/IDeviceStatus.h"

namespace Tolvane {

class PrinterDeviceStatusBridge : public IDeviceStatus {
public:
    IStatusSnapshot* getSnapshot() final { return getDeviceStatusSnapshot(); }

protected:
    virtual IStatusSnapshot* getDeviceStatusSnapshot() = 0;
};

}  // namespace Tolvane

#endif
