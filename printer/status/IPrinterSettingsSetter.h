// The back-end's write access to the printer settings.
//
// Threads: the printer's updater thread.
#ifndef ZVTL_PRINTER_IPRINTERSETTINGSSETTER_H
#define ZVTL_PRINTER_IPRINTERSETTINGSSETTER_H

#include "printer/status/IPrinterSettings.h"

namespace Tolvane {

class IPrinterSettingsSetter {
public:
    // Copies quality's extra passes into the snapshot and notifies, unless
    // quality is the snapshot's own object (or null). Logs nothing: the
    // writer logs the settings block itself.
    virtual void setPrintingQuality(
        IPrinterSettings::IDefaultPrintingConfigurationSnapshot::IPrintingQuality* quality) = 0;
    virtual IPrinterSettings* getPrinterSettings() = 0;

protected:
    ~IPrinterSettingsSetter() = default;
};

}  // namespace Tolvane

#endif
