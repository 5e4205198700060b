// One log: its pending-record list, its lock and its sink. The core log and
// the client layer's dump log are two instances of it.
//
// A caller takes the lock, creates records and writes their text, and a flush
// hands every pending record to the sink in creation order and releases the
// lock, so that one message or one block reaches the sink whole:
//
//   log.lock();
//   log.createRecord(1, printer) << "(Ident )" << column << "Version : 1";
//   log.flush();
//
// Threads: any thread may log. The lock is held from the first record of a
// message or block to its flush; the list mutex guards the pending list and is
// taken inside the lock, never the other way round. The sink runs on the
// flushing thread with both held. A thread that already holds the lock may
// lock again (its outermost flush delivers), and a record created from inside
// the sink's callback is queued for the next flush instead of deadlocking.
// The sink's callback and threshold are atomics, so a client may change them
// while other threads log.
//
// A record is only made for a level the sink takes when it is created: below
// the threshold, createRecord returns a stream that discards what is written
// (one per thread) and nothing is allocated. Delivered records give their
// streams back for reuse, so a stream (and its classic locale) is not built
// per line.
#ifndef ZVTL_PRINTER_LOGCHANNEL_H
#define ZVTL_PRINTER_LOGCHANNEL_H

#include <atomic>
#include <cstddef>
#include <list>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>

#include "zvtlhost/LogCallback.h"

class LogChannel {
public:
    // What the callback receives for a record without a category: the text
    // alone (core log) or "() " + text (dump log).
    enum class EmptyCategory { TextAlone, EmptyParentheses };

    explicit LogChannel(EmptyCategory emptyCategory) : emptyCategory_(emptyCategory) {}
    LogChannel(const LogChannel&) = delete;
    LogChannel& operator=(const LogChannel&) = delete;

    void setCallback(LogCallback value) { callback_.store(value); }
    void setThreshold(int threshold) { threshold_.store(threshold); }
    LogCallback callback() const { return callback_.load(); }
    int threshold() const { return threshold_.load(); }

    // Takes the lock (again, when this thread holds it already).
    void lock();
    // Appends a record and returns its text stream; the caller holds the lock.
    // Below the threshold: no record, and a stream that drops its input.
    std::ostringstream& createRecord(int level, std::string category);
    // Appends a finished record under the list mutex alone, so that a
    // concurrent flush never sees it half written; the next flush delivers it.
    // Below the threshold nothing is appended.
    void appendRecord(int level, std::string category, const std::string& text);
    // Delivers every pending record and releases the lock (taking it first
    // when this thread does not hold it).
    void flush();
    // The sink: drops a level below the threshold; otherwise the callback, or
    // the text and a line end on standard output when none is set. Control
    // characters other than tabs and a last line end are written as "\xNN"
    // (ControlEscape::Line), so that no text breaks a line in two.
    void writeLine(int level, const std::string& category, const std::string& text) const;
    // True when a line of this level can be dropped without changing what is
    // delivered: the sink would not take it, no record waits for a flush and
    // this thread holds no lock.
    bool skippable(int level) const;
    // Records made so far (created or appended, not the dropped ones).
    size_t recordsMade() const { return recordsMade_.load(std::memory_order_relaxed); }

private:
    struct Record {
        Record(int lvl, std::string cat);
        std::ostringstream text;
        int level;
        std::string category;
    };
    using RecordList = std::list<std::unique_ptr<Record>>;

    bool lockedByThisThread() const { return lockOwner_.load() == std::this_thread::get_id(); }
    bool flushingOnThisThread() const { return flusher_.load() == std::this_thread::get_id(); }
    std::ostringstream& appendLocked(std::unique_ptr<Record> record);
    // A record of that level and category: a spare one reset, else a new
    // one. The caller holds listMutex_.
    std::unique_ptr<Record> takeRecordLocked(int level, std::string category);
    bool dropsAtCreation(int level) const { return level < threshold_.load(std::memory_order_relaxed); }
    static std::ostringstream& discardStream();

    const EmptyCategory emptyCategory_;
    std::atomic<LogCallback> callback_{nullptr};
    std::atomic<int> threshold_{0};

    std::mutex lock_;
    std::atomic<std::thread::id> lockOwner_{};
    int lockDepth_ = 0;  // guarded by lock_ (read and written by its owner)

    std::mutex listMutex_;
    RecordList pending_;   // guarded by listMutex_
    RecordList deferred_;  // created inside the callback; guarded by listMutex_
    RecordList spare_;     // delivered records kept for reuse; guarded by listMutex_
    std::atomic<size_t> recordsMade_{0};
    // Number of pending records, readable without a lock (see skippable).
    std::atomic<size_t> pendingCount_{0};
    // The thread inside a flush (holding listMutex_), if any.
    std::atomic<std::thread::id> flusher_{};
};

#endif
