// The registry finisher: all work posted, also while a drain waits for a
// busy worker, runs, a drain returns once it has, and no worker stays once
// the work is done.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>

#include "support/Eventually.h"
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

}  // namespace
