// Holds a Mutex (MutexLock) or a RecursiveMutex (RecursiveMutexLock) for a
// scope, as std::lock_guard does, in a form clang's thread-safety analysis
// follows.
//
//   MutexLock hold(mutex_);   // guarded members may be used until the scope ends
//
// Threads: the thread that constructed it.
#ifndef ZVTL_PLATFORM_MUTEXLOCK_H
#define ZVTL_PLATFORM_MUTEXLOCK_H

#include "platform/Mutex.h"
#include "platform/ThreadAnnotations.h"

template <class AnnotatedMutex>
class ZVTL_SCOPED_CAPABILITY BasicMutexLock {
public:
    explicit BasicMutexLock(AnnotatedMutex& mutex) ZVTL_ACQUIRE(mutex) : mutex_(mutex) { mutex_.lock(); }
    ~BasicMutexLock() ZVTL_RELEASE() { mutex_.unlock(); }
    BasicMutexLock(const BasicMutexLock&) = delete;
    BasicMutexLock& operator=(const BasicMutexLock&) = delete;

private:
    AnnotatedMutex& mutex_;
};

using MutexLock = BasicMutexLock<Mutex>;
using RecursiveMutexLock = BasicMutexLock<RecursiveMutex>;

#endif
