/*
 * Tracks the sessions with a request in flight and lets a stopping thread drain them. Requests
 * enter with add() and leave with remove(). The stopping thread calls closePipeDescriptors() to
 * wake them, then wait(), which sleeps until the last remove() signals an empty list or the limit
 * passes.
 */
#include "WS/transport/ConnectionManager.h"

#include <algorithm>
#include <chrono>

#include "WS/transport/SoapSession.h"
#include "printer/core/CoreLog.h"

ConnectionManager::ConnectionManager(std::string printerAddress)
    : waitLimitMs_(5000), printerAddress_(std::move(printerAddress)) {}

void ConnectionManager::add(SoapSession* session) {
    std::lock_guard<std::mutex> guard(mutex_);
    // The pointer is not owned, so a session has to be removed before it is destroyed. Adding it
    // twice needs two removals, as remove() erases one entry.
    pending_.push_back(session);
}

void ConnectionManager::remove(SoapSession* session) {
    bool notFound = false;
    {
        std::lock_guard<std::mutex> guard(mutex_);
        auto it = std::find(pending_.begin(), pending_.end(), session);
        if (it == pending_.end()) {
            notFound = true;
        } else {
            pending_.erase(it);
            if (pending_.empty()) {
                emptied_.notify_all();
            }
        }
    }
    if (notFound) {
        logCore("ConnectionManager::remove: Soap instance not found !!", printerAddress_, kLogError);
    }
}

// Log lines are written outside the lock: the log lock comes before ours.
void ConnectionManager::closePipeDescriptors() {
    size_t count = 0;
    {
        std::lock_guard<std::mutex> guard(mutex_);
        count = pending_.size();
        for (SoapSession* session : pending_) {
            // Woken under the mutex: a remove() running at the same time blocks until the loop is
            // done, so no entry vanishes meanwhile.
            session->wake();
        }
    }
    if (count > 0) {
        logCore("ConnectionManager::closePipeDescriptors: Number of pending connections = " +
                    std::to_string(count),
                printerAddress_, kLogInfo);
    }
}

void ConnectionManager::wait() {
    size_t count = 0;
    {
        std::lock_guard<std::mutex> guard(mutex_);
        count = pending_.size();
    }
    if (count == 0) {
        return;
    }
    logCore("ConnectionManager::wait: Number of pending connections = " + std::to_string(count),
            printerAddress_, kLogInfo);
    bool emptied = false;
    {
        std::unique_lock<std::mutex> lock(mutex_);
        // The list may have emptied since the count was taken; the predicate is tested before
        // sleeping, so that signal is not missed. After the limit wait() returns even with
        // requests still pending.
        emptied = emptied_.wait_for(lock, std::chrono::milliseconds(waitLimitMs_),
                                    [this] { return pending_.empty(); });
    }
    if (!emptied) {
        logCore("ConnectionManager::wait. Time out reached when waiting for pending connections !!",
                printerAddress_, kLogError);
    }
}

size_t ConnectionManager::pendingCount() {
    std::lock_guard<std::mutex> guard(mutex_);
    return pending_.size();
}
