/*
 * Sends the library's log calls to one shared LogChannel. The category functions put a tag, the
 * printer column and the message on a line, and echoWarningOrError writes warnings and errors a
 * second time with a mark of their own. A writer first asks whether the level is dropped, then
 * calls lockLog, createLogRecord and flushLogRecords in that order. Assertions take the same path
 * at warning level and add a record of their own.
 */
#include "printer/core/CoreLog.h"

#include <cstdio>

#include "printer/core/LogChannel.h"

namespace {

// Built on first use, so that it exists before any static constructor of the
// library can log; never destroyed, so that a thread still running while
// the process exits can log.
LogChannel& coreLog() {
    static LogChannel* const channel = new LogChannel(LogChannel::EmptyCategory::TextAlone);
    return *channel;
}

// 19 characters of name and two parentheses make 21, so the longest name shown needs no padding.
const size_t kColumnWidth = 21;
const size_t kMaxNameInColumn = 19;

bool skippable(int level) {
    return coreLog().skippable(level);
}

void logTagged(const char* tag, const std::string& message, const std::string& printer, int level) {
    // Asked before the lock is taken, so a dropped level costs neither the lock nor the formatting
    // of a line.
    if (skippable(level)) {
        return;
    }
    lockLog();
    createLogRecord(level, printer) << tag << formatPrinterColumn(printer) << message;
    flushLogRecords();
}

void logCategory(const char* tag, const std::string& message, const std::string& printer, int level) {
    // The tagged line is flushed before the echo starts, as the echo goes through lockLog and
    // flushLogRecords itself.
    logTagged(tag, message, printer, level);
    echoWarningOrError(message, printer, level);
}

}  // namespace

// Two separate steps: a line logged between them meets the new callback with the old threshold.
void CoreLogSink::set(LogCallback callback, int threshold) {
    coreLog().setCallback(callback);
    coreLog().setThreshold(threshold);
}
void CoreLogSink::setCallback(LogCallback callback) {
    coreLog().setCallback(callback);
}
void CoreLogSink::setThreshold(int threshold) {
    coreLog().setThreshold(threshold);
}
LogCallback CoreLogSink::callback() {
    return coreLog().callback();
}
int CoreLogSink::threshold() {
    return coreLog().threshold();
}

void writeLogLine(int level, std::string category, std::string text) {
    coreLog().writeLine(level, category, text);
}

// The stream belongs to the channel. Write to it as logTagged does, between lockLog and
// flushLogRecords.
std::ostringstream& createLogRecord(int level, std::string category) {
    return coreLog().createRecord(level, std::move(category));
}

std::ostringstream& createAssertLogRecord() {
    return coreLog().createRecord(kLogWarning, "n/a");
}

// Follow each call with flushLogRecords on every path; the writers here use no other call to end
// the locked section.
void lockLog() {
    coreLog().lock();
}

void flushLogRecords() {
    coreLog().flush();
}

// The test logTagged makes, for a caller that wants to avoid building a costly message.
bool logDrops(int level) {
    return coreLog().skippable(level);
}

// Asks about the warning level, at which assertion records are written.
bool logDropsBlock() {
    return coreLog().skippable(kLogWarning);
}

size_t coreLogRecordsMade() {
    return coreLog().recordsMade();
}

// "N/A" becomes 5 characters and 16 spaces, a name of 19 fills the column exactly, and one of 20
// loses its last character. Lengths are counted in bytes.
std::string formatPrinterColumn(const std::string& name) {
    if (name.size() >= kMaxNameInColumn + 1) {
        return "(" + name.substr(0, kMaxNameInColumn) + ")";
    }
    std::string column = "(" + name + ")";
    // The column has at most 21 characters here, so the subtraction cannot wrap.
    column.append(kColumnWidth - column.size(), ' ');
    return column;
}

void logCore(const std::string& message, const std::string& printer, int level) {
    logCategory("(Core  )", message, printer, level);
}
void logInDev(const std::string& message, const std::string& printer, int level) {
    logCategory("(InDev )", message, printer, level);
}
void logOutDev(const std::string& message, const std::string& printer, int level) {
    logCategory("(OutDev)", message, printer, level);
}
void logInk(const std::string& message, const std::string& printer, int level) {
    logCategory("(Ink   )", message, printer, level);
}
void logPH(const std::string& message, const std::string& printer, int level) {
    logCategory("(PH    )", message, printer, level);
}
void logPaper(const std::string& message, const std::string& printer, int level) {
    logCategory("(Paper )", message, printer, level);
}
void logICC(const std::string& message, const std::string& printer, int level) {
    logCategory("(ICC   )", message, printer, level);
}
void logAlert(const std::string& message, const std::string& printer, int level) {
    logCategory("(Alert )", message, printer, level);
}
void logStatus(const std::string& message, const std::string& printer, int level) {
    logCategory("(Status)", message, printer, level);
}
void logSNMP(const std::string& message, const std::string& printer, int level) {
    logCategory("(SNMP  )", message, printer, level);
}
void logDiscov(const std::string& message, const std::string& printer, int level) {
    logCategory("(Discov)", message, printer, level);
}
void logJobQue(const std::string& message, const std::string& printer, int level) {
    logCategory("(JobQue)", message, printer, level);
}
void logIdent(const std::string& message, const std::string& printer) {
    logCategory("(Ident )", message, printer, kLogInfo);
}
// Skips the echo, which writes no line at info level.
void logPaperVersion(const std::string& message, const std::string& printer) {
    logTagged("(Paper )", "Paper version:    " + message, printer, kLogInfo);
}
// Only the tagged line is indented; the echo gets the bare message.
void logDiscovIndented(const std::string& message, const std::string& printer, int level) {
    logTagged("(Discov)", "    " + message, printer, level);
    echoWarningOrError(message, printer, level);
}

// Gives a warning or error its second record: logInk at warning level leaves one line tagged (Ink
// ) and one marked (WARNING).
void echoWarningOrError(const std::string& message, const std::string& printer, int level) {
    if (level != kLogWarning && level != kLogError) {
        // Takes and flushes the lock all the same, so that pending records
        // are delivered as by any other log call.
        if (skippable(level)) {
            return;
        }
        lockLog();
        flushLogRecords();
        return;
    }
    if (skippable(level)) {
        return;
    }
    lockLog();
    if (level == kLogError) {
        createLogRecord(level, printer)
            << "(ERROR  )" << std::string(14, ' ') << "(TL    )" << formatPrinterColumn(printer) << message;
    } else {
        createLogRecord(level, printer)
            << "(WARNING)" << std::string(16, ' ') << "(TL    )" << formatPrinterColumn(printer) << message;
    }
    flushLogRecords();
}

void logCoreV(int level, const char* format, va_list args) {
    if (format == nullptr || skippable(level)) {
        return;
    }
    char buffer[1024];
    int written = std::vsnprintf(buffer, sizeof buffer, format, args);
    // vsnprintf returns the length the whole text needs. 1023 characters and the null just fit; a
    // longer text is dropped whole, not cut. A negative result is a formatting error and 0 an
    // empty text, and neither is logged.
    if (written < 1 || written > 1023) {
        return;
    }
    logCore(std::string(buffer, static_cast<size_t>(written)), "n/a", level);
}

void logCoreFormat(int level, const char* format, ...) {
    va_list args;
    va_start(args, format);
    logCoreV(level, format, args);
    va_end(args);
}

// The layout of the error echo after its (ERROR  ) mark, so the columns of both line up when the
// marks are equally wide.
std::string formatAssertText(const std::string& message, const std::string& printer) {
    return std::string(14, ' ') + "(TL    )" + formatPrinterColumn(printer) + message;
}

// Line and file do not reach the log. Going through logCore at warning level, the text gets a
// (Core  ) line and a (WARNING) echo.
void TLAssert(int /*line*/, const char* /*file*/, const char* message) {
    logCore(std::string("TLAssert, ASSERTION FAILED: ") + (message != nullptr ? message : ""), "N/A",
            kLogWarning);
}

namespace {
// Adds the (ASSERT) record after TLAssert has flushed its two lines, so one assertion makes three
// records. No lockLog is held around appendRecord.
void reportWithRecord(const char* file, int line, const std::string& text) {
    TLAssert(line, file, text.c_str());
    coreLog().appendRecord(kLogWarning, "n/a", "(ASSERT) " + text);
}
}  // namespace

void reportAssertion(const char* file, int line, const std::string& message, const std::string& printer) {
    // Tested here so that a dropped assertion does not even format its text.
    if (skippable(kLogWarning)) {
        return;
    }
    reportWithRecord(file, line, formatAssertText(message, printer));
}

// Takes the text as it is, without the printer column that reportAssertion adds.
void reportAssertionPlain(const char* file, int line, const std::string& message) {
    if (skippable(kLogWarning)) {
        return;
    }
    reportWithRecord(file, line, message);
}
