// A std::mutex that clang's thread-safety analysis knows as a capability, so
// that members marked ZVTL_GUARDED_BY it are checked at compile time. Held
// for a scope through MutexLock; it meets the standard Lockable requirements
// as well.
//
// Threads: any thread, like std::mutex; not recursive.
#ifndef ZVTL_PLATFORM_MUTEX_H
#define ZVTL_PLATFORM_MUTEX_H

#include <mutex>

#include "platform/ThreadAnnotations.h"

class ZVTL_CAPABILITY("mutex") Mutex {
public:
    Mutex() = default;
    Mutex(const Mutex&) = delete;
    Mutex& operator=(const Mutex&) = delete;

    void lock() ZVTL_ACQUIRE() { mutex_.lock(); }
    void unlock() ZVTL_RELEASE() { mutex_.unlock(); }
    bool try_lock() ZVTL_TRY_ACQUIRE(true) { return mutex_.try_lock(); }

private:
    std::mutex mutex_;
};

#endif
