/*
 * Gives each user a new session under one lock held from acquire to release, so two sessions never
 * exist at once. Users are counted before they queue for the lock and uncounted after they leave
 * it, and wait() sleeps on that count. A release must come from the thread that acquired, because
 * it is that thread's lock.
 */
#include "WS/transport/SoapSessionHolder.h"

#include <chrono>

#include "WS/transport/SoapSession.h"
#include "printer/core/CoreLog.h"

SoapSessionHolder::SoapSessionHolder(std::string printerAddress, uint64_t timeoutMicroseconds,
                                     ConnectionCache* cache, int kind)
    : waitLimitMs_(5000),
      current_(nullptr),
      owner_(std::thread::id()),
      users_(0),
      printerAddress_(std::move(printerAddress)),
      timeout_(timeoutMicroseconds),
      cache_(cache),
      kind_(kind) {}

SoapSessionHolder::~SoapSessionHolder() {
    wait();
    delete current_;
}

SoapSession* SoapSessionHolder::acquireSession() {
    {
        std::lock_guard<std::mutex> guard(countMutex_);
        ++users_;
    }
    lock_.lock();
    // Atomic because releaseSession() reads it before it knows whether its thread holds lock_.
    owner_ = std::this_thread::get_id();
    current_ = new SoapSession(timeout_, cache_, kind_);
    return current_;
}

void SoapSessionHolder::releaseSession() {
    // A release without a matching acquire on this thread is only counted
    // (the waiter reports the negative count): this thread does not hold
    // lock_ and must not unlock it.
    if (owner_ == std::this_thread::get_id()) {
        // Session and owner are cleared before the unlock: the next user sets both as soon as it
        // gets in, and a later clearing would wipe its values.
        delete current_;
        current_ = nullptr;
        owner_ = std::thread::id();
        lock_.unlock();
    }
    std::lock_guard<std::mutex> guard(countMutex_);
    // Only a step that lands on zero signals: with two users, 2 to 1 is silent and 1 to 0 wakes
    // the waiter.
    if (--users_ == 0) {
        idle_.notify_all();
    }
}

void SoapSessionHolder::wait() {
    std::unique_lock<std::mutex> lock(countMutex_);
    const int count = users_.load();
    if (count == 0) {
        return;
    }
    lock.unlock();
    // The log lock comes before ours: log without holding countMutex_.
    if (count < 0) {
        logCore("Counter of references is negative (too many calls to releaseSession) !!!", printerAddress_,
                kLogError);
    }
    logCore("Threads still using this instance. Counter of references = " + std::to_string(count),
            printerAddress_, kLogInfo);
    // The count may have changed during the logging; wait_for tests it under the mutex before it
    // sleeps, so a user who finished meanwhile is not waited for.
    lock.lock();
    const bool idle =
        idle_.wait_for(lock, std::chrono::milliseconds(waitLimitMs_), [this] { return users_.load() == 0; });
    const int left = users_.load();
    lock.unlock();
    if (!idle) {
        logCore(
            "Time out reached when waiting for all the threads using this instance. Counter of references "
            "= " +
                std::to_string(left),
            printerAddress_, kLogError);
    }
}
