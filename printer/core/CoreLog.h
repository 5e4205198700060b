// The logging core every subsystem writes through.
//
// A line is composed as a pending record and written out by a flush, so that
// one message or one multi-line block reaches the sink without lines of other
// threads in between:
//
//   lockLog();
//   createLogRecord(1, printer) << "(Ident )" << formatPrinterColumn(printer) << "Version : 1";
//   flushLogRecords();   // writes every pending record and releases the lock
//
// Threads: any thread may log, also while the process exits (the log is never
// destroyed). The log lock is held from the first record of
// a message or block to its flush; the record list has a mutex of its own
// (both in LogChannel, of which this log is one instance). A thread that already holds the log lock (a block
// writer whose getter raises an assertion) may log again: its records join the pending list and are delivered
// by its own outermost flush. A line logged from inside the client's callback is kept for the next flush.
#ifndef ZVTL_PRINTER_CORELOG_H
#define ZVTL_PRINTER_CORELOG_H

#include <cstdarg>
#include <cstddef>
#include <sstream>
#include <string>

#include "zvtlhost/LogCallback.h"

// Log levels of the core sink (named apart from <syslog.h>'s LOG_* macros).
constexpr int kLogInfo = 0;
constexpr int kLogDetail = 1;
constexpr int kLogWarning = 2;
constexpr int kLogError = 3;

// The core sink: the client's callback (null: standard output) and the lowest
// level delivered. Zero-initialised; set by the library's start-up functions.
struct CoreLogSink {
    static void set(LogCallback callback, int threshold);
    static void setCallback(LogCallback callback);
    static void setThreshold(int threshold);
    static LogCallback callback();
    static int threshold();
};

// Delivers one line to the sink (no locking of its own).
void writeLogLine(int level, std::string category, std::string text);

// Appends a record to the pending list and returns its text stream. The caller
// holds the log lock (lockLog or a logger) until flushLogRecords.
std::ostringstream& createLogRecord(int level, std::string category);
// The record of an assertion's "(ASSERT) " line: level 2, category "n/a".
std::ostringstream& createAssertLogRecord();
// Writes out every pending record and releases the log lock.
void flushLogRecords();
// Takes the log lock for a caller that composes a block itself.
void lockLog();

// True when the sink would take no line of level (threshold as it is now),
// no record waits for a flush and this thread holds no log lock: a caller
// may then leave the line out, its text unbuilt.
bool logDrops(int level);
// The same for a change-log block, whose lines are detail or warning lines
// and whose getters may raise an assertion (a level-2 line): true when none
// of these would be written, so the block may be left out whole.
bool logDropsBlock();
// Records the core log has made so far (a record dropped at creation is not
// made).
size_t coreLogRecordsMade();

// "(" + name + ")" padded with blanks to 21 characters; names of 20 or more
// characters are cut to 19.
std::string formatPrinterColumn(const std::string& name);

// Category loggers: tag + printer column + message, then the warning/error echo.
void logCore(const std::string& message, const std::string& printer, int level);
void logInDev(const std::string& message, const std::string& printer, int level);
void logOutDev(const std::string& message, const std::string& printer, int level);
void logInk(const std::string& message, const std::string& printer, int level);
void logPH(const std::string& message, const std::string& printer, int level);
void logPaper(const std::string& message, const std::string& printer, int level);
void logICC(const std::string& message, const std::string& printer, int level);
void logAlert(const std::string& message, const std::string& printer, int level);
void logStatus(const std::string& message, const std::string& printer, int level);
void logSNMP(const std::string& message, const std::string& printer, int level);
void logDiscov(const std::string& message, const std::string& printer, int level);
void logJobQue(const std::string& message, const std::string& printer, int level);
void logIdent(const std::string& message, const std::string& printer);
void logPaperVersion(const std::string& message, const std::string& printer);
void logDiscovIndented(const std::string& message, const std::string& printer, int level);

// Writes the "(WARNING)" (level 2) or "(ERROR  )" (level 3) echo of a message.
void echoWarningOrError(const std::string& message, const std::string& printer, int level);

// printf-style core messages (printer "n/a"); texts of 1 to 1023 characters
// are delivered, anything else is dropped.
void logCoreV(int level, const char* format, va_list args) __attribute__((format(printf, 2, 0)));
void logCoreFormat(int level, const char* format, ...) __attribute__((format(printf, 2, 3)));

// 14 blanks + "(TL    )" + printer column + message.
std::string formatAssertText(const std::string& message, const std::string& printer);
// Logs "TLAssert, ASSERTION FAILED: " + message at level 2 (printer "N/A").
// The file and line are accepted and not printed; the program goes on.
void TLAssert(int line, const char* file, const char* message);
// The assertion report: TLAssert of formatAssertText(message, printer), then a
// "(ASSERT) " record that the next flush of any thread delivers.
void reportAssertion(const char* file, int line, const std::string& message,
                     const std::string& printer = std::string());
// The plain form: the message itself goes to TLAssert and to the record.
void reportAssertionPlain(const char* file, int line, const std::string& message);

#endif
