// The client layer's dump log: the diagnostic dumps and reporters write to it.
// It is a second instance of the core log's design (LogChannel) with a sink
// of its own: its own callback and threshold, and "() " ahead of the text
// when a record has no printer name.
//
//   lockVrelLog();
//   createVrelLogRecord(1, printer) << "(InDev )" << formatPrinterColumn(printer) << text;
//   flushVrelLogRecords();   // delivers the records in order, releases the lock
//
// Threads: any thread, also while the process exits (the log is never
// destroyed). The dump lock is held from lockVrelLog to
// flushVrelLogRecords and keeps the lines of one dump section together; it is
// taken before the record-list mutex, never after. The callback runs on the
// flushing thread with both held; a line reported from inside it is queued
// and delivered with the next flush.
#ifndef ZVTL_VRELKIT_PRINTERVREL_CORE_VRELLOG_H
#define ZVTL_VRELKIT_PRINTERVREL_CORE_VRELLOG_H

#include <sstream>
#include <string>

#include "zvtlhost/LogCallback.h"

// The dump log's sink settings, written by the library's start-up exports.
struct VrelLogSink {
    static void set(LogCallback callback, int threshold);
    static void setCallback(LogCallback callback);
    static void setThreshold(int threshold);
    static LogCallback callback();
    static int threshold();
};

// Takes the dump lock.
void lockVrelLog();
// Appends a record of that level and printer name and returns its text
// stream; the caller holds the dump lock.
std::ostringstream& createVrelLogRecord(int level, std::string category);
// Delivers every pending record in creation order and releases the dump lock.
void flushVrelLogRecords();
// The sink: nothing below the threshold; the callback gets
// "(" + category + ") " + text; without one, text and a line end go to
// standard output.
void writeVrelLogLine(int level, std::string category, std::string text);

#endif
