/*
 * Exercises a worker queue and its alarms, mostly on a fake clock that the tests move by hand.
 * Work is pushed or scheduled from a test thread, runs on another one and leaves its mark in a
 * Trace, a promise or an atomic counter. A test waits with flush for pushed work and with
 * eventually for an alarm's effect, and calls settle before it checks that something did not
 * happen. The later tests build their own queues and handlers to cover destruction, overflow and
 * concurrent use.
 */
#include "printer/jobs/EventQueue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "printer/jobs/AlarmHandler.h"
#include "support/EventQueueSync.h"
#include "support/FakeEventClock.h"
#include "support/LogCapture.h"

namespace {

using Tolvane::AlarmHandler;
using Tolvane::EventQueue;

// Thread-safe record of what ran, in order.
class Trace {
public:
    void add(const std::string& what) {
        std::lock_guard<std::mutex> guard(mutex_);
        entries_.push_back(what);
    }
    // Returns a copy, so the caller can compare the entries without holding the lock while
    // callbacks go on adding.
    std::vector<std::string> entries() const {
        std::lock_guard<std::mutex> guard(mutex_);
        return entries_;
    }
    // Takes no lock itself because entries() does; locking the same std::mutex twice on one thread
    // is undefined and would usually hang.
    size_t size() const { return entries().size(); }

private:
    mutable std::mutex mutex_;
    std::vector<std::string> entries_;
};

class EventQueueTest : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running, so the tests can count on a started
    // queue.
    void SetUp() override { ASSERT_TRUE(queue.start()); }

    // Declared before the queue because members are initialised in declaration order and the queue
    // is built from it.
    std::shared_ptr<FakeEventClock> clock = std::make_shared<FakeEventClock>();
    EventQueue queue{clock};
    Trace trace;
};

TEST_F(EventQueueTest, RunsPushedFunctionsInOrderOnItsOwnThread) {
    std::vector<std::thread::id> threads(3);
    std::atomic<bool> sawWorker{false};
    for (int i = 0; i < 3; ++i) {
        // The index is captured by value because the loop variable has moved on, or is gone, when
        // the function runs. A function writes only its own element of threads, and the test reads
        // them after the flush.
        ASSERT_TRUE(queue.push([&, i] {
            threads[i] = std::this_thread::get_id();
            sawWorker = sawWorker || queue.isWorkerThread();
            trace.add(std::to_string(i));
        }));
    }
    ASSERT_TRUE(flush(queue));
    EXPECT_EQ(trace.entries(), (std::vector<std::string>{"0", "1", "2"}));
    EXPECT_NE(threads[0], std::this_thread::get_id());
    EXPECT_EQ(threads[1], threads[0]);
    EXPECT_EQ(threads[2], threads[0]);
    EXPECT_TRUE(sawWorker);
    EXPECT_FALSE(queue.isWorkerThread());
}

TEST_F(EventQueueTest, StartAndStopReportWhetherTheyChangedAnything) {
    // SetUp has already started the queue, so this second start changes nothing and says so.
    EXPECT_FALSE(queue.start());
    EXPECT_FALSE(queue.isStopped());
    EXPECT_TRUE(queue.stop());
    EXPECT_TRUE(queue.isStopped());
    EXPECT_FALSE(queue.stop());

    // A stopped queue refuses everything.
    EXPECT_FALSE(queue.push([this] { trace.add("late"); }));
    // Zero stands for a refused alarm, which is why no accepted alarm may have that id.
    EXPECT_EQ(queue.addAlarm(0, [this] { trace.add("late alarm"); }), 0u);
    EXPECT_FALSE(queue.cancelAlarm(1));

    // A restart serves new work with a new worker.
    EXPECT_TRUE(queue.start());
    EXPECT_TRUE(queue.push([this] { trace.add("after restart"); }));
    ASSERT_TRUE(flush(queue));
    // The refused work is absent as well: it was not kept back for the restart.
    EXPECT_EQ(trace.entries(), std::vector<std::string>{"after restart"});
}

TEST_F(EventQueueTest, EmptyFunctionsAreRefused) {
    // Calling an empty std::function throws std::bad_function_call, which would happen on the
    // worker, far from the caller. Refusing it here reports the mistake at once, and the flush
    // shows that the queue still serves.
    EXPECT_FALSE(queue.push(EventQueue::Function()));
    EXPECT_EQ(queue.addAlarm(0, EventQueue::Function()), 0u);
    EXPECT_TRUE(flush(queue));
}

TEST_F(EventQueueTest, FunctionsStillQueuedAtStopNeverRun) {
    // The gate keeps the worker occupied, so the three functions are certain to be waiting still
    // when the stop comes. Without it the worker could have run them already.
    WorkerGate gate;
    ASSERT_TRUE(gate.close(queue));
    // The queued functions hold copies of this pointer. Its count returns to 1 only when they have
    // all been destroyed, not merely skipped.
    auto witness = std::make_shared<int>(0);
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(queue.push([this, witness] { trace.add("queued"); }));
    }
    gate.stopWhileClosed(queue);
    EXPECT_EQ(trace.size(), 0u);
    // The dropped functions (and what they hold) are gone with the stop.
    EXPECT_EQ(witness.use_count(), 1);
}

TEST_F(EventQueueTest, AlarmsFireInDeadlineOrderAtTheirDeadline) {
    // The later alarm is added first, so firing in the order of insertion would fail the test.
    ASSERT_NE(queue.addAlarm(200, [this] { trace.add("200"); }), 0u);
    ASSERT_NE(queue.addAlarm(100, [this] { trace.add("100"); }), 0u);
    settle();
    EXPECT_EQ(trace.size(), 0u);

    // The clock now stands exactly at the first deadline, which already counts as reached.
    clock->advance(100);
    ASSERT_TRUE(eventually([this] { return trace.size() == 1; }));
    // The awaited size of 1 may be seen before a wrong second alarm has run; the pause gives it
    // time to show up.
    settle();
    EXPECT_EQ(trace.entries(), std::vector<std::string>{"100"});

    clock->advance(100);
    ASSERT_TRUE(eventually([this] { return trace.size() == 2; }));
    EXPECT_EQ(trace.entries(), (std::vector<std::string>{"100", "200"}));
}

TEST_F(EventQueueTest, CancellingTheFrontAlarmLetsTheNextFireAtItsOwnDeadline) {
    const uint32_t first = queue.addAlarm(100, [this] { trace.add("first"); });
    ASSERT_NE(queue.addAlarm(200, [this] { trace.add("second"); }), 0u);
    EXPECT_TRUE(queue.cancelAlarm(first));

    // At 150 the cancelled alarm's deadline has passed and the second one's has not. Nothing may
    // run yet, neither the cancelled callback nor the next one in its place. Another 50 brings the
    // clock to 200.
    clock->advance(150);
    settle();
    EXPECT_EQ(trace.size(), 0u);
    clock->advance(50);
    ASSERT_TRUE(eventually([this] { return trace.size() == 1; }));
    settle();
    EXPECT_EQ(trace.entries(), std::vector<std::string>{"second"});
}

TEST_F(EventQueueTest, CancellingAFiredOrUnknownAlarmFails) {
    const uint32_t id = queue.addAlarm(10, [this] { trace.add("fired"); });
    clock->advance(10);
    // The wait is needed because cancelling before the alarm has fired would succeed.
    ASSERT_TRUE(eventually([this] { return trace.size() == 1; }));
    EXPECT_FALSE(queue.cancelAlarm(id));
    EXPECT_FALSE(queue.cancelAlarm(0));
}

TEST_F(EventQueueTest, DelaysOfZeroOrLessFireAtOnce) {
    ASSERT_NE(queue.addAlarm(0, [this] { trace.add("zero"); }), 0u);
    ASSERT_NE(queue.addAlarm(-5, [this] { trace.add("negative"); }), 0u);
    ASSERT_TRUE(eventually([this] { return trace.size() == 2; }));
    // Sorted because the order is open: -5 is the earlier deadline, but the alarm with delay 0 may
    // fire before the other has even been added.
    std::vector<std::string> fired = trace.entries();
    std::sort(fired.begin(), fired.end());
    EXPECT_EQ(fired, (std::vector<std::string>{"negative", "zero"}));
}

TEST_F(EventQueueTest, AnAlarmCallbackMayAddAnotherAlarm) {
    ASSERT_NE(queue.addAlarm(0,
                             [this] {
                                 trace.add("outer");
                                 // Runs inside an alarm callback, so the handler must not hold a
                                 // lock that addAlarm needs, or this call would never return. The
                                 // clock has not moved, so the inner alarm is due at 50.
                                 EXPECT_NE(queue.addAlarm(50, [this] { trace.add("inner"); }), 0u);
                             }),
              0u);
    ASSERT_TRUE(eventually([this] { return trace.size() == 1; }));
    settle();
    EXPECT_EQ(trace.size(), 1u);
    clock->advance(50);
    ASSERT_TRUE(eventually([this] { return trace.size() == 2; }));
}

TEST_F(EventQueueTest, StoppingDropsPendingAlarmsWithoutCallingThem) {
    auto witness = std::make_shared<int>(0);
    ASSERT_NE(queue.addAlarm(50, [this, witness] { trace.add("alarm"); }), 0u);
    EXPECT_TRUE(queue.stop());
    // The callback's copy of the pointer is already gone when stop returns, so the alarm is
    // destroyed and not just disabled.
    EXPECT_EQ(witness.use_count(), 1);
    clock->advance(100);
    settle();
    EXPECT_EQ(trace.size(), 0u);
}

TEST(AlarmHandlerTest, DestructionWithPendingAlarmsCallsNone) {
    auto clock = std::make_shared<FakeEventClock>();
    std::atomic<int> calls{0};
    {
        // The clock never advances, so both alarms are still pending when the handler goes out of
        // scope.
        AlarmHandler alarms(clock);
        alarms.addAlarm(10, [&] { ++calls; });
        alarms.addAlarm(20, [&] { ++calls; });
    }
    EXPECT_EQ(calls.load(), 0);
}

TEST(AlarmHandlerTest, IdsAreUniqueAcrossHandlersAndNeverZero) {
    auto clock = std::make_shared<FakeEventClock>();
    AlarmHandler a(clock);
    AlarmHandler b(clock);
    const uint32_t first = a.addAlarm(1000, [] {});
    // An id from another handler has to differ too, so the numbering cannot be kept separately in
    // each handler.
    const uint32_t second = b.addAlarm(1000, [] {});
    const uint32_t third = a.addAlarm(1000, [] {});
    EXPECT_NE(first, 0u);
    EXPECT_NE(first, second);
    EXPECT_NE(second, third);
    EXPECT_NE(first, third);
    // Cancelled alarms stay cancellable until they are removed from the heap.
    EXPECT_TRUE(b.cancelAlarm(second));
    // A handler finds only its own alarms, although ids are unique across handlers.
    EXPECT_FALSE(a.cancelAlarm(second));
}

// The one test on real time: the steady clock's waits are timed waits.
TEST(AlarmHandlerTest, SteadyClockAlarmFiresAfterItsDelay) {
    AlarmHandler alarms(Tolvane::EventClock::steady());
    std::promise<std::chrono::steady_clock::time_point> fired;
    auto when = fired.get_future();
    // Taken before the alarm is added, so the measured span includes the whole delay and a slow
    // machine can only lengthen it.
    const auto start = std::chrono::steady_clock::now();
    alarms.addAlarm(30, [&] { fired.set_value(std::chrono::steady_clock::now()); });
    ASSERT_EQ(when.wait_for(std::chrono::seconds(5)), std::future_status::ready);
    EXPECT_GE(when.get() - start, std::chrono::milliseconds(30));
}

// Alarms and intervals are measured on the monotonic clock, never on the
// wall clock, whose steps (a time set back, say) would delay or repeat timed
// deliveries.
TEST(EventClockTest, TheDefaultClockIsTheMonotonicOne) {
    using std::chrono::steady_clock;
    auto micros = [](steady_clock::time_point t) {
        return std::chrono::duration_cast<std::chrono::microseconds>(t.time_since_epoch()).count();
    };
    // The clock's reading is bracketed by two direct ones, cut to microseconds in the same way.
    // Equality is allowed because all three can fall within one microsecond.
    const int64_t before = micros(steady_clock::now());
    const int64_t now = Tolvane::EventClock::steady()->nowMicros();
    const int64_t after = micros(steady_clock::now());
    EXPECT_LE(before, now);
    EXPECT_LE(now, after);
}

TEST(AlarmHandlerTest, FarDeadlinesDoNotFire) {
    auto clock = std::make_shared<FakeEventClock>();
    // With the clock past zero, adding INT64_MAX to the current time overflows. A deadline that
    // wrapped to a negative number would look long overdue and fire at once. The second handler
    // repeats this with real waits.
    clock->set(1000);
    std::atomic<int> calls{0};
    AlarmHandler alarms(clock);
    alarms.addAlarm(INT64_MAX, [&] { ++calls; });
    AlarmHandler steadyAlarms(Tolvane::EventClock::steady());
    steadyAlarms.addAlarm(INT64_MAX, [&] { ++calls; });
    settle();
    EXPECT_EQ(calls.load(), 0);
}

TEST(EventQueueLifetimeTest, StopOnTheWorkerDetachesItAndLogsAnError) {
    LogCapture capture;
    EventQueue queue;
    ASSERT_TRUE(queue.start());
    std::promise<bool> stopped;
    auto result = stopped.get_future();
    // The worker cannot join itself, so stop has to detach it. It still returns true, because the
    // queue did go from running to stopped.
    ASSERT_TRUE(queue.push([&] { stopped.set_value(queue.stop()); }));
    ASSERT_EQ(result.wait_for(std::chrono::seconds(5)), std::future_status::ready);
    EXPECT_TRUE(result.get());
    EXPECT_TRUE(queue.isStopped());
    EXPECT_TRUE(
        capture.contains("EventQueue::stop() called on its own worker thread; the worker is detached"));
    // Started again, the queue serves new work with a new worker.
    ASSERT_TRUE(queue.start());
    EXPECT_TRUE(flush(queue));
}

TEST(EventQueueLifetimeTest, AQueueDestroyedByItsOwnFunctionIsSafe) {
    LogCapture capture;
    auto queue = std::make_unique<EventQueue>();
    ASSERT_TRUE(queue->start());
    std::promise<void> done;
    auto finished = done.get_future();
    // The worker resets the unique_ptr itself, so the test thread pushes through a plain pointer
    // and looks at queue again only after the future is ready.
    EventQueue* raw = queue.get();
    ASSERT_TRUE(raw->push([&queue, &done] {
        // Destroys the queue that is running this function. The next line still reads a captured
        // reference, so the running function must stay alive independently of the queue.
        queue.reset();
        done.set_value();
    }));
    ASSERT_EQ(finished.wait_for(std::chrono::seconds(5)), std::future_status::ready);
    EXPECT_EQ(queue, nullptr);
    // Give the detached worker time to leave before the process checks leaks.
    settle();
    EXPECT_TRUE(capture.contains("the worker is detached"));
}

TEST(EventQueueLifetimeTest, AnAlarmHandlerDestroyedByItsOwnCallbackIsSafe) {
    LogCapture capture;
    auto alarms = std::make_unique<AlarmHandler>(Tolvane::EventClock::steady());
    std::promise<void> done;
    auto finished = done.get_future();
    // As with the queue, the callback goes on after its owner is gone, so the alarm thread must
    // neither touch the handler afterwards nor have left the callback inside it.
    alarms->addAlarm(0, [&alarms, &done] {
        alarms.reset();
        done.set_value();
    });
    ASSERT_EQ(finished.wait_for(std::chrono::seconds(5)), std::future_status::ready);
    settle();
    EXPECT_TRUE(capture.contains("AlarmHandler destroyed on its own thread; the alarm thread is detached"));
}

// Several threads post, add and cancel at once; every function runs once and
// every alarm either fires once or was cancelled.
TEST(EventQueueStressTest, ConcurrentPostsAndAlarmsAreEachHandledOnce) {
    auto clock = std::make_shared<FakeEventClock>();
    EventQueue queue(clock);
    ASSERT_TRUE(queue.start());
    const int kThreads = 4;
    const int kRounds = 200;
    std::atomic<int> ran{0};
    std::atomic<int> fired{0};
    std::atomic<int> cancelled{0};
    std::atomic<int> added{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < kRounds; ++i) {
                EXPECT_TRUE(queue.push([&] { ++ran; }));
                // The delays cycle through 0, 1 and 2, which mixes alarms due at once with alarms
                // that wait for one of the threads to advance the clock.
                const uint32_t id = queue.addAlarm(i % 3, [&] { ++fired; });
                ASSERT_NE(id, 0u);
                ++added;
                // Every second alarm is cancelled right away, in a race with its firing. Only a
                // successful cancel is counted, so a lost race has to show up in fired instead.
                if ((i + t) % 2 == 0 && queue.cancelAlarm(id)) {
                    ++cancelled;
                }
                if (i % 50 == 0) {
                    clock->advance(1);
                }
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    // No delay is above 2, so advancing by 10 makes whatever is still pending due.
    clock->advance(10);
    // An alarm lost or handled twice would keep the sum from settling at the number added, 4 * 200
    // = 800.
    ASSERT_TRUE(eventually([&] { return fired + cancelled == added; }));
    ASSERT_TRUE(flush(queue));
    EXPECT_EQ(ran.load(), kThreads * kRounds);
    EXPECT_TRUE(queue.stop());
}

}  // namespace
