// The calls under way from one client-facing subscriber list (or one
// forwarding object) to its subscribers, so that a removal can wait for
// them: once a removal made off every callback has waited, nothing that
// list delivers reaches the removed subscriber again, and the client may
// free it.
//
//   SubscriberCalls::Call call(calls, subscriber, [&] { return stillListed(subscriber); });
//   if (call) {
//       subscriber->onStatusChange(snapshot);
//   }
//   ...
//   remove(subscriber);
//   calls.waitUntilIdle(subscriber);   // no call to subscriber after this
//
// A call starts only when its admission check, run under the mutex, still
// finds the subscriber; a removal that is complete before waitUntilIdle
// therefore either finds the call under way and waits for it, or keeps it
// from starting.
//
// Threads: any. The mutex guards the calls under way and is never held
// while a subscriber runs. A thread inside a subscriber call of any
// SubscriberCalls (onCallbackThread) never waits: a removal made from a
// callback could otherwise wait for another thread's callback that waits
// for this one. The admission check may take the list's own mutex (lock
// order: this mutex, then the list's); waitUntilIdle must not be called with
// a lock held that a callback may need.
#ifndef ZVTL_PRINTER_SUBSCRIBERCALLS_H
#define ZVTL_PRINTER_SUBSCRIBERCALLS_H

#include <condition_variable>
#include <thread>
#include <utility>
#include <vector>

#include "platform/Mutex.h"
#include "platform/MutexLock.h"
#include "platform/ThreadAnnotations.h"

namespace Tolvane {

class SubscriberCalls {
public:
    // One call to a subscriber: started when the admission check passes,
    // ended by the destructor.
    class Call {
    public:
        template <class Admit>
        Call(SubscriberCalls& calls, const void* subscriber, Admit admit)
            : calls_(calls), subscriber_(subscriber) {
            started_ = calls_.start(subscriber_, admit);
        }
        ~Call() {
            if (started_) {
                calls_.finish(subscriber_);
            }
        }
        Call(const Call&) = delete;
        Call& operator=(const Call&) = delete;

        explicit operator bool() const { return started_; }

    private:
        SubscriberCalls& calls_;
        const void* const subscriber_;
        bool started_ = false;
    };

    // Marks the calling thread as running a callback for the scope, for
    // threads that call client code outside any SubscriberCalls.
    class CallbackScope {
    public:
        CallbackScope();
        ~CallbackScope();
        CallbackScope(const CallbackScope&) = delete;
        CallbackScope& operator=(const CallbackScope&) = delete;
    };

    SubscriberCalls() = default;
    SubscriberCalls(const SubscriberCalls&) = delete;
    SubscriberCalls& operator=(const SubscriberCalls&) = delete;

    // Returns once no other thread calls subscriber; at once on a callback
    // thread.
    void waitUntilIdle(const void* subscriber);

    // True while the calling thread runs a subscriber of the library.
    static bool onCallbackThread();

private:
    template <class Admit>
    bool start(const void* subscriber, Admit& admit) {
        MutexLock guard(mutex_);
        if (!admit()) {
            return false;
        }
        calls_.emplace_back(subscriber, std::this_thread::get_id());
        enterCallback();
        return true;
    }
    void finish(const void* subscriber);
    bool callsLocked(const void* subscriber) const ZVTL_REQUIRES(mutex_);

    static void enterCallback();
    static void leaveCallback();

    Mutex mutex_;
    std::condition_variable ended_;
    std::vector<std::pair<const void*, std::thread::id>> calls_ ZVTL_GUARDED_BY(mutex_);
};

}  // namespace Tolvane

#endif
