// The printer settings' change-log block, written by the back-end after it
// stored the printing quality. Runs on the caller's thread under the log
// lock and holds one snapshot reference for its duration.
#ifndef ZVTL_PRINTER_PRINTERSETTINGSLOG_H
#define ZVTL_PRINTER_PRINTERSETTINGSLOG_H

#include <string>

#include "printer/status/IPrinterSettings.h"

// "(Settings)" block of the default printing configuration.
void dumpDefaultPrintingConfiguration(Tolvane::IPrinterSettings* settings, const std::string& printerName);

#endif
