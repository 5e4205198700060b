#include "printer/jobs/GenericSubscriptionSystemWithTimer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "printer/jobs/EventQueue.h"
#include "support/EventQueueSync.h"
#include "support/FakeEventClock.h"

namespace {

using Tolvane::EventQueue;
using Tolvane::GenericSubscriptionSystemWithTimer;

class IBatchSubscriber {
public:
    virtual ~IBatchSubscriber() = default;
    virtual void onBatch(uint64_t delivery, const std::vector<int>& changes) = 0;
};

// A manager built the way the job model's managers are: it collects changes
// under its mutex and hands the whole batch to each subscriber.
class BatchManager : public GenericSubscriptionSystemWithTimer<IBatchSubscriber, const std::vector<int>&> {
public:
    using GenericSubscriptionSystemWithTimer::GenericSubscriptionSystemWithTimer;

    void add(int change) {
        std::lock_guard<Mutex> guard(managerMutex());
        pending_.push_back(change);
    }

    void notify() override {
        std::vector<int> batch;
        {
            std::lock_guard<Mutex> guard(managerMutex());
            batch.swap(pending_);
        }
        deliver(batch);
    }

protected:
    void notifyOne(IBatchSubscriber* subscriber, const std::vector<int>& batch) override {
        subscriber->onBatch(deliveries(), batch);
    }

private:
    std::vector<int> pending_;  // guarded by managerMutex()
};

struct Call {
    uint64_t delivery;
    std::vector<int> changes;
    int64_t at;  // fake time of the call
    std::thread::id thread;
};

class Recorder : public IBatchSubscriber {
public:
    explicit Recorder(const FakeEventClock& clock) : clock_(clock) {}

    void onBatch(uint64_t delivery, const std::vector<int>& changes) override {
        {
            std::lock_guard<std::mutex> guard(mutex_);
            calls_.push_back(Call{delivery, changes, clock_.nowMs(), std::this_thread::get_id()});
        }
        if (onCall) {
            onCall();
        }
    }
    std::vector<Call> calls() const {
        std::lock_guard<std::mutex> guard(mutex_);
        return calls_;
    }
    size_t count() const { return calls().size(); }

    std::function<void()> onCall;  // set before the first delivery

private:
    const FakeEventClock& clock_;
    mutable std::mutex mutex_;
    std::vector<Call> calls_;
};

Distance ms(int32_t n) {
    return Distance(n, 9600u);
}

class TimedSubscriptionTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(queue.start());
        ASSERT_TRUE(queue.push([this] { worker = std::this_thread::get_id(); }));
        ASSERT_TRUE(flush());
    }
    void TearDown() override { queue.stop(); }

    bool flush() { return ::flush(queue); }
    void subscribe(IBatchSubscriber* s, int32_t interval) {
        ASSERT_TRUE(queue.push(manager->subscribeTask(s, ms(interval))));
        ASSERT_TRUE(flush());
    }
    // What the owner does for each change: fill the payload, post the schedule.
    void change(int value) {
        manager->add(value);
        ASSERT_TRUE(queue.push(manager->scheduleTask()));
        ASSERT_TRUE(flush());
    }

    std::shared_ptr<FakeEventClock> clock = std::make_shared<FakeEventClock>();
    EventQueue queue{clock};
    std::shared_ptr<BatchManager> manager = std::make_shared<BatchManager>(&queue);
    Recorder first{*clock};
    Recorder second{*clock};
    std::thread::id worker;
};

TEST_F(TimedSubscriptionTest, ZeroIntervalDeliversEachChangeAtOnceOnTheWorker) {
    subscribe(&first, 0);
    change(1);
    change(2);
    const std::vector<Call> calls = first.calls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].changes, std::vector<int>{1});
    EXPECT_EQ(calls[1].changes, std::vector<int>{2});
    EXPECT_EQ(calls[0].delivery, 0u);
    EXPECT_EQ(calls[1].delivery, 1u);
    EXPECT_EQ(calls[0].thread, worker);
    EXPECT_EQ(manager->deliveries(), 2u);
}

TEST_F(TimedSubscriptionTest, ChangesWithinTheIntervalArriveTogetherWhenItEnds) {
    subscribe(&first, 1000);
    clock->set(1000);
    change(1);  // a full interval after construction: at once
    ASSERT_EQ(first.count(), 1u);

    clock->set(1300);  // the last delivery was 300 ms ago
    change(2);
    clock->set(1500);
    change(3);
    clock->set(1999);
    settle();
    EXPECT_EQ(first.count(), 1u);

    clock->set(2000);
    ASSERT_TRUE(eventually([this] { return first.count() == 2; }));
    ASSERT_TRUE(flush());  // the delivery has read the clock
    const Call batch = first.calls()[1];
    EXPECT_EQ(batch.changes, (std::vector<int>{2, 3}));
    EXPECT_EQ(batch.at, 2000);
    EXPECT_EQ(batch.delivery, 1u);
    EXPECT_EQ(batch.thread, worker);

    // A change a whole interval after the last delivery goes at once.
    clock->set(3000);
    change(4);
    EXPECT_EQ(first.count(), 3u);
}

// The alarm of an armed timer fires while an immediate delivery is queued
// ahead of its own: that delivery takes the batch, and a change arriving
// right after it waits a whole interval instead of going out with the timer.
TEST_F(TimedSubscriptionTest, DeliveriesStayAnIntervalApartWhenTheTimerFiresBehindAnImmediateOne) {
    std::atomic<bool> addOnCall{false};
    std::atomic<bool> added{false};
    first.onCall = [&] {
        if (addOnCall.exchange(false)) {
            manager->add(4);
            queue.push(manager->scheduleTask());
            added = true;
        }
    };
    subscribe(&first, 1000);
    clock->set(1000);
    change(1);  // at once: the last delivery is at 1000
    clock->set(1300);
    change(2);  // arms the timer for 2000
    {
        WorkerGate gate;
        ASSERT_TRUE(gate.close(queue));
        manager->add(3);
        ASSERT_TRUE(queue.push(manager->scheduleTask()));
        clock->set(2000);
        // The alarm has posted its delivery behind the immediate one.
        ASSERT_TRUE(eventually([this] { return !manager->timer().isArmed(); }));
        addOnCall = true;
    }
    ASSERT_TRUE(eventually([&] { return added.load(); }));
    ASSERT_TRUE(flush());  // behind the schedule of change 4
    ASSERT_EQ(first.count(), 2u);
    EXPECT_EQ(first.calls()[1].changes, (std::vector<int>{2, 3}));

    clock->set(2999);
    settle();
    ASSERT_TRUE(flush());
    EXPECT_EQ(first.count(), 2u);
    clock->set(3000);
    ASSERT_TRUE(eventually([this] { return first.count() == 3; }));
    EXPECT_EQ(first.calls()[2].changes, std::vector<int>{4});
    EXPECT_EQ(first.calls()[2].at, 3000);
}

TEST_F(TimedSubscriptionTest, ElapsedTimesBeyondThirtyTwoBitsStillCountAsElapsed) {
    subscribe(&first, 1000);
    clock->set(int64_t(3000) * 1000 * 1000);  // about 35 days since the last delivery
    change(1);
    EXPECT_EQ(first.count(), 1u);  // at once, not through the timer
    EXPECT_FALSE(manager->timer().isArmed());
}

TEST_F(TimedSubscriptionTest, TheLongestIntervalServesEverySubscriber) {
    subscribe(&first, 200);
    subscribe(&second, 1000);
    change(1);
    clock->set(200);
    settle();
    EXPECT_EQ(first.count(), 0u);
    clock->set(1000);
    ASSERT_TRUE(eventually([this] { return first.count() == 1 && second.count() == 1; }));
    EXPECT_EQ(first.calls()[0].at, 1000);
    EXPECT_EQ(second.calls()[0].changes, std::vector<int>{1});
    EXPECT_EQ(first.calls()[0].delivery, second.calls()[0].delivery);
}

TEST_F(TimedSubscriptionTest, ADeliveryToNobodyLeavesTheDeliveryClock) {
    subscribe(&first, 1000);
    clock->set(1000);
    change(1);  // delivered: the last delivery is at 1000
    ASSERT_TRUE(manager->unsubscribeAndWait(&first));

    clock->set(1500);
    change(2);  // nobody subscribed: delivered to nobody
    EXPECT_EQ(manager->deliveries(), 1u);

    subscribe(&first, 1000);
    clock->set(1600);
    change(3);
    clock->set(1999);
    settle();
    EXPECT_EQ(first.count(), 1u);
    clock->set(2000);  // measured from 1000, not from 1500
    ASSERT_TRUE(eventually([this] { return first.count() == 2; }));
    EXPECT_EQ(first.calls()[1].changes, std::vector<int>{3});
}

TEST_F(TimedSubscriptionTest, NoCallAfterASynchronousUnsubscribeEvenWithATimerArmed) {
    subscribe(&first, 1000);
    subscribe(&second, 1000);
    change(1);
    EXPECT_TRUE(manager->timer().isArmed());
    ASSERT_TRUE(manager->unsubscribeAndWait(&first));
    EXPECT_EQ(manager->subscriberCount(), 1u);
    clock->set(1000);
    ASSERT_TRUE(eventually([this] { return second.count() == 1; }));
    EXPECT_EQ(first.count(), 0u);
}

TEST_F(TimedSubscriptionTest, ACallbackMayUnsubscribeItselfAndOthersAtOnce) {
    subscribe(&first, 0);
    subscribe(&second, 0);
    bool posted = false;
    first.onCall = [&] {
        // On the worker the removal cannot be handed to the worker.
        posted = manager->unsubscribeAndWait(&first) && manager->unsubscribeAndWait(&second);
    };
    change(1);
    EXPECT_TRUE(posted);
    EXPECT_EQ(first.count(), 1u);
    // Removed during this very delivery: no call from it.
    EXPECT_EQ(second.count(), 0u);
    EXPECT_EQ(manager->subscriberCount(), 0u);
    change(2);
    EXPECT_EQ(first.count(), 1u);
}

TEST_F(TimedSubscriptionTest, ADetachedManagerDeliversNothingMore) {
    subscribe(&first, 1000);
    change(1);  // armed for 1000
    // A function still running for the manager holds it.
    std::shared_ptr<BatchManager> heldByWork = manager;
    manager->detach();
    EXPECT_FALSE(manager->timer().isArmed());
    clock->set(5000);
    change(2);
    settle();
    EXPECT_EQ(first.count(), 0u);
    EXPECT_FALSE(manager->deliver(std::vector<int>{3}));
}

TEST_F(TimedSubscriptionTest, AManagerDroppedWithWorkQueuedIsNeverReached) {
    subscribe(&first, 0);
    WorkerGate gate;
    ASSERT_TRUE(gate.close(queue));
    // Work for the manager waits behind the blocked worker, and a timer is armed.
    manager->add(1);
    ASSERT_TRUE(queue.push(manager->scheduleTask()));
    ASSERT_TRUE(queue.push(manager->subscribeTask(&second, ms(0))));
    manager->timer().start(10, [] {});
    std::weak_ptr<BatchManager> watch = manager;
    manager->detach();
    manager.reset();
    EXPECT_TRUE(watch.expired());
    clock->set(100);
    gate.open();
    ASSERT_TRUE(flush());
    settle();
    EXPECT_EQ(first.count(), 0u);
    EXPECT_EQ(second.count(), 0u);
}

TEST_F(TimedSubscriptionTest, AStoppedQueueRemovesAtOnceAndReportsTheRefusal) {
    subscribe(&first, 0);
    queue.stop();
    EXPECT_FALSE(manager->unsubscribeAndWait(&first));
    EXPECT_EQ(manager->subscriberCount(), 0u);
    EXPECT_FALSE(queue.push(manager->scheduleTask()));
    // A timer armed on a stopped queue counts as armed and never fires.
    manager->timer().start(0, [] { ADD_FAILURE() << "fired on a stopped queue"; });
    EXPECT_TRUE(manager->timer().isArmed());
    manager->timer().cancel();
    EXPECT_FALSE(manager->timer().isArmed());
}

TEST_F(TimedSubscriptionTest, ARemovalDroppedByAStopIsCarriedOutThere) {
    subscribe(&first, 0);
    WorkerGate gate;
    ASSERT_TRUE(gate.close(queue));
    auto ticket = manager->postRemoval(&first);
    EXPECT_TRUE(ticket.posted());
    gate.stopWhileClosed(queue);
    ticket.wait();
    EXPECT_EQ(manager->subscriberCount(), 0u);
}

// Owners on several threads post changes and subscribe and unsubscribe while
// the timer fires; every call lands on the worker and nothing is delivered to
// a subscriber after its removal returned.
TEST_F(TimedSubscriptionTest, ConcurrentOwnersAndSubscribersStayConsistent) {
    class Counting : public IBatchSubscriber {
    public:
        void onBatch(uint64_t, const std::vector<int>&) override {
            EXPECT_TRUE(active.load());
            ++calls;
        }
        std::atomic<bool> active{false};
        std::atomic<int> calls{0};
    };
    const int kSubscribers = 3;
    Counting subscribers[kSubscribers];
    std::atomic<bool> running{true};
    std::thread producer([&] {
        for (int i = 0; running && i < 2000; ++i) {
            manager->add(i);
            queue.push(manager->scheduleTask());
            if (i % 20 == 0) {
                clock->advance(7);
            }
            std::this_thread::yield();
        }
    });
    std::vector<std::thread> clients;
    for (int c = 0; c < kSubscribers; ++c) {
        clients.emplace_back([&, c] {
            Counting& me = subscribers[c];
            for (int round = 0; round < 20; ++round) {
                me.active = true;
                queue.push(manager->subscribeTask(&me, ms(5 * c)));
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
                manager->unsubscribeAndWait(&me);
                me.active = false;
            }
        });
    }
    for (std::thread& client : clients) {
        client.join();
    }
    running = false;
    producer.join();
    ASSERT_TRUE(flush());
    EXPECT_EQ(manager->subscriberCount(), 0u);
}

}  // namespace
