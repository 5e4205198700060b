// The modification counter and lock shared by all job-model records of one
// printer. Every record's Versioning points at it; changes made under one
// outermost lock all receive the same modification number.
//
// Threads: the updater thread changes the job model, client threads read it.
// The recursive mutex serialises every change of the printer's job model; the
// lock depth and the stamped flag are touched only while it is held. The
// number and time stamp are also readable without it.
#ifndef ZVTL_PRINTER_BASEVERSIONING_H
#define ZVTL_PRINTER_BASEVERSIONING_H

#include <atomic>
#include <cstdint>
#include <mutex>

#include "printer/core/IVersioning.h"

class BaseVersioning : public IVersioning {
public:
    BaseVersioning();
    ~BaseVersioning() override;
    BaseVersioning(const BaseVersioning&) = delete;
    BaseVersioning& operator=(const BaseVersioning&) = delete;

    uint64_t getVersion() const override;
    int64_t getTimestamp() const override;

    // The stamp of a change: a new number and the current time, except within
    // an outermost lock that already handed one out. Takes the (recursive)
    // mutex itself, so callers may or may not hold it.
    void nextStamp(uint64_t& number, int64_t& time);

private:
    friend class Versioning;

    std::recursive_mutex mutex_;
    // Atomic so that getVersion and getTimestamp need no lock; written only
    // with the mutex held.
    std::atomic<uint64_t> modificationNumber_{0};
    std::atomic<int64_t> timeStamp_{0};
    // Locks currently held on this base through its records.
    int32_t lockDepth_ = 0;
    // A number was already handed out during the current outermost lock.
    bool stampedInThisLock_ = false;
};

#endif
