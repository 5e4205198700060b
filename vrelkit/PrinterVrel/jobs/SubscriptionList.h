// The client subscriptions of one kind on one client queue or job: one
// forwarding object per subscribe call, registered at the model with that
// call's interval and filter and delivering to that call's subscriber only.
// Entries are kept in subscription order; unsubscribing ends a subscriber's
// oldest entry.
//
//   core->subscribe(list.add(subscriber), interval, history);
//   ...
//   auto unregister = [&](Forwarder* f, bool atOnce) { core->unsubscribe(f, atOnce); };
//   if (!list.retireFirst(subscriber, immediately, worker, unregister)) { ... not found ... }
//
// A forwarding object is freed only when no delivery can reach it any more:
// at once after the model's waiting removal off every callback, otherwise by
// a task posted to the worker that delivers to it, behind the delivery under
// way (at once when the worker refuses it). It is silenced before its
// removal, so that a delivery already queued never reaches its subscriber;
// off every callback the silencing also waits for a call under way to the
// subscriber, so that none follows once the retirement has returned. On a
// callback thread (either worker, or any thread inside a client callback)
// nothing waits: off its own worker the model's removal is made at once.
//
// Threads: add, removeFirst and takeAll on client threads or inside a
// callback; the entry mutex is never held while the model is called.
#ifndef ZVTL_VRELKIT_PRINTERVREL_JOBS_SUBSCRIPTIONLIST_H
#define ZVTL_VRELKIT_PRINTERVREL_JOBS_SUBSCRIPTIONLIST_H

#include <algorithm>
#include <atomic>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "printer/core/SubscriberCalls.h"
#include "printer/jobs/EventQueue.h"

namespace Tolvane {

// The base of a forwarding object: its one client subscriber, whether
// deliveries still reach it, and the call to it under way.
template <class ClientSubscriber>
class ForwardingTarget {
public:
    explicit ForwardingTarget(ClientSubscriber* subscriber) : subscriber_(subscriber) {}

    // Calls call(subscriber) unless silenced.
    template <class Call>
    void forward(Call call) {
        const SubscriberCalls::Call under(calls_, subscriber_, [this] { return active_.load(); });
        if (under) {
            call(subscriber_);
        }
    }

    // Ends the deliveries to the subscriber; off every callback it returns
    // once a call under way has returned.
    void silence() {
        active_.store(false);
        calls_.waitUntilIdle(subscriber_);
    }

private:
    ClientSubscriber* const subscriber_;
    std::atomic<bool> active_{true};
    SubscriberCalls calls_;
};

template <class ClientSubscriber, class Forwarder>
class SubscriptionList {
public:
    // A new forwarding object for subscriber, listed last.
    Forwarder* add(ClientSubscriber* subscriber) {
        std::unique_ptr<Forwarder> forwarder(new Forwarder(subscriber));
        Forwarder* raw = forwarder.get();
        std::lock_guard<std::mutex> guard(mutex_);
        entries_.emplace_back(subscriber, std::move(forwarder));
        return raw;
    }

    // The subscriber's oldest entry, or null when it has none.
    std::unique_ptr<Forwarder> removeFirst(ClientSubscriber* subscriber) {
        std::lock_guard<std::mutex> guard(mutex_);
        auto it = std::find_if(entries_.begin(), entries_.end(),
                               [subscriber](const Entry& e) { return e.first == subscriber; });
        if (it == entries_.end()) {
            return nullptr;
        }
        std::unique_ptr<Forwarder> out = std::move(it->second);
        entries_.erase(it);
        return out;
    }

    std::vector<std::unique_ptr<Forwarder>> takeAll() {
        std::lock_guard<std::mutex> guard(mutex_);
        std::vector<std::unique_ptr<Forwarder>> out;
        for (Entry& e : entries_) {
            out.push_back(std::move(e.second));
        }
        entries_.clear();
        return out;
    }

    // Retires the subscriber's oldest entry; false when it has none.
    template <class Unregister>
    bool retireFirst(ClientSubscriber* subscriber, bool atOnce, const std::shared_ptr<EventQueue>& worker,
                     Unregister unregister) {
        std::unique_ptr<Forwarder> forwarder = removeFirst(subscriber);
        if (forwarder == nullptr) {
            return false;
        }
        retire(std::move(forwarder), atOnce, worker, unregister);
        return true;
    }

    // Retires every entry: at once on worker or another callback thread,
    // else waiting for it.
    template <class Unregister>
    void retireAll(const std::shared_ptr<EventQueue>& worker, Unregister unregister) {
        const bool atOnce =
            (worker != nullptr && worker->isWorkerThread()) || SubscriberCalls::onCallbackThread();
        for (auto& forwarder : takeAll()) {
            retire(std::move(forwarder), atOnce, worker, unregister);
        }
    }

    size_t size() const {
        std::lock_guard<std::mutex> guard(mutex_);
        return entries_.size();
    }

    // Silences forwarder, has unregister(forwarder, atOnce) remove it at the
    // model and frees it once no delivery can reach it; worker delivers to
    // it (null when the model runs none). On another callback thread the
    // removal is made at once: waiting there for the worker could close a
    // circle of waits (each worker, or a polling thread, waiting for the
    // other).
    template <class Unregister>
    static void retire(std::unique_ptr<Forwarder> forwarder, bool atOnce,
                       const std::shared_ptr<EventQueue>& worker, Unregister unregister) {
        if (forwarder == nullptr) {
            return;
        }
        forwarder->silence();
        const bool onWorker = worker != nullptr && worker->isWorkerThread();
        atOnce = atOnce || (!onWorker && SubscriberCalls::onCallbackThread());
        unregister(forwarder.get(), atOnce);
        if (!atOnce && !onWorker) {
            return;  // the model waited: no delivery runs or follows
        }
        std::shared_ptr<Forwarder> kept(std::move(forwarder));
        if (worker != nullptr) {
            worker->push([kept] {});
        }
    }

private:
    using Entry = std::pair<ClientSubscriber*, std::unique_ptr<Forwarder>>;

    mutable std::mutex mutex_;
    std::vector<Entry> entries_;  // guarded by mutex_
};

}  // namespace Tolvane

#endif
