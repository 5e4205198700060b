// Holds a RecursiveMutex for a scope, as std::lock_guard does, in a form
// clang's thread-safety analysis follows.
//
//   RecursiveMutexLock hold(mutex_);   // guarded members may be used until the scope ends
//
// Threads: the thread that constructed it.
#ifndef ZVTL_PLATFORM_RECURSIVEMUTEXLOCK_H
#define ZVTL_PLATFORM_RECURSIVEMUTEXLOCK_H

#include "platform/RecursiveMutex.h"
#include "platform/ThreadAnnotations.h"

class ZVTL_SCOPED_CAPABILITY RecursiveMutexLock {
public:
    explicit RecursiveMutexLock(RecursiveMutex& mutex) ZVTL_ACQUIRE(mutex) : mutex_(mutex) { mutex_.lock(); }
    ~RecursiveMutexLock() ZVTL_RELEASE() { mutex_.unlock(); }
    RecursiveMutexLock(const RecursiveMutexLock&) = delete;
    RecursiveMutexLock& operator=(const RecursiveMutexLock&) = delete;

private:
    RecursiveMutex& mutex_;
};

#endif
