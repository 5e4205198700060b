/*
 * Checks that a thread held by an OwnedThread does not outlive its owner unnoticed: destruction,
 * finish() and assigning a new thread wait for the body to end, while finish() called on the held
 * thread itself detaches. Promises hold the bodies back, so that a check meets the thread in a
 * known state, and a flag read afterwards shows whether the owner waited. finish() reports joined,
 * detached or, for an object without a thread, nothing.
 */
#include "platform/OwnedThread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <thread>

namespace {

// A thread body that ends a little while after it is let go, so that an
// owner that did not join would see it still running.
struct SlowEnd {
    std::atomic<bool> ended{false};
    // Must be set before the owner joins, or the join waits for ever on a body that is itself
    // waiting.
    std::promise<void> go;

    void operator()(std::shared_future<void> released) {
        released.wait();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        ended = true;
    }
};

TEST(OwnedThreadTest, DestructionAndFinishJoin) {
    for (const bool byFinish : {false, true}) {
        SCOPED_TRACE(byFinish ? "finish" : "destructor");
        // Stands outside the inner block because the thread refers to it until the join at the end
        // of that block.
        SlowEnd body;
        std::shared_future<void> released = body.go.get_future().share();
        {
            OwnedThread thread([&body, released] { body(released); });
            EXPECT_TRUE(thread.running());
            EXPECT_FALSE(thread.isCurrent());
            body.go.set_value();
            if (byFinish) {
                EXPECT_EQ(OwnedThread::Finished::joined, thread.finish());
                EXPECT_FALSE(thread.running());
                EXPECT_EQ(std::thread::id(), thread.id());
            }
        }
        EXPECT_TRUE(body.ended);
    }
}

TEST(OwnedThreadTest, AssigningANewThreadJoinsTheOldOneFirst) {
    SlowEnd first;
    std::shared_future<void> released = first.go.get_future().share();
    OwnedThread thread([&first, released] { first(released); });
    first.go.set_value();
    std::atomic<bool> secondRan{false};
    thread = OwnedThread([&secondRan] { secondRan = true; });
    EXPECT_TRUE(first.ended);
    thread.finish();
    EXPECT_TRUE(secondRan);
}

TEST(OwnedThreadTest, OnItsOwnThreadItDetachesInsteadOfJoining) {
    // The owner lives in state shared with the thread, as an object destroyed
    // from its own callback has it.
    struct Shared {
        OwnedThread thread;
        std::promise<void> started;
    };
    auto shared = std::make_shared<Shared>();
    std::future<void> started = shared->started.get_future();
    std::promise<OwnedThread::Finished> result;
    std::future<OwnedThread::Finished> finished = result.get_future();
    std::promise<bool> currentInside;
    std::future<bool> current = currentInside.get_future();
    // Capturing shared by value keeps the OwnedThread alive while its own thread calls it. A join
    // there would be a thread waiting for itself, so finish() has to detach.
    shared->thread = OwnedThread([shared, &result, &currentInside, &started] {
        started.wait();  // until the owner holds this thread
        currentInside.set_value(shared->thread.isCurrent());
        result.set_value(shared->thread.finish());
    });
    shared->started.set_value();
    EXPECT_TRUE(current.get());
    EXPECT_EQ(OwnedThread::Finished::detached, finished.get());
}

TEST(OwnedThreadTest, AnEmptyOrMovedFromObjectHoldsNoThread) {
    OwnedThread empty;
    EXPECT_FALSE(empty.running());
    EXPECT_FALSE(empty.isCurrent());
    EXPECT_EQ(OwnedThread::Finished::nothing, empty.finish());

    std::atomic<bool> ran{false};
    OwnedThread from([&ran] { ran = true; });
    // Read before the move, since afterwards only the new owner has it.
    const std::thread::id id = from.id();
    OwnedThread to(std::move(from));
    EXPECT_FALSE(from.running());  // NOLINT(bugprone-use-after-move)
    EXPECT_EQ(OwnedThread::Finished::nothing, from.finish());
    EXPECT_EQ(id, to.id());
    EXPECT_EQ(OwnedThread::Finished::joined, to.finish());
    EXPECT_TRUE(ran);
}

}  // namespace
