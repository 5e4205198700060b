/*
 * Routes the client layer's log calls and sink settings to one shared LogChannel. Locking, adding
 * records and flushing must all act on that same channel, which is why every function here reaches
 * it through one accessor.
 */
#include "vrelkit/PrinterVrel/core/VrelLog.h"

#include "printer/core/LogChannel.h"

namespace {

// Never destroyed: a thread still running while the process exits may log.
LogChannel& vrelLog() {
    // Created by the first call that needs it; the language runs this initialization once even
    // when several threads arrive together.
    static LogChannel* const channel = new LogChannel(LogChannel::EmptyCategory::EmptyParentheses);
    return *channel;
}

}  // namespace

void VrelLogSink::set(LogCallback callback, int threshold) {
    vrelLog().setCallback(callback);
    vrelLog().setThreshold(threshold);
}
void VrelLogSink::setCallback(LogCallback callback) {
    vrelLog().setCallback(callback);
}
void VrelLogSink::setThreshold(int threshold) {
    vrelLog().setThreshold(threshold);
}
LogCallback VrelLogSink::callback() {
    return vrelLog().callback();
}
int VrelLogSink::threshold() {
    return vrelLog().threshold();
}

void lockVrelLog() {
    vrelLog().lock();
}

std::ostringstream& createVrelLogRecord(int level, std::string category) {
    return vrelLog().createRecord(level, std::move(category));
}

void flushVrelLogRecords() {
    vrelLog().flush();
}

void writeVrelLogLine(int level, std::string category, std::string text) {
    vrelLog().writeLine(level, category, text);
}
