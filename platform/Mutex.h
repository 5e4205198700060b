// A standard mutex that clang's thread-safety analysis knows as a
// capability, so that members marked ZVTL_GUARDED_BY it are checked at
// compile time: Mutex (a std::mutex) and RecursiveMutex (a
// std::recursive_mutex, which a thread that holds it may take again). Held
// for a scope through MutexLock or RecursiveMutexLock; both meet the standard
// Lockable requirements as well. The analysis sees each function on its own:
// a function that takes a recursive mutex may be called with it held.
//
// Threads: any thread, like the standard mutex inside.
#ifndef ZVTL_PLATFORM_MUTEX_H
#define ZVTL_PLATFORM_MUTEX_H

#include <mutex>

#include "platform/ThreadAnnotations.h"

template <class StandardMutex>
class ZVTL_CAPABILITY("mutex") BasicMutex {
public:
    BasicMutex() = default;
    BasicMutex(const BasicMutex&) = delete;
    BasicMutex& operator=(const BasicMutex&) = delete;

    void lock() ZVTL_ACQUIRE() { mutex_.lock(); }
    void unlock() ZVTL_RELEASE() { mutex_.unlock(); }
    bool try_lock() ZVTL_TRY_ACQUIRE(true) { return mutex_.try_lock(); }
    // The mutex inside, for the condition-variable waits of UniqueMutexLock;
    // locking it directly escapes the analysis.
    StandardMutex& standardMutex() { return mutex_; }

private:
    StandardMutex mutex_;
};

using Mutex = BasicMutex<std::mutex>;
using RecursiveMutex = BasicMutex<std::recursive_mutex>;

#endif
