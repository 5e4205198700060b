/*
 * Builds the lines of the client layer's dump log and sends them out in short locked sections.
 * createVrelDumpLine only opens a record and leaves the locking to its caller, while the reporters
 * go through one helper that locks, writes the tagged line, flushes, and then offers the same text
 * to the echo. The flush is also what releases the dump lock, so a section that has been opened
 * must reach its flush.
 */
#include "vrelkit/PrinterVrel/core/VrelDumpFrame.h"

#include "printer/core/ControlEscape.h"
#include "printer/core/CoreLog.h"
#include "printer/core/LogLines.h"
#include "vrelkit/PrinterVrel/core/VrelLog.h"

const char kTagIdent[] = "(Ident )";
const char kTagStatus[] = "(Status)";
const char kTagDiscov[] = "(Discov)";
const char kTagInDev[] = "(InDev )";
const char kTagOutDev[] = "(OutDev)";
const char kTagAlert[] = "(Alert )";
const char kTagJobQue[] = "(JobQue)";
const char kTagInk[] = "(Ink   )";
const char kTagPH[] = "(PH    )";
const char kTagMaint[] = "(Maint )";
const char kEchoWarning[] = "(WARNING)                (TL    )";
const char kEchoError[] = "(ERROR  )              (TL    )";

namespace {

// One reporter line as its own section, then its echo outside the lock.
void report(const char* tag, const std::string& text, const std::string& printer, int level,
            int echoSeverity) {
    lockVrelLog();
    createVrelDumpLine(level, tag, printer) << text;
    flushVrelLogRecords();
    // Comes after the flush because the echo opens a section of its own under the same lock. A
    // severity of kLogInfo makes it return at once, so a status item yields one record and a
    // warning yields two.
    echoVrelWarningOrError(text, printer, echoSeverity);
}

}  // namespace

std::ostringstream& createVrelDumpLine(int level, const char* tag, const std::string& printer,
                                       const char* indent) {
    std::ostringstream& line = createVrelLogRecord(level, printer);
    // Streaming a null character pointer is undefined, so a missing indent becomes an empty
    // string.
    line << tag << formatPrinterColumn(printer) << (indent != nullptr ? indent : "");
    return line;
}

void echoVrelWarningOrError(const std::string& text, const std::string& printer, int severity) {
    const char* prefix = nullptr;
    if (severity == kLogWarning) {
        prefix = kEchoWarning;
    } else if (severity == kLogError) {
        prefix = kEchoError;
    } else {
        // Leaves before the lock is taken, since only a flush would release it again.
        return;
    }
    lockVrelLog();
    createVrelDumpLine(severity, prefix, printer) << text;
    flushVrelLogRecords();
}

void showStatusLineByCategory(const std::string& label, const std::string& value, const char* indent,
                              int category, const std::string& printer) {
    lockVrelLog();
    createVrelDumpLine(kLogDetail, logCategoryTag(category, LOG_CATEGORY_PAPER), printer, indent)
        << escapeControlCharacters(label) << " = " << escapeControlCharacters(value);
    flushVrelLogRecords();
}

void showAlertItem(const std::string& text, const std::string& printer, int severity) {
    report(kTagAlert, text, printer, severity, severity);
}

void showStatusItem(const std::string& text, const std::string& printer) {
    report(kTagStatus, text, printer, kLogInfo, kLogInfo);
}

void showJobQueueItem(const std::string& text, const std::string& printer) {
    // The level is fixed, so one job queue text always gives two records: the tagged line and the
    // one starting with kEchoError.
    report(kTagJobQue, text, printer, kLogError, kLogError);
}

void showMediaInputItem(const std::string& text, const std::string& printer, int severity) {
    report(kTagInDev, text, printer, severity, severity);
}

void showMediaOutputItem(const std::string& text, const std::string& printer) {
    report(kTagOutDev, text, printer, kLogInfo, kLogInfo);
}
