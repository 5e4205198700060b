/*
 * Counts the lock and release calls that two scope guards make on a model. ChangeLock has to leave
 * the depth at zero with one delivery for every release, also when it is released early or locked
 * again by hand. ReadLock has to restore the depth without a delivery.
 */
#include "printer/jobs/ChangeLock.h"

#include <gtest/gtest.h>

#include "printer/jobs/ReadLock.h"

namespace {

// Counts how it is locked and released; depth goes negative on a release
// too many.
class CountingModel {
public:
    void lock() { ++depth; }
    void unlock() {
        --depth;
        ++deliveries;
    }
    int depth = 0;
    int deliveries = 0;

private:
    // Private, so ReadLock needs the friend declaration below to call it. It lowers the depth but
    // leaves deliveries alone.
    bool unlockWithoutDelivery() {
        --depth;
        return depth == 0;
    }
    template <class Model>
    friend class Tolvane::ReadLock;
};

TEST(ChangeLockTest, EveryPathReleasesOnceAndDelivers) {
    enum class Path { scopeEnd, earlyUnlock, unlockAndRelock };
    struct Case {
        const char* name;
        Path path;
        int deliveries;
    };
    const Case cases[] = {
        {"held to the end of the scope", Path::scopeEnd, 1},
        {"released early, as before a wait that must not hold it", Path::earlyUnlock, 1},
        {"stepped out and back in", Path::unlockAndRelock, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CountingModel model;
        {
            Tolvane::ChangeLock changes(model);
            EXPECT_EQ(1, model.depth);
            // After an early unlock the destructor must not release again, or the depth would end
            // at -1. After a relock it must, which makes the second delivery.
            if (c.path != Path::scopeEnd) {
                changes.unlock();
                EXPECT_EQ(0, model.depth);
            }
            if (c.path == Path::unlockAndRelock) {
                changes.lock();
                EXPECT_EQ(1, model.depth);
            }
        }
        EXPECT_EQ(0, model.depth);
        EXPECT_EQ(c.deliveries, model.deliveries);
    }
}

TEST(ChangeLockTest, ReadLockReleasesWithoutDelivering) {
    CountingModel model;
    {
        Tolvane::ChangeLock outer(model);
        {
            Tolvane::ReadLock reading(model);
            EXPECT_EQ(2, model.depth);
        }
        EXPECT_EQ(1, model.depth);
        EXPECT_EQ(0, model.deliveries);
    }
    EXPECT_EQ(0, model.depth);
    EXPECT_EQ(1, model.deliveries);
}

}  // namespace
