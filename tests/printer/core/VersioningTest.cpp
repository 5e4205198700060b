/*
 * Checks how change numbers and timestamps are handed out to records that share one base. A change
 * outside a lock advances the base's counter and copies the new number to the record, while
 * changes made under a lock share one number across the records involved until the last lock on
 * the base goes. The fixture drives two records by hand through locks, explicit stamps, copies and
 * misuse, reading both the records and the base afterwards. A parameterised test then runs two
 * writer threads and a reader against one base and compares the numbers collected.
 */
#include "printer/core/Versioning.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "printer/core/BaseVersioning.h"
#include "support/FakeLogging.h"

namespace {

using Call = FakeLogging::Line;

int64_t nowSeconds() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// Two records of one printer's job model, e.g. a job and one of its pages.
class VersioningTest : public ::testing::Test {
protected:
    FakeLogging logging;
    // Declared before the two records because they take its address, and so it also outlives them
    // when members are destroyed in reverse order.
    BaseVersioning base;
    Versioning job{&base, &logging};
    Versioning page{&base, &logging};
};

TEST_F(VersioningTest, ChangesUnderOneOuterLockShareOneNumber) {
    const int64_t before = nowSeconds();
    job.lock();
    job.setModifiedFlag();
    // The base starts at 0, so the first change under the lock takes 1. The next two changes, one
    // of them on the other record, must reuse it.
    const uint64_t first = job.getVersion();
    job.setModifiedFlag();
    page.setModifiedFlag();
    EXPECT_EQ(first, 1u);
    EXPECT_EQ(job.getVersion(), first);
    EXPECT_EQ(page.getVersion(), first);
    EXPECT_TRUE(job.unlock());
    EXPECT_TRUE(job.isChanged());
    EXPECT_GE(job.getTimestamp(), before);
    // The stamp is bracketed by clock readings in whole seconds taken before and after, so a
    // second that ticks over during the test does no harm.
    EXPECT_LE(job.getTimestamp(), nowSeconds());

    // Outside any lock every change takes a new number.
    page.setModifiedFlag();
    EXPECT_EQ(page.getVersion(), first + 1);
    job.setModifiedFlag();
    EXPECT_EQ(job.getVersion(), first + 2);
    EXPECT_EQ(base.getVersion(), first + 2);
    // The job made the latest change, so its stamp and the base's are the same one.
    EXPECT_EQ(base.getTimestamp(), job.getTimestamp());
    EXPECT_TRUE(logging.calls().empty());
}

TEST_F(VersioningTest, StampIsReleasedOnlyWithTheLastLockOnTheBase) {
    job.lock();
    page.lock();
    page.setModifiedFlag();
    const uint64_t stamp = page.getVersion();
    // The return value tells whether this record has let go of its last lock, not whether the base
    // is free: the job still holds a lock here.
    EXPECT_TRUE(page.unlock());  // the page holds no lock any more...
    EXPECT_TRUE(page.isChanged());
    job.setModifiedFlag();  // ...but the job's lock still groups the changes
    EXPECT_EQ(job.getVersion(), stamp);
    EXPECT_TRUE(job.unlock());
    // With both locks gone the grouping ends, so this change moves from the shared 1 to 2.
    job.setModifiedFlag();
    EXPECT_EQ(job.getVersion(), stamp + 1);

    // Nested locks of one record: only the last unlock releases it.
    job.clearChanged();
    job.lock();
    job.lock();
    job.setModifiedFlag();
    // False means one of the two locks is still held, so the change that follows stays in the same
    // group and keeps stamp + 2.
    EXPECT_FALSE(job.unlock());
    job.setModifiedFlag();
    EXPECT_EQ(job.getVersion(), stamp + 2);
    EXPECT_TRUE(job.unlock());
    EXPECT_TRUE(job.isChanged());
    job.setModifiedFlag();
    EXPECT_EQ(job.getVersion(), stamp + 3);
}

TEST_F(VersioningTest, LockWithoutChangeLeavesChangedClear) {
    job.lock();
    EXPECT_TRUE(job.unlock());
    EXPECT_FALSE(job.isChanged());
}

TEST_F(VersioningTest, UnlockWithoutLockIsLoggedAndChangesNothing) {
    // An unmatched unlock still returns true, as the record holds no lock afterwards. Its trace is
    // the log entry with level 0.
    EXPECT_TRUE(job.unlock());
    EXPECT_EQ(logging.calls(), std::vector<Call>{Call(0, "Versioning::unlock(): was not locked")});
    EXPECT_FALSE(job.isChanged());

    // The base's mutex was not released: another thread can still take and
    // release it, and this thread's lock counting is intact.
    std::thread other([this] {
        page.lock();
        page.setModifiedFlag();
        EXPECT_TRUE(page.unlock());
    });
    // Joining first keeps the order fixed: the other thread's change takes 1, so the job's change
    // below must take 2.
    other.join();
    job.lock();
    job.setModifiedFlag();
    EXPECT_TRUE(job.unlock());
    EXPECT_EQ(job.getVersion(), 2u);

    // A record without a logger accepts the same misuse silently, which is why the log still holds
    // the single entry from the job.
    Versioning silent(&base, nullptr);
    EXPECT_TRUE(silent.unlock());
    EXPECT_EQ(logging.calls().size(), 1u);
}

TEST_F(VersioningTest, LowerNumbersAreLoggedAndStillTaken) {
    // Going from 0 up to 100 is no step back, so it logs nothing. Of the four stamps in this test,
    // the two that lower the number, 100 to 7 and 100 to 1, are the ones logged.
    job.setModificationStamp(100, 1234);
    EXPECT_EQ(job.getVersion(), 100u);
    EXPECT_EQ(job.getTimestamp(), 1234);
    EXPECT_EQ(base.getVersion(), 0u);  // outside a lock the base keeps its own

    job.setModificationStamp(7, 99);
    EXPECT_EQ(job.getVersion(), 7u);
    EXPECT_EQ(job.getTimestamp(), 99);

    job.setModificationStamp(100, 1234);
    // The base was never moved by the explicit stamps, so its next number is 0 + 1 = 1, and the
    // record takes it although it held 100.
    job.setModifiedFlag();
    EXPECT_EQ(job.getVersion(), 1u);
    EXPECT_EQ(
        logging.calls(),
        (std::vector<Call>{
            Call(4, "Versioning::setModificationStamp(7): modification number lower than previous 100\n"),
            Call(4, "Versioning::setModifiedFlag(1): modification number lower than previous 100\n")}));
}

TEST_F(VersioningTest, StampGivenInsideALockBecomesTheLocksStamp) {
    // Brings the base to 1 first, so that the 40 seen below can come from the job's explicit stamp
    // alone.
    page.setModifiedFlag();
    job.lock();
    job.setModificationStamp(40, 4000);
    EXPECT_EQ(base.getVersion(), 40u);
    EXPECT_EQ(base.getTimestamp(), 4000);
    page.setModifiedFlag();
    EXPECT_EQ(page.getVersion(), 40u);
    EXPECT_EQ(page.getTimestamp(), 4000);
    // Once stamped, the base keeps the lock's stamp.
    page.setModificationStamp(50, 5000);
    EXPECT_EQ(page.getVersion(), 50u);
    EXPECT_EQ(base.getVersion(), 40u);
    EXPECT_TRUE(job.unlock());
    // The base continues from the lock's stamp, not from the page's 50, so the next number is 40 +
    // 1 = 41.
    job.setModifiedFlag();
    EXPECT_EQ(job.getVersion(), 41u);
}

TEST_F(VersioningTest, ConstructorsStartAtTheirSourcesStamp) {
    job.setModifiedFlag();
    job.setModifiedFlag();
    // Built on a base, a record starts at the base's present stamp, here 2 after two changes.
    const Versioning later(&base, &logging);
    EXPECT_EQ(later.getVersion(), 2u);
    EXPECT_EQ(later.getTimestamp(), base.getTimestamp());

    // Given outside a lock, so the job holds 9 while the base stays at 2. This shows that the copy
    // below starts from the job and not from the base.
    job.setModificationStamp(9, 900);
    Versioning attached(job, true);
    EXPECT_EQ(attached.getVersion(), 9u);
    EXPECT_EQ(attached.getTimestamp(), 900);
    attached.setModifiedFlag();  // shares the job's base
    EXPECT_EQ(attached.getVersion(), 3u);
    EXPECT_EQ(base.getVersion(), 3u);

    // With neither base nor logger, locks and modified flags have no effect, yet an explicit stamp
    // is still stored.
    Versioning detached(nullptr, nullptr);
    EXPECT_EQ(detached.getVersion(), 0u);
    detached.lock();
    detached.setModifiedFlag();
    EXPECT_TRUE(detached.unlock());
    EXPECT_FALSE(detached.isChanged());
    detached.setModificationStamp(5, 50);
    EXPECT_EQ(detached.getVersion(), 5u);
}

TEST_F(VersioningTest, DisabledCopyIgnoresEverything) {
    job.setModifiedFlag();
    // The false argument makes a frozen copy: it keeps the job's number and time, and later calls
    // leave both as they are.
    Versioning snapshot(job, false);
    EXPECT_EQ(snapshot.getVersion(), 1u);
    EXPECT_EQ(snapshot.getTimestamp(), job.getTimestamp());

    snapshot.lock();
    // No lock was counted on the base: changes outside still advance it.
    page.setModifiedFlag();
    // Had the snapshot's lock counted, both page changes would share number 2. Instead they take 2
    // and 3.
    page.setModifiedFlag();
    EXPECT_EQ(page.getVersion(), 3u);
    snapshot.setModifiedFlag();
    snapshot.setModificationStamp(0, 0);
    snapshot.setModificationStamp(77, 7);
    EXPECT_TRUE(snapshot.unlock());
    // The second unlock has no matching lock at all, but a disabled copy neither logs it nor
    // refuses it.
    EXPECT_TRUE(snapshot.unlock());
    EXPECT_FALSE(snapshot.isChanged());
    EXPECT_EQ(snapshot.getVersion(), 1u);
    EXPECT_EQ(base.getVersion(), 3u);
    EXPECT_TRUE(logging.calls().empty());
}

class VersioningThreadTest : public ::testing::TestWithParam<bool> {};

// Records of one base changed from two threads: every change outside a lock
// (or every outer lock) gets its own number, increasing on each thread.
TEST_P(VersioningThreadTest, NumbersStayUniqueAndIncreasing) {
    const bool locked = GetParam();
    const int kChanges = 2000;
    BaseVersioning base;
    std::atomic<bool> done{false};
    // Each writer appends to its own vector, so the vectors need no lock. They are read together
    // after both threads are joined.
    std::vector<uint64_t> seen[2];
    auto work = [&](int index) {
        Versioning record(&base, nullptr);
        for (int i = 0; i < kChanges; ++i) {
            if (locked) {
                record.lock();
            }
            record.setModifiedFlag();
            if (!locked) {
                // Without a lock the two changes of a round take separate numbers, so the first
                // must be recorded before the second replaces it.
                seen[index].push_back(record.getVersion());
            }
            record.setModifiedFlag();
            if (locked) {
                record.unlock();
            }
            seen[index].push_back(record.getVersion());
        }
    };
    // Plain variables suffice here: the reader alone touches them until it is joined, and the test
    // reads the result after that.
    uint64_t lastRead = 0;
    bool monotonic = true;
    std::thread reader([&] {
        while (!done.load()) {
            const uint64_t now = base.getVersion();
            monotonic = monotonic && now >= lastRead;
            lastRead = now;
        }
    });
    std::thread first(work, 0);
    std::thread second(work, 1);
    first.join();
    second.join();
    done.store(true);
    reader.join();

    EXPECT_TRUE(monotonic);
    for (const auto& numbers : seen) {
        // Looks for a neighbouring pair where the left number is greater or equal, so finding none
        // proves a strict increase.
        EXPECT_TRUE(std::adjacent_find(numbers.begin(), numbers.end(), std::greater_equal<uint64_t>()) ==
                    numbers.end());
    }
    std::vector<uint64_t> all(seen[0]);
    all.insert(all.end(), seen[1].begin(), seen[1].end());
    std::sort(all.begin(), all.end());
    EXPECT_TRUE(std::adjacent_find(all.begin(), all.end()) == all.end());
    // Two threads of 2000 rounds give 4000 numbers when each round's pair shares one under a lock,
    // and 8000 when every change takes its own.
    const uint64_t expected = locked ? 2 * kChanges : 4 * kChanges;
    EXPECT_EQ(base.getVersion(), expected);
    EXPECT_EQ(all.size(), expected);
}

INSTANTIATE_TEST_SUITE_P(OutsideAndInsideLocks, VersioningThreadTest, ::testing::Values(false, true));

}  // namespace
