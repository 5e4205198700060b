/*
 * Writes a four-line block describing a queue to the log, unless such blocks are being dropped or
 * the queue is null.
 */
#include "printer/jobs/JobQueueLog.h"

#include "printer/core/ControlEscape.h"
#include "printer/core/CoreLog.h"
#include "printer/jobs/records/JobTypesText.h"

void dumpJobQueue(Tolvane::IJobQueueSystemStatus::IJobQueue* queue, const std::string& printerName,
                  const std::string& url) {
    // Tested first, so a dropped block costs no queue call and no string building.
    if (logDropsBlock()) {
        return;
    }
    if (queue == nullptr) {
        return;
    }
    const std::string name = queue->getName();
    const std::string type = queue->getType().toString("");

    lockLog();
    auto line = [&printerName](const std::string& text) {
        createLogRecord(kLogDetail, printerName) << "(JobQue)" << formatPrinterColumn(printerName) << text;
    };
    line("Job queue added! (printer " + printerName + ")");
    // Escaped so that a line break inside the name cannot split the record.
    line("\tname = " + escapeControlCharacters(name));
    line("\ttype = " + type);
    line("\turl = " + escapeControlCharacters(url));
    flushLogRecords();
}
