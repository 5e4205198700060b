// Holds a Mutex for a scope, as std::lock_guard does, in a form clang's
// thread-safety analysis follows.
//
//   MutexLock hold(mutex_);   // guarded members may be used until the scope ends
//
// Threads: the thread that constructed it.
#ifndef ZVTL_PLATFORM_MUTEXLOCK_H
#define ZVTL_PLATFORM_MUTEXLOCK_H

#include "platform/Mutex.h"
#include "platform/ThreadAnnotations.h"

class ZVTL_SCOPED_CAPABILITY MutexLock {
public:
    explicit MutexLock(Mutex& mutex) ZVTL_ACQUIRE(mutex) : mutex_(mutex) { mutex_.lock(); }
    ~MutexLock() ZVTL_RELEASE() { mutex_.unlock(); }
    MutexLock(const MutexLock&) = delete;
    MutexLock& operator=(const MutexLock&) = delete;

private:
    Mutex& mutex_;
};

#endif
