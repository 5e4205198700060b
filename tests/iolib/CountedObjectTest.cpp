/*
 * Checks the lifetime rules that the other objects build on: intrusive reference counts, parts
 * that share their owner's count, the process-wide count of socket users, and deadlines. Objects
 * start uncounted and delete themselves when the count returns to zero, which the tests observe
 * through an external counter raised by the destructors. The socket test needs a process without
 * other socket users, because start and cleanup happen only at the edges of the count.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "iolib/clock.h"
#include "iolib/refcount.h"
#include "iolib/socket_client.h"

namespace {

class probe_interface : public iolib::refcount {};

// Counts its destruction.
class probe : public iolib::impl::object<probe_interface> {
public:
    // The counter is held by reference because it is read after the object is gone; it must
    // outlive the object.
    explicit probe(int& destroyed) : destroyed_(destroyed) {}
    ~probe() override { ++destroyed_; }

private:
    int& destroyed_;
};

// An owner with a part whose count is the owner's.
class owner : public iolib::impl::object<probe_interface> {
public:
    explicit owner(int& destroyed) : part(*this), destroyed_(destroyed) {}
    ~owner() override { ++destroyed_; }

    // Calls to `addref` and `release` on the part go to the owner, so a reference to the part
    // keeps the whole owner alive.
    iolib::impl::aggregated<probe_interface, owner> part;

private:
    int& destroyed_;
};

TEST(CountedObjectTest, ObjectLivesUntilItsLastReferenceGoes) {
    int destroyed = 0;
    auto* object = new probe(destroyed);
    // The first `addref` returns 1, so a new object has a count of zero and belongs to nobody
    // until someone counts it.
    EXPECT_EQ(object->addref(), 1u);
    EXPECT_EQ(object->addref(), 2u);
    EXPECT_EQ(object->release(), 1u);
    EXPECT_EQ(destroyed, 0);
    EXPECT_EQ(object->release(), 0u);
    EXPECT_EQ(destroyed, 1);

    {
        iolib::ref<probe> held(new probe(destroyed));
        iolib::ref<probe> copy = held;
        EXPECT_EQ(destroyed, 1);
    }
    EXPECT_EQ(destroyed, 2);
}

TEST(CountedObjectTest, AggregatedPartCountsOnItsOwner) {
    int destroyed = 0;
    auto* whole = new owner(destroyed);
    whole->addref();
    EXPECT_EQ(whole->part.addref(), 2u);
    EXPECT_EQ(whole->part.release(), 1u);
    EXPECT_EQ(destroyed, 0);
    // The part's reference is taken before the owner's is dropped. In the other order the count
    // would reach zero and delete the owner.
    whole->part.addref();
    whole->release();
    EXPECT_EQ(whole->part.release(), 0u);  // the owner's last reference
    EXPECT_EQ(destroyed, 1);
}

TEST(CountedObjectTest, FirstSocketUserStartsAndLastCleansUp) {
    using iolib::core::socket_client;
    const uint32_t starts = socket_client::starts();
    const uint32_t cleanups = socket_client::cleanups();
    const int32_t users = socket_client::users();
    // Starting happens on the step from 0 to 1 users, so one leftover user would hide both the
    // start and the cleanup counted here.
    ASSERT_EQ(users, 0) << "another socket user is alive";
    {
        socket_client first;
        socket_client second;
        EXPECT_EQ(socket_client::users(), 2);
        EXPECT_EQ(socket_client::starts(), starts + 1);
        EXPECT_EQ(socket_client::cleanups(), cleanups);
    }
    EXPECT_EQ(socket_client::users(), 0);
    EXPECT_EQ(socket_client::cleanups(), cleanups + 1);
    {
        socket_client third;
        EXPECT_EQ(socket_client::starts(), starts + 2);
    }
    EXPECT_EQ(socket_client::cleanups(), cleanups + 2);
}

// Times are in microseconds. The lower bound of 900000 leaves 100 ms for a slow machine between
// making the deadline and reading it. `soon` lies 1 ms ahead and is read after a 3 ms sleep. A
// past deadline gives 0 and does not wrap to a huge unsigned wait.
TEST(CountedObjectTest, DeadlineCountsDownAndStopsAtZero) {
    const uint64_t soon = iolib::make_deadline(1000);
    const uint32_t left = iolib::remaining_time(iolib::make_deadline(1000000));
    EXPECT_GT(left, 900000u);
    EXPECT_LE(left, 1000000u);
    std::this_thread::sleep_for(std::chrono::milliseconds(3));
    EXPECT_EQ(iolib::remaining_time(soon), 0u);
    EXPECT_EQ(iolib::remaining_time(iolib::now_us() - 5000000), 0u);
    EXPECT_EQ(iolib::remaining_time(0), 0u);
}

}  // namespace
