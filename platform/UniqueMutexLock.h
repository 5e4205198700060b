// Holds a Mutex for a scope, as MutexLock does, and lets it go and takes it
// again on request: the lock that std::condition_variable_any waits with,
// in a form clang's thread-safety analysis follows. After a wait the mutex
// is held again, as the analysis assumes.
//
//   UniqueMutexLock lock(mutex_);
//   changed_.wait(lock, [this] { return ready_; });   // guarded members usable
//
// Threads: the thread that constructed it.
#ifndef ZVTL_PLATFORM_UNIQUEMUTEXLOCK_H
#define ZVTL_PLATFORM_UNIQUEMUTEXLOCK_H

#include "platform/Mutex.h"
#include "platform/ThreadAnnotations.h"

class ZVTL_SCOPED_CAPABILITY UniqueMutexLock {
public:
    explicit UniqueMutexLock(Mutex& mutex) ZVTL_ACQUIRE(mutex) : mutex_(mutex) { mutex_.lock(); }
    ~UniqueMutexLock() ZVTL_RELEASE() ZVTL_NO_THREAD_SAFETY_ANALYSIS {
        if (held_) {
            mutex_.unlock();
        }
    }
    UniqueMutexLock(const UniqueMutexLock&) = delete;
    UniqueMutexLock& operator=(const UniqueMutexLock&) = delete;

    void lock() ZVTL_ACQUIRE() {
        mutex_.lock();
        held_ = true;
    }
    void unlock() ZVTL_RELEASE() {
        held_ = false;
        mutex_.unlock();
    }

private:
    Mutex& mutex_;
    bool held_ = true;
};

#endif
