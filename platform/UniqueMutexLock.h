// Holds a Mutex for a scope, as MutexLock does, and waits on a
// std::condition_variable with it, in a form clang's thread-safety analysis
// follows: after a wait the mutex is held again, as the analysis assumes.
//
//   UniqueMutexLock lock(mutex_);
//   lock.wait(changed_, [this] { return ready_; });   // guarded members usable
//
// Threads: the thread that constructed it.
#ifndef ZVTL_PLATFORM_UNIQUEMUTEXLOCK_H
#define ZVTL_PLATFORM_UNIQUEMUTEXLOCK_H

#include <chrono>
#include <condition_variable>
#include <mutex>

#include "platform/Mutex.h"
#include "platform/ThreadAnnotations.h"

class ZVTL_SCOPED_CAPABILITY UniqueMutexLock {
public:
    explicit UniqueMutexLock(Mutex& mutex) ZVTL_ACQUIRE(mutex) : lock_(mutex.standardMutex()) {}
    ~UniqueMutexLock() ZVTL_RELEASE() = default;
    UniqueMutexLock(const UniqueMutexLock&) = delete;
    UniqueMutexLock& operator=(const UniqueMutexLock&) = delete;

    // Lets the mutex go until condition is notified, and takes it again.
    void wait(std::condition_variable& condition) { condition.wait(lock_); }
    // The same until done() holds, which runs with the mutex held.
    template <class Predicate>
    void wait(std::condition_variable& condition, Predicate done) {
        condition.wait(lock_, done);
    }

    // The same, giving up at deadline; false when done() still fails then.
    template <class Clock, class Duration, class Predicate>
    bool waitUntil(std::condition_variable& condition,
                   const std::chrono::time_point<Clock, Duration>& deadline, Predicate done) {
        return condition.wait_until(lock_, deadline, done);
    }

private:
    std::unique_lock<std::mutex> lock_;
};

#endif
