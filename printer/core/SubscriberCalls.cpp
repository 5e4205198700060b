/*
 * Records each running subscriber call as a subscriber and thread pair under the mutex, and counts
 * per thread how deep it is in callbacks. The depth is thread-local and shared by every
 * SubscriberCalls object, so onCallbackThread needs no lock.
 */
#include "printer/core/SubscriberCalls.h"

#include <algorithm>

#include "platform/UniqueMutexLock.h"

namespace Tolvane {

namespace {

// Subscriber calls (and callback scopes) the calling thread is inside.
thread_local int callbackDepth = 0;

}  // namespace

SubscriberCalls::CallbackScope::CallbackScope() {
    enterCallback();
}

SubscriberCalls::CallbackScope::~CallbackScope() {
    leaveCallback();
}

void SubscriberCalls::enterCallback() {
    ++callbackDepth;
}

void SubscriberCalls::leaveCallback() {
    --callbackDepth;
}

bool SubscriberCalls::onCallbackThread() {
    return callbackDepth > 0;
}

bool SubscriberCalls::callsLocked(const void* subscriber) const {
    return std::any_of(
        calls_.begin(), calls_.end(),
        [subscriber](const std::pair<const void*, std::thread::id>& c) { return c.first == subscriber; });
}

void SubscriberCalls::finish(const void* subscriber) {
    leaveCallback();
    {
        MutexLock guard(mutex_);
        const std::thread::id self = std::this_thread::get_id();
        // A nested call of one thread to the same subscriber leaves two equal pairs; erasing one
        // keeps the outer call visible to waiters.
        auto it = std::find(calls_.begin(), calls_.end(), std::make_pair(subscriber, self));
        if (it != calls_.end()) {
            calls_.erase(it);
        }
    }
    ended_.notify_all();
}

void SubscriberCalls::waitUntilIdle(const void* subscriber) {
    if (onCallbackThread()) {
        return;
    }
    UniqueMutexLock lock(mutex_);
    // Calls to other subscribers signal ended_ too, so each wake-up checks again.
    while (callsLocked(subscriber)) {
        lock.wait(ended_);
    }
}

}  // namespace Tolvane
