/*
 * Logs the extra passes of the default printing configuration from one snapshot, as a three-record
 * block under the log lock.
 */
#include "printer/status/PrinterSettingsLog.h"

#include "printer/core/CoreLog.h"

void dumpDefaultPrintingConfiguration(Tolvane::IPrinterSettings* settings, const std::string& printerName) {
    if (logDropsBlock()) {
        return;
    }
    if (settings == nullptr) {
        return;
    }
    // Takes a reference that deleteSnapshot gives back at the end; a new return after the null
    // check must give it back too.
    Tolvane::IPrinterSettings::IDefaultPrintingConfigurationSnapshot* snapshot = settings->getSnapshot();
    if (snapshot == nullptr) {
        return;
    }
    // Formatted once, before the lock, for the three records.
    const std::string column = formatPrinterColumn(printerName);
    lockLog();
    createLogRecord(kLogDetail, printerName) << "(Settings)" << column << "Default Printing Configuration "
                                             << " {";
    // The valid flag is not consulted: an invalid value prints its table text.
    createLogRecord(kLogDetail, printerName)
        << "(Settings)" << column << "\tExtra passes                      "
        << snapshot->getPrintingQuality()->getExtraPasses().toString("");
    createLogRecord(kLogDetail, printerName) << "(Settings)" << column << " }";
    flushLogRecords();
    settings->deleteSnapshot(snapshot);
}
