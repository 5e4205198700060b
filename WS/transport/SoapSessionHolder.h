// Hands out a fresh SoapSession per use of one kind of on-demand tree (paper
// list, categories, job queues, jobs, alerts) and serialises its users: a
// user holds the holder's lock from acquireSession to releaseSession. A
// stopping session waits (at most 5000 ms) for the users to finish. The
// sessions it hands out keep their connection in the printer's connection
// cache under the holder's kind, so that a connection outlives the session.
//
// Threads: client threads and the updater thread acquire and release; the
// stopping thread (or the destructor) waits. lock_ is held by the current
// user across its use and guards current_. users_ is guarded by countMutex_,
// the mutex wait() sleeps on; it is counted before lock_ is taken, so that
// wait also sees users still queueing for the holder. Lowering the count and
// signalling under countMutex_ keeps the wake-up from falling between wait's
// check and its sleep.
#ifndef ZVTL_WS_SOAPSESSIONHOLDER_H
#define ZVTL_WS_SOAPSESSIONHOLDER_H

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

#include "WS/transport/ConnectionCache.h"

class SoapSession;

class SoapSessionHolder {
public:
    // cache may be null: the sessions then keep no connection.
    SoapSessionHolder(std::string printerAddress, uint64_t timeoutMicroseconds,
                      ConnectionCache* cache = nullptr, int kind = ConnectionCache::kNoKind);
    ~SoapSessionHolder();
    SoapSessionHolder(const SoapSessionHolder&) = delete;
    SoapSessionHolder& operator=(const SoapSessionHolder&) = delete;

    // Blocks while another user holds the holder; returns with it held.
    SoapSession* acquireSession();
    // Destroys the current session (and every object parsed in it) and lets
    // the next user in.
    void releaseSession();
    void wait();

    int userCount() const { return users_.load(); }
    uint64_t getTimeOut() const { return timeout_; }

private:
    const int waitLimitMs_;
    // Locked in acquireSession and unlocked in releaseSession, so it cannot
    // be a scoped guard.
    std::mutex lock_;
    SoapSession* current_;
    std::atomic<std::thread::id> owner_;
    std::mutex countMutex_;
    std::condition_variable idle_;
    std::atomic<int> users_;
    const std::string printerAddress_;
    const uint64_t timeout_;
    ConnectionCache* const cache_;
    const int kind_;
};

#endif
