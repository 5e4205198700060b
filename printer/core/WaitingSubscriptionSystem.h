// The subscriber list of a client-facing element: GenericSubscriptionSystem
// whose removal also ends the calls under way to the subscriber, so that a
// client may free a subscriber as soon as its unsubscribe has returned.
//
//   class Subscribers : public Tolvane::WaitingSubscriptionSystem<ISub, ISnap> {
//       void notifyOne(ISub* s, ISnap* snap) override { s->onStatusChange(snap); }
//   };
//   list.unsubscribe(&client);   // off every callback: no call to client follows
//
// A delivery copies the list and calls each copied subscriber that is still
// listed when its turn comes, so a subscriber removed while the delivery runs
// (from inside one of its callbacks, or from another thread) is left out.
//
// Threads: as GenericSubscriptionSystem; the list mutex is never held while
// a subscriber runs. unsubscribe waits for another thread's call to the
// removed subscriber (SubscriberCalls), except on a callback thread. A caller
// that holds a lock a callback may take uses remove, lets the lock go, then
// waitUntilIdle.
#ifndef ZVTL_PRINTER_WAITINGSUBSCRIPTIONSYSTEM_H
#define ZVTL_PRINTER_WAITINGSUBSCRIPTIONSYSTEM_H

#include <mutex>

#include "printer/core/GenericSubscriptionSystem.h"
#include "printer/core/SubscriberCalls.h"

namespace Tolvane {

template <class Sub, class Snap>
class WaitingSubscriptionSystem : protected GenericSubscriptionSystem<Sub, Snap> {
    using Base = GenericSubscriptionSystem<Sub, Snap>;

public:
    using Base::combinedChangeUnit;
    using Base::copySubscriptions;
    using Base::subscribe;
    using Base::subscriberCount;
    using typename Base::Entry;
    using typename Base::EntryList;

    // Removes the subscriber's oldest entry, then waits as waitUntilIdle
    // does (also when it had none: a subscriber that left from inside a
    // callback is waited for so); the removed subscriber, or null.
    Sub* unsubscribe(Sub* subscriber) {
        Sub* removed = remove(subscriber);
        waitUntilIdle(subscriber);
        return removed;
    }

    // Removes the subscriber's oldest entry without waiting.
    Sub* remove(Sub* subscriber) { return Base::unsubscribe(subscriber); }

    // Returns once no other thread calls subscriber; at once on a callback
    // thread.
    void waitUntilIdle(Sub* subscriber) { calls_.waitUntilIdle(subscriber); }

    // Calls every subscriber, in subscription order, outside the lock.
    bool notifyAll(Snap* payload) {
        EntryList copy;
        copySubscriptions(copy);
        notifyEntries(copy, payload);
        return true;
    }

    // Calls those of the given entries (a copy taken with copySubscriptions)
    // whose subscriber is still listed.
    void notifyEntries(const EntryList& copy, Snap* payload) {
        for (const Entry& entry : copy) {
            Sub* const subscriber = entry.subscriber;
            const SubscriberCalls::Call call(calls_, subscriber,
                                             [this, subscriber] { return listed(subscriber); });
            if (call) {
                this->notifyOne(subscriber, payload);
            }
        }
    }

private:
    bool listed(Sub* subscriber) const {
        std::lock_guard<std::mutex> guard(this->mutex_);
        for (const Entry& entry : this->entries_) {
            if (entry.subscriber == subscriber) {
                return true;
            }
        }
        return false;
    }

    SubscriberCalls calls_;
};

}  // namespace Tolvane

#endif
