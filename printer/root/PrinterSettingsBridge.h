// Lets one class implement both IPrinterSettings and IDeviceStatus, whose
// getSnapshot take no arguments but return different types: this base
// answers the settings getSnapshot through a differently named hook.
#ifndef ZVTL_PRINTER_PRINTERSETTINGSBRIDGE_H
#define ZVTL_PRINTER_PRINTERSETTINGSBRIDGE_H

#include "printer/status/IPrinterSettings.h"

namespace Tolvane {

class PrinterSettingsBridge : public IPrinterSettings {
public:
    IDefaultPrintingConfigurationSnapshot* getSnapshot() final { return getSettingsSnapshot(); }

protected:
    virtual IDefaultPrintingConfigurationSnapshot* getSettingsSnapshot() = 0;
};

}  // namespace Tolvane

#endif
