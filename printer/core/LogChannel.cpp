#include "printer/core/LogChannel.h"

#include <iostream>
#include <locale>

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

std::ostringstream& LogChannel::createRecord(int level, std::string category) {
    auto record = std::make_unique<Record>(level, std::move(category));
    if (flushingOnThisThread()) {
        // This thread holds listMutex_ already: it is inside the callback.
        return appendLocked(std::move(record));
    }
    std::lock_guard<std::mutex> guard(listMutex_);
    return appendLocked(std::move(record));
}

void LogChannel::appendRecord(int level, std::string category, const std::string& text) {
    auto record = std::make_unique<Record>(level, std::move(category));
    record->text << text;
    if (flushingOnThisThread()) {
        appendLocked(std::move(record));
        return;
    }
    std::lock_guard<std::mutex> guard(listMutex_);
    appendLocked(std::move(record));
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
    if (sink == nullptr) {
        std::cout << text << std::endl;
        return;
    }
    if (category.empty() && emptyCategory_ == EmptyCategory::TextAlone) {
        sink(level, text.c_str());
        return;
    }
    const std::string line = "(" + category + ") " + text;
    sink(level, line.c_str());
}

bool LogChannel::skippable(int level) const {
    return level < threshold_.load(std::memory_order_relaxed) &&
           pendingCount_.load(std::memory_order_relaxed) == 0 && !lockedByThisThread();
}
