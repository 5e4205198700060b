// The subscriber list of a job-model subscription: it delivers on its event
// queue's worker, never on the thread that changed the model, and calls its
// subscribers no more often than their minimum interval ("minTime"). Changes
// that arrive within the interval are collected by the derived manager and
// delivered together when the interval has passed.
//
// A manager derives from it, keeps its pending payload under managerMutex(),
// implements notify (take the payload out, deliver it) and notifyOne (call one
// subscriber). Managers are always held by std::shared_ptr: every function the
// manager posts, and its timer's callback, hold only a weak reference, so work
// still queued for a manager that its owner dropped finds nothing.
//
//   auto mgr = std::make_shared<MyManager>(&jobEvents);
//   jobEvents.push(mgr->subscribeTask(sub, Distance(1000, 9600u)));
//   { lock manager; add a change to the pending payload; }
//   jobEvents.push(mgr->scheduleTask());   // delivers now or when the interval ends
//   mgr->unsubscribeAndWait(sub);          // no call to sub after this returns
//   mgr->unsubscribeAtOnce(other);         // also withdraws one still on its way
//   mgr->detach();                         // before the owner lets go of it
//
// Threads: the owner's threads fill the payload and post; the worker runs
// scheduleNotification, notify, deliver, the subscriptions, the removals and
// every subscriber call; the alarm thread only posts back to the worker. The
// manager mutex guards the subscriptions on their way. Lock order: manager
// mutex, then the subscriber-list mutex; timer mutex, then the event queue's
// mutex. No lock is held while a subscriber is called. Once detach returns no
// further delivery reaches a subscriber; a derived manager must not reach its
// owner after that (it checks isDetached() under managerMutex(), or keeps what
// a delivery needs by value).
#ifndef ZVTL_PRINTER_GENERICSUBSCRIPTIONSYSTEMWITHTIMER_H
#define ZVTL_PRINTER_GENERICSUBSCRIPTIONSYSTEMWITHTIMER_H

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "platform/Mutex.h"
#include "platform/MutexLock.h"
#include "platform/ThreadAnnotations.h"
#include "printer/core/Distance.h"
#include "printer/core/GenericSubscriptionSystem.h"
#include "printer/jobs/EventQueue.h"
#include "printer/jobs/NotificationCallback.h"
#include "printer/jobs/NotificationTimer.h"

namespace Tolvane {

template <class Sub, class Payload>
class GenericSubscriptionSystemWithTimer
    : public GenericSubscriptionSystemWithChangeUnit<Sub, Payload, Distance>,
      public NotificationCallback<Sub>,
      public std::enable_shared_from_this<GenericSubscriptionSystemWithTimer<Sub, Payload>> {
    using List = GenericSubscriptionSystemWithChangeUnit<Sub, Payload, Distance>;

    struct RemovalState {
        std::mutex mutex;
        std::condition_variable done;
        bool complete = false;  // guarded by mutex

        void finish() {
            {
                std::lock_guard<std::mutex> guard(mutex);
                complete = true;
            }
            done.notify_all();
        }
    };

public:
    // One synchronous removal handed to the worker.
    class RemovalTicket {
    public:
        // False when the event queue refused the hand-off (it is stopped);
        // the subscriber was then removed at once.
        bool posted() const { return posted_; }
        // Returns once the removal has been carried out.
        void wait() const {
            std::unique_lock<std::mutex> lock(state_->mutex);
            state_->done.wait(lock, [this] { return state_->complete; });
        }

    private:
        friend class GenericSubscriptionSystemWithTimer;
        RemovalTicket() : state_(std::make_shared<RemovalState>()) {}

        std::shared_ptr<RemovalState> state_;
        bool posted_ = true;
    };

    // queue is not owned and outlives the manager's posting and cancelling.
    explicit GenericSubscriptionSystemWithTimer(EventQueue* queue)
        : queue_(queue), lastDeliveryMicros_(queue->clock().nowMicros()), timer_(queue) {}
    ~GenericSubscriptionSystemWithTimer() override = default;

    bool subscribe(Sub* subscriber, const Distance& minInterval) override {
        MutexLock guard(managerMutex_);
        return List::subscribe(subscriber, minInterval);
    }

    Sub* unsubscribe(Sub* subscriber) override {
        MutexLock guard(managerMutex_);
        return List::unsubscribe(subscriber);
    }

    // On the worker, after the owner added a change: delivers at once when
    // the minimum interval has passed since the last delivery, otherwise arms
    // the timer for the end of the interval (replacing an armed one). Two
    // deliveries are never closer together than the interval.
    void scheduleNotification() {
        if (isDetached()) {
            return;
        }
        // Whole milliseconds since the last delivery, truncated.
        const int64_t elapsed = (queue_->clock().nowMicros() - lastDeliveryMicros_.load()) / 1000;
        const Distance interval = this->combinedChangeUnit();
        if (interval <= Distance(clampToInt32(elapsed), 9600u)) {
            // This delivery takes everything pending: an armed timer would
            // deliver again before the interval has passed.
            timer_.cancel();
            this->notify();
            return;
        }
        // When the alarm's delivery reaches the worker it looks again: an
        // immediate delivery may have run since the alarm fired, and then
        // the timer is armed anew for the rest of the interval.
        std::weak_ptr<GenericSubscriptionSystemWithTimer> weak = this->weak_from_this();
        timer_.start(static_cast<int64_t>(interval.valueAt(9600u)) - elapsed, [weak] {
            if (auto self = weak.lock()) {
                self->scheduleNotification();
            }
        });
    }

    // Calls every subscriber with payload, in subscription order, on the
    // calling thread; false (and the delivery clock unchanged) when nobody
    // was called. A subscriber removed or a manager detached while the
    // delivery runs gets no call from it any more.
    bool deliver(Payload payload) {
        typename List::EntryList copy;
        {
            MutexLock guard(managerMutex_);
            if (detached_) {
                return false;
            }
            this->copySubscriptions(copy);
        }
        bool reached = false;
        for (const typename List::Entry& entry : copy) {
            if (!isStillSubscribed(entry.subscriber)) {
                continue;
            }
            this->notifyOne(entry.subscriber, payload);
            reached = true;
        }
        if (!reached) {
            return false;
        }
        deliveries_.fetch_add(1);
        lastDeliveryMicros_.store(queue_->clock().nowMicros());
        return true;
    }

    // Functions for the event queue; each holds a weak reference only.
    std::function<void()> scheduleTask() {
        std::weak_ptr<GenericSubscriptionSystemWithTimer> weak = this->weak_from_this();
        return [weak] {
            if (auto self = weak.lock()) {
                self->scheduleNotification();
            }
        };
    }

    // The subscription counts as on its way until the function has run, or
    // was dropped without running, or an at-once removal withdrew it.
    std::function<void()> subscribeTask(Sub* subscriber, const Distance& minInterval) {
        auto arrival = std::make_shared<Arrival>(this->weak_from_this(), subscriber);
        {
            MutexLock guard(managerMutex_);
            arrivals_.push_back(arrival.get());
        }
        return [arrival, minInterval] { arrival->run(minInterval); };
    }

    // Removes subscriber without waiting for the worker. Off the worker it
    // also withdraws its subscriptions still on their way, which would
    // otherwise take effect after this returned; a delivery already running
    // may still reach it. On the worker only the subscriber list changes.
    void unsubscribeAtOnce(Sub* subscriber) {
        if (queue_->isWorkerThread()) {
            unsubscribe(subscriber);
            return;
        }
        MutexLock guard(managerMutex_);
        for (auto it = arrivals_.begin(); it != arrivals_.end();) {
            it = (*it)->subscriber == subscriber ? arrivals_.erase(it) : it + 1;
        }
        List::unsubscribe(subscriber);
    }

    // No subscriber and none on its way: the owner may drop the manager.
    bool isUnused() const {
        MutexLock guard(managerMutex_);
        return arrivals_.empty() && this->subscriberCount() == 0;
    }

    // Hands the removal of subscriber to the worker, behind every delivery
    // already posted, so that none reaches it once the ticket is complete. On
    // the worker itself (inside a delivery) the subscriber is removed at once
    // and the ticket is complete already. A removal the queue refuses or
    // drops at a stop is carried out at once, since nothing delivers any more.
    RemovalTicket postRemoval(Sub* subscriber) {
        RemovalTicket ticket;
        if (queue_->isWorkerThread()) {
            unsubscribe(subscriber);
            ticket.state_->finish();
            return ticket;
        }
        auto job = std::make_shared<RemovalJob>(this->weak_from_this(), subscriber, ticket.state_);
        ticket.posted_ = queue_->push([job] { job->run(); });
        return ticket;  // a refused job runs when its last reference goes here
    }

    // postRemoval and wait; false when the queue refused the hand-off.
    bool unsubscribeAndWait(Sub* subscriber) {
        RemovalTicket ticket = postRemoval(subscriber);
        ticket.wait();
        return ticket.posted();
    }

    // Ends every delivery to this manager's subscribers and cancels its timer;
    // the owner calls it before it lets go of the manager.
    void detach() {
        {
            MutexLock guard(managerMutex_);
            detached_ = true;
        }
        timer_.cancel();
    }

    bool isDetached() const {
        MutexLock guard(managerMutex_);
        return detached_;
    }

    // Deliveries that reached at least one subscriber: the delivery number a
    // subscriber call passes on.
    uint64_t deliveries() const { return deliveries_.load(); }
    EventQueue* eventQueue() const { return queue_; }
    NotificationTimer& timer() { return timer_; }
    // Guards the derived manager's pending payload and the subscriber changes.
    Mutex& managerMutex() const ZVTL_RETURN_CAPABILITY(managerMutex_) { return managerMutex_; }

private:
    // One subscription posted to the worker, held by the posted function
    // alone; the manager lists it until it is carried out or withdrawn.
    struct Arrival {
        Arrival(std::weak_ptr<GenericSubscriptionSystemWithTimer> m, Sub* s)
            : manager(std::move(m)), subscriber(s) {}
        Arrival(const Arrival&) = delete;
        Arrival& operator=(const Arrival&) = delete;
        // Dropped without running: no longer on its way.
        ~Arrival() {
            if (auto self = manager.lock()) {
                MutexLock guard(self->managerMutex_);
                self->takeArrival(this);
            }
        }
        void run(const Distance& minInterval) {
            if (auto self = manager.lock()) {
                MutexLock guard(self->managerMutex_);
                if (self->takeArrival(this)) {
                    self->List::subscribe(subscriber, minInterval);
                }
            }
        }

        const std::weak_ptr<GenericSubscriptionSystemWithTimer> manager;
        Sub* const subscriber;
    };

    // True when arrival was still listed.
    bool takeArrival(const Arrival* arrival) ZVTL_REQUIRES(managerMutex_) {
        auto it = std::find(arrivals_.begin(), arrivals_.end(), arrival);
        if (it == arrivals_.end()) {
            return false;
        }
        arrivals_.erase(it);
        return true;
    }

    // Held by the posted function alone: when that function is destroyed
    // without having run, the removal is carried out there and then.
    struct RemovalJob {
        RemovalJob(std::weak_ptr<GenericSubscriptionSystemWithTimer> m, Sub* s,
                   std::shared_ptr<RemovalState> st)
            : manager(std::move(m)), subscriber(s), state(std::move(st)) {}
        RemovalJob(const RemovalJob&) = delete;
        RemovalJob& operator=(const RemovalJob&) = delete;
        ~RemovalJob() {
            if (!ran) {
                run();
            }
        }
        void run() {
            ran = true;
            if (auto self = manager.lock()) {
                self->unsubscribe(subscriber);
            }
            state->finish();
        }

        std::weak_ptr<GenericSubscriptionSystemWithTimer> manager;
        Sub* subscriber;
        std::shared_ptr<RemovalState> state;
        bool ran = false;
    };

    static int32_t clampToInt32(int64_t v) {
        if (v > std::numeric_limits<int32_t>::max()) {
            return std::numeric_limits<int32_t>::max();
        }
        if (v < std::numeric_limits<int32_t>::min()) {
            return std::numeric_limits<int32_t>::min();
        }
        return static_cast<int32_t>(v);
    }

    bool isStillSubscribed(Sub* subscriber) const {
        MutexLock managerGuard(managerMutex_);
        if (detached_) {
            return false;
        }
        std::lock_guard<std::mutex> listGuard(this->mutex_);
        for (const typename List::Entry& entry : this->entries_) {
            if (entry.subscriber == subscriber) {
                return true;
            }
        }
        return false;
    }

    EventQueue* const queue_;
    std::atomic<uint64_t> deliveries_{0};
    // Set at construction and by deliveries that reached someone.
    std::atomic<int64_t> lastDeliveryMicros_;
    mutable Mutex managerMutex_;
    bool detached_ ZVTL_GUARDED_BY(managerMutex_) = false;
    // Subscriptions on their way to the worker, in posting order.
    std::vector<const Arrival*> arrivals_ ZVTL_GUARDED_BY(managerMutex_);
    NotificationTimer timer_;
};

}  // namespace Tolvane

#endif
