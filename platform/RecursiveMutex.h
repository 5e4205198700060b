// A std::recursive_mutex that clang's thread-safety analysis knows as a
// capability, so that members marked ZVTL_GUARDED_BY it are checked at
// compile time. Held for a scope through RecursiveMutexLock; a thread that
// holds it may take it again. The analysis sees each function on its own: a
// function that takes the mutex may be called with it held.
//
// Threads: any thread, like std::recursive_mutex.
#ifndef ZVTL_PLATFORM_RECURSIVEMUTEX_H
#define ZVTL_PLATFORM_RECURSIVEMUTEX_H

#include <mutex>

#include "platform/ThreadAnnotations.h"

class ZVTL_CAPABILITY("mutex") RecursiveMutex {
public:
    RecursiveMutex() = default;
    RecursiveMutex(const RecursiveMutex&) = delete;
    RecursiveMutex& operator=(const RecursiveMutex&) = delete;

    void lock() ZVTL_ACQUIRE() { mutex_.lock(); }
    void unlock() ZVTL_RELEASE() { mutex_.unlock(); }
    bool try_lock() ZVTL_TRY_ACQUIRE(true) { return mutex_.try_lock(); }

private:
    std::recursive_mutex mutex_;
};

#endif
