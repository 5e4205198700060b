// The registry finisher: all work posted, also while a drain waits for a
// busy worker, runs, a drain returns once it has and once every teardown
// marked under way has ended, and no worker stays once the work is done.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>

#include "printer/core/SubscriberCalls.h"
#include "support/Eventually.h"
#include "support/FinishesWithin.h"
#include "tests/legacy/PolledAgentFixture.h"
#include "updaterThread/RegistryFinisher.h"

namespace {

TEST(RegistryFinisherTest, WorkPostedDuringADrainAndAfterItRuns) {
    Tolvane::RegistryFinisher finisher;
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::atomic<int> ran{0};
    finisher.post([&] {
        released.wait();
        ++ran;
    });
    std::thread draining([&] { finisher.drain(); });
    // Time for the drain to wait for the busy worker: the next post starts
    // another one, which must not end with that drain.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    finisher.post([&] { ++ran; });
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    release.set_value();
    draining.join();
    EXPECT_EQ(ran, 2);
    finisher.post([&] { ++ran; });
    finisher.drain();
    EXPECT_EQ(ran, 3);
}

// A worker ends once the queue is empty, and the next post starts another.
TEST(RegistryFinisherTest, NoWorkerStaysOnceTheWorkIsDone) {
    Tolvane::RegistryFinisher finisher;
    const size_t baseline = legacy_test::settledThreadCount();
    std::atomic<int> ran{0};
    for (int round = 1; round <= 2; ++round) {
        finisher.post([&] { ++ran; });
        ASSERT_TRUE(eventually([&] { return ran == round; }));
        EXPECT_TRUE(eventually([&] { return legacy_test::threadCount() == baseline; })) << round;
    }
    finisher.drain();
    EXPECT_EQ(ran, 2);
}

// A drain waits for a teardown marked under way until the last copy of its
// mark goes, also one the teardown posts here first; inside a library
// callback it returns at once.
TEST(RegistryFinisherTest, ADrainWaitsForMarkedTeardownsExceptInsideACallback) {
    using std::chrono::milliseconds;
    Tolvane::RegistryFinisher finisher;
    Tolvane::RegistryFinisher::Mark mark = finisher.markTeardown();
    EXPECT_TRUE(finishesWithin(milliseconds(5000), [&finisher] {
        const Tolvane::SubscriberCalls::CallbackScope inCallback;
        finisher.drain();
    }));

    std::promise<void> go;
    std::thread lastCopy([copy = mark, started = go.get_future()]() mutable {
        started.wait();
        std::this_thread::sleep_for(milliseconds(100));
        copy.reset();
    });
    std::atomic<bool> ran{false};
    finisher.post([&ran, mark = std::move(mark)]() mutable {
        mark.reset();
        ran = true;
    });
    const auto before = std::chrono::steady_clock::now();
    go.set_value();
    finisher.drain();
    EXPECT_GE(std::chrono::steady_clock::now() - before, milliseconds(100))
        << "the drain returned while a copy of the mark was held";
    EXPECT_TRUE(ran);
    lastCopy.join();
}

}  // namespace
