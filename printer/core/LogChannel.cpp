#include "printer/core/LogChannel.h"

#include <iostream>
#include <locale>

#include "printer/core/ControlEscape.h"

namespace {
// Enough for the longest block; beyond it records are freed.
constexpr size_t kSpareRecords = 256;
}  // namespace

LogChannel::Record::Record(int lvl, std::string cat) : level(lvl), category(std::move(cat)) {
    text.imbue(std::locale::classic());
}

void LogChannel::lock() {
    if (lockedByThisThread()) {
        ++lockDepth_;
        return;
    }
    lock_.lock();
    lockOwner_.store(std::this_thread::get_id());
    lockDepth_ = 1;
}

std::ostringstream& LogChannel::appendLocked(std::unique_ptr<Record> record) {
    std::ostringstream& stream = record->text;
    if (flushingOnThisThread()) {
        deferred_.push_back(std::move(record));
    } else {
        pending_.push_back(std::move(record));
        pendingCount_.fetch_add(1, std::memory_order_relaxed);
    }
    return stream;
}

std::ostringstream& LogChannel::discardStream() {
    thread_local std::ostringstream stream;
    // Every write fails at once; set again in case a writer cleared it.
    stream.setstate(std::ios_base::badbit);
    return stream;
}

std::unique_ptr<LogChannel::Record> LogChannel::takeRecordLocked(int level, std::string category) {
    recordsMade_.fetch_add(1, std::memory_order_relaxed);
    if (spare_.empty()) {
        return std::make_unique<Record>(level, std::move(category));
    }
    std::unique_ptr<Record> record = std::move(spare_.front());
    spare_.pop_front();
    record->level = level;
    record->category = std::move(category);
    // A writer may have left flags, precision, width or fill behind.
    record->text.str(std::string());
    record->text.clear();
    record->text.flags(std::ios_base::skipws | std::ios_base::dec);
    record->text.precision(6);
    record->text.width(0);
    record->text.fill(' ');
    return record;
}

std::ostringstream& LogChannel::createRecord(int level, std::string category) {
    if (dropsAtCreation(level)) {
        return discardStream();
    }
    if (flushingOnThisThread()) {
        // This thread holds listMutex_ already: it is inside the callback.
        return appendLocked(takeRecordLocked(level, std::move(category)));
    }
    std::lock_guard<std::mutex> guard(listMutex_);
    return appendLocked(takeRecordLocked(level, std::move(category)));
}

void LogChannel::appendRecord(int level, std::string category, const std::string& text) {
    if (dropsAtCreation(level)) {
        return;
    }
    if (flushingOnThisThread()) {
        appendLocked(takeRecordLocked(level, std::move(category))) << text;
        return;
    }
    std::lock_guard<std::mutex> guard(listMutex_);
    appendLocked(takeRecordLocked(level, std::move(category))) << text;
}

void LogChannel::flush() {
    if (!lockedByThisThread()) {
        // Called without the lock: take it, so the release below is balanced.
        lock();
    }
    if (lockDepth_ > 1) {
        // A nested lock of this thread: the outermost flush delivers.
        --lockDepth_;
        return;
    }
    if (flushingOnThisThread()) {
        // Logged from inside the callback of this thread's own flush.
        return;
    }
    {
        std::lock_guard<std::mutex> guard(listMutex_);
        flusher_.store(std::this_thread::get_id());
        while (!pending_.empty()) {
            std::unique_ptr<Record> record = std::move(pending_.front());
            pending_.pop_front();
            pendingCount_.fetch_sub(1, std::memory_order_relaxed);
            writeLine(record->level, record->category, record->text.str());
            if (spare_.size() < kSpareRecords) {
                spare_.push_back(std::move(record));
            }
        }
        flusher_.store(std::thread::id());
        if (!deferred_.empty()) {
            pendingCount_.fetch_add(deferred_.size(), std::memory_order_relaxed);
            pending_.splice(pending_.end(), deferred_);
        }
    }
    lockDepth_ = 0;
    lockOwner_.store(std::thread::id());
    lock_.unlock();
}

void LogChannel::writeLine(int level, const std::string& category, const std::string& text) const {
    if (level < threshold_.load()) {
        return;
    }
    const LogCallback sink = callback_.load();
    const bool textAlone =
        sink == nullptr || (category.empty() && emptyCategory_ == EmptyCategory::TextAlone);
    if (textAlone && findControlCharacter(text, ControlEscape::Line) == std::string::npos) {
        // The common case: the line goes out without a copy.
        if (sink == nullptr) {
            std::cout << text << std::endl;
        } else {
            sink(level, text.c_str());
        }
        return;
    }
    // Whatever a line writer formatted, no line reaches the client broken in
    // two or with an escape sequence in it.
    const std::string line =
        escapeControlCharacters(textAlone ? text : "(" + category + ") " + text, ControlEscape::Line);
    if (sink == nullptr) {
        std::cout << line << std::endl;
        return;
    }
    sink(level, line.c_str());
}

bool LogChannel::skippable(int level) const {
    return level < threshold_.load(std::memory_order_relaxed) &&
           pendingCount_.load(std::memory_order_relaxed) == 0 && !lockedByThisThread();
}
