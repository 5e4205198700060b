#include "printer/core/CoreLog.h"

#include <atomic>
#include <cstdio>
#include <iostream>
#include <list>
#include <locale>
#include <memory>
#include <mutex>

namespace {

// One pending line.
struct LogRecord {
    LogRecord(int lvl, std::string cat) : level(lvl), category(std::move(cat)) {
        text.imbue(std::locale::classic());
    }
    std::ostringstream text;
    int level;
    std::string category;
};

using RecordList = std::list<std::unique_ptr<LogRecord>>;

// Both mutexes are constant-initialised, so they exist before any static
// constructor of the library can log.
std::mutex coreLogMutex;
std::mutex logRecordListMutex;

// Guarded by logRecordListMutex.
RecordList pendingLogRecords;
// Records logged from inside the client's callback; moved to the pending list
// at the end of the flush that called it. Guarded by logRecordListMutex.
RecordList deferredLogRecords;
// Number of pending records, readable without a lock, so that a line below the
// threshold can be skipped when no earlier record waits for a flush.
std::atomic<size_t> pendingCount{0};

std::atomic<LogCallback> sinkCallback{nullptr};
std::atomic<int> sinkThreshold{0};

// How often this thread has taken the log lock without flushing; the mutex is
// locked only by the outermost one.
thread_local int logLockDepth = 0;
// This thread holds logRecordListMutex (it is inside a flush).
thread_local bool holdsRecordList = false;

const size_t kColumnWidth = 21;
const size_t kMaxNameInColumn = 19;

std::ostringstream& appendRecordLocked(int level, std::string category) {
    auto record = std::make_unique<LogRecord>(level, std::move(category));
    std::ostringstream& stream = record->text;
    if (holdsRecordList) {
        deferredLogRecords.push_back(std::move(record));
    } else {
        pendingLogRecords.push_back(std::move(record));
        pendingCount.fetch_add(1, std::memory_order_relaxed);
    }
    return stream;
}

std::ostringstream& appendRecord(int level, std::string category) {
    if (holdsRecordList) {
        return appendRecordLocked(level, std::move(category));
    }
    std::lock_guard<std::mutex> guard(logRecordListMutex);
    return appendRecordLocked(level, std::move(category));
}

// True when a line of this level can be dropped without changing what is
// delivered: the sink will not take it and no record waits for a flush.
bool skippable(int level) {
    return level < sinkThreshold.load(std::memory_order_relaxed) &&
           pendingCount.load(std::memory_order_relaxed) == 0 && logLockDepth == 0;
}

void logTagged(const char* tag, const std::string& message, const std::string& printer, int level) {
    if (skippable(level)) {
        return;
    }
    lockLog();
    createLogRecord(level, printer) << tag << formatPrinterColumn(printer) << message;
    flushLogRecords();
}

void logCategory(const char* tag, const std::string& message, const std::string& printer, int level) {
    logTagged(tag, message, printer, level);
    echoWarningOrError(message, printer, level);
}

}  // namespace

void CoreLogSink::set(LogCallback callback, int threshold) {
    sinkCallback.store(callback);
    sinkThreshold.store(threshold);
}
void CoreLogSink::setCallback(LogCallback callback) {
    sinkCallback.store(callback);
}
void CoreLogSink::setThreshold(int threshold) {
    sinkThreshold.store(threshold);
}
LogCallback CoreLogSink::callback() {
    return sinkCallback.load();
}
int CoreLogSink::threshold() {
    return sinkThreshold.load();
}

void writeLogLine(int level, std::string category, std::string text) {
    if (level < sinkThreshold.load()) {
        return;
    }
    LogCallback callback = sinkCallback.load();
    if (callback != nullptr) {
        std::string line = category.empty() ? std::move(text) : "(" + category + ") " + text;
        callback(level, line.c_str());
    } else {
        std::cout << text << std::endl;
    }
}

std::ostringstream& createLogRecord(int level, std::string category) {
    return appendRecord(level, std::move(category));
}

std::ostringstream& createAssertLogRecord() {
    return appendRecord(LOG_WARNING, "n/a");
}

void lockLog() {
    if (logLockDepth++ == 0) {
        coreLogMutex.lock();
    }
}

void flushLogRecords() {
    if (logLockDepth == 0) {
        // Called without the lock: take it, so the unlock below is balanced.
        lockLog();
    }
    if (logLockDepth > 1) {
        // A nested lock of this thread: the outermost flush delivers.
        --logLockDepth;
        return;
    }
    if (holdsRecordList) {
        // Logged from inside the callback of a flush of this thread.
        return;
    }
    {
        std::lock_guard<std::mutex> guard(logRecordListMutex);
        holdsRecordList = true;
        while (!pendingLogRecords.empty()) {
            std::unique_ptr<LogRecord> record = std::move(pendingLogRecords.front());
            pendingLogRecords.pop_front();
            pendingCount.fetch_sub(1, std::memory_order_relaxed);
            writeLogLine(record->level, record->category, record->text.str());
        }
        holdsRecordList = false;
        if (!deferredLogRecords.empty()) {
            pendingCount.fetch_add(deferredLogRecords.size(), std::memory_order_relaxed);
            pendingLogRecords.splice(pendingLogRecords.end(), deferredLogRecords);
        }
    }
    logLockDepth = 0;
    coreLogMutex.unlock();
}

std::string formatPrinterColumn(const std::string& name) {
    if (name.size() >= kMaxNameInColumn + 1) {
        return "(" + name.substr(0, kMaxNameInColumn) + ")";
    }
    std::string column = "(" + name + ")";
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
    logCategory("(Ident )", message, printer, LOG_INFO);
}
void logPaperVersion(const std::string& message, const std::string& printer) {
    logTagged("(Paper )", "Paper version:    " + message, printer, LOG_INFO);
}
void logDiscovIndented(const std::string& message, const std::string& printer, int level) {
    logTagged("(Discov)", "    " + message, printer, level);
    echoWarningOrError(message, printer, level);
}

void echoWarningOrError(const std::string& message, const std::string& printer, int level) {
    if (level != LOG_WARNING && level != LOG_ERROR) {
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
    if (level == LOG_ERROR) {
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

std::string formatAssertText(const std::string& message, const std::string& printer) {
    return std::string(14, ' ') + "(TL    )" + formatPrinterColumn(printer) + message;
}

void TLAssert(int /*line*/, const char* /*file*/, const char* message) {
    logCore(std::string("TLAssert, ASSERTION FAILED: ") + (message != nullptr ? message : ""), "N/A",
            LOG_WARNING);
}

namespace {
void reportWithRecord(const char* file, int line, const std::string& text) {
    TLAssert(line, file, text.c_str());
    // One complete record under the list mutex alone: a concurrent flush of
    // another thread never sees it half written.
    auto record = std::make_unique<LogRecord>(LOG_WARNING, "n/a");
    record->text << "(ASSERT) " << text;
    if (holdsRecordList) {
        deferredLogRecords.push_back(std::move(record));
        return;
    }
    std::lock_guard<std::mutex> guard(logRecordListMutex);
    pendingLogRecords.push_back(std::move(record));
    pendingCount.fetch_add(1, std::memory_order_relaxed);
}
}  // namespace

void reportAssertion(const char* file, int line, const std::string& message, const std::string& printer) {
    reportWithRecord(file, line, formatAssertText(message, printer));
}

void reportAssertionPlain(const char* file, int line, const std::string& message) {
    reportWithRecord(file, line, message);
}
