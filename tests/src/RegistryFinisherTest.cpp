// The registry finisher: all work posted, also while a drain waits for a
// busy worker, runs, and a drain returns once it has.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>

#include "src/registry/RegistryFinisher.h"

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

}  // namespace
