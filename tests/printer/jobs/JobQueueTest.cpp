// Job queues: change collection, selections, the printer's order, queue
// snapshots, deliveries to both subscription kinds, manager lifetime and the
// job model's event queues.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "printer/jobs/JobModelEventQueues.h"
#include "printer/jobs/JobQueueChange.h"
#include "printer/jobs/JobQueueSnapshot.h"
#include "printer/jobs/JobQueueSubscriberMgr.h"
#include "support/JobFixture.h"
#include "support/JobQueueFixture.h"
#include "support/LogCapture.h"
#include "support/PrinterTextLines.h"

namespace {

using Tolvane::IJobQueueTypes;
using Tolvane::IJobTypes;
using Tolvane::JobQueue;
using Tolvane::TLUuid;
using QueueSnapshot = Tolvane::IJobQueueSystemStatus::IJobQueueSnapshot;

// Plain ints, because the expected records and the received ones hold their type and status as
// bare values.
const int kAdded = IJobQueueTypes::JobQueueChangeTypeJobAdded;
const int kChanged = IJobQueueTypes::JobQueueChangeTypeJobChanged;
const int kMoved = IJobQueueTypes::JobQueueChangeTypeJobMoved;
const int kDeleted = IJobQueueTypes::JobQueueChangeTypeJobDeleted;
const int kStatusChanged = IJobQueueTypes::JobQueueChangeTypeQueueStatusChanged;
const int kRunning = IJobQueueTypes::QueueStatusRunning;
const int kPaused = IJobQueueTypes::QueueStatusPaused;

// A match anywhere in a line is enough, so the texts looked for can be fragments.
bool logged(const std::vector<std::string>& lines, const std::string& text) {
    for (const std::string& line : lines) {
        if (line.find(text) != std::string::npos) {
            return true;
        }
    }
    return false;
}

// Job letters A.. as numbers 1..; 0 stands for "no job".
TLUuid letter(char c) {
    // 'A' becomes number 1 and 'D' number 4. The empty UUID is what a record holds where it has no
    // job or no reference job.
    return c == 0 ? TLUuid() : jobUuid(c - 'A' + 1);
}

// The jobs reported before are A, B, C in each case; current is the order they have to be taken
// to, one letter a job.
struct CollectCase {
    const char* current;
    // type, job, refJob (0: empty)
    std::vector<std::tuple<int, char, char>> records;
};

TEST(JobQueueCollectTest, RecordsTakeReportedJobsToTheCurrentOnes) {
    // The reference job is the one to insert in front of, and an empty one means the back. For
    // BCA, B goes in front of A, giving BAC, then C in front of A, giving BCA. For ADC, B is
    // deleted, leaving AC, and D is added in front of C.
    const std::vector<CollectCase> cases = {
        {"ABC", {}},
        {"AC", {{kDeleted, 'B', 0}}},
        {"ABCD", {{kAdded, 'D', 0}}},
        {"DABC", {{kAdded, 'D', 'A'}}},
        {"BAC", {{kMoved, 'B', 'A'}}},
        {"CAB", {{kMoved, 'C', 'A'}}},
        {"BCA", {{kMoved, 'B', 'A'}, {kMoved, 'C', 'A'}}},
        {"ADC", {{kDeleted, 'B', 0}, {kAdded, 'D', 'C'}}},
        {"BC", {{kDeleted, 'A', 0}}},
        {"", {{kDeleted, 'A', 0}, {kDeleted, 'B', 0}, {kDeleted, 'C', 0}}},
    };
    Tolvane::EventQueue events;
    std::shared_ptr<ILogging> logger(createLogging("test"));
    for (const CollectCase& c : cases) {
        SCOPED_TRACE(c.current);
        // The manager is built directly, with A, B, C as the jobs already reported and no
        // subscriber, so the records stay pending where the test can read them.
        JobQueue::JobQueueSubscriberMgr mgr(&events, "Q", OptionalEnum<IJobQueueTypes::QueueType>(true, 2),
                                            logger, {letter('A'), letter('B'), letter('C')}, nullptr, -1, -1);
        std::vector<TLUuid> current;
        for (const char* p = c.current; *p != 0; ++p) {
            current.push_back(letter(*p));
        }
        std::vector<QueueRecord> got;
        // Pointers into current, taken only once it is complete: a later push_back could move its
        // elements and leave them dangling.
        std::vector<const TLUuid*> pointers;
        for (const TLUuid& u : current) {
            pointers.push_back(&u);
        }
        // Held for the collection and also for the reads of the pending records and reported jobs
        // that follow.
        std::lock_guard<Mutex> guard(mgr.managerMutex());
        // Status, version 7 and timestamp 8 are stamped on each record that this collection makes.
        mgr.collectJobChanges(pointers, OptionalEnum<IJobQueueTypes::QueueStatus>(true, kPaused), 7, 8);
        for (const auto* change : mgr.pending()) {
            EXPECT_EQ(change->getVersion(), 7u);
            EXPECT_EQ(change->getTimestamp(), 8);
            got.push_back(QueueRecord{change->getType().value, change->getJob(), change->getRefJob(),
                                      change->getStatus().value});
        }
        std::vector<QueueRecord> expected;
        for (const auto& r : c.records) {
            expected.push_back(
                QueueRecord{std::get<0>(r), letter(std::get<1>(r)), letter(std::get<2>(r)), kPaused});
        }
        EXPECT_EQ(got, expected);
        // The collection also brings the reported jobs up to date; the next one would otherwise
        // produce the same records again.
        EXPECT_EQ(std::vector<TLUuid>(mgr.reportedJobs().begin(), mgr.reportedJobs().end()), current);
    }
}

using JobQueueTest = JobQueueFixture;

TEST_F(JobQueueTest, NewQueueRunsWithoutJobs) {
    EXPECT_EQ(queue->getStatus().value, kRunning);
    EXPECT_TRUE(queue->getStatus().valid);
    // A snapshot belongs to the queue and counts as active until it is handed back through
    // deleteJobQueueSnapshot.
    QueueSnapshot* snapshot = queue->getJobQueueSnapshot(-1);
    EXPECT_EQ(snapshot->getNumberOfJobs(), 0u);
    EXPECT_EQ(queue->getNumActiveSnapshots(), 1u);
    EXPECT_EQ(snapshot->getJobSnapshotWithUuid(jobUuid(1)), nullptr);
    // With no jobs to sum up, both times are 0, and a null job is accepted.
    EXPECT_EQ(snapshot->getEstimatedTimeUntilDone(nullptr), 0u);
    EXPECT_EQ(snapshot->getEstimatedTimeUntilStart(nullptr), 0u);
    EXPECT_EQ(snapshot->getJobQueue(), queue.get());
    queue->deleteJobQueueSnapshot(snapshot);
    EXPECT_EQ(queue->getNumActiveSnapshots(), 0u);
}

TEST_F(JobQueueTest, SelectionsByHistoryPriorityAndStatus) {
    // Leaves jobs 1 and 2 unfinished and 3 and 4 finished, which is the distinction that the
    // history count works on.
    setOrder({1, 2, 3, 4});
    setJobStatus(1, IJobTypes::JobStatusPrinting);
    setJobStatus(3, IJobTypes::JobStatusCompleted);
    setJobStatus(4, IJobTypes::JobStatusDeleted);
    changeJob(2, [](Tolvane::Job& job) { job.setJobPriority(5); });

    struct Case {
        int32_t history;
        std::vector<int> jobs;
    };
    // The history count limits finished jobs only: -1 keeps them all and 0 none. With 1, job 4
    // stays and job 3 goes, so it is the finished job nearer the back that is kept. A count of 2
    // covers both.
    for (const Case& c :
         {Case{-1, {1, 2, 3, 4}}, Case{1, {1, 2, 4}}, Case{0, {1, 2}}, Case{2, {1, 2, 3, 4}}}) {
        SCOPED_TRACE(c.history);
        QueueSnapshot* plain = queue->getJobQueueSnapshot(c.history);
        // A priority of -1 selects any priority, so this snapshot must equal the plain one, job 2
        // with its priority of 5 included.
        QueueSnapshot* anyPriority = queue->getJobQueueSnapshotWithPriority(-1, c.history);
        EXPECT_EQ(uuidsOf(plain), texts(c.jobs));
        EXPECT_EQ(uuidsOf(anyPriority), texts(c.jobs));
        EXPECT_TRUE(plain->isEqual(anyPriority));
        queue->deleteJobQueueSnapshot(plain);
        queue->deleteJobQueueSnapshot(anyPriority);
    }

    QueueSnapshot* five = queue->getJobQueueSnapshotWithPriority(5, -1);
    EXPECT_EQ(uuidsOf(five), texts({2}));
    queue->deleteJobQueueSnapshot(five);

    using Status = OptionalEnum<IJobTypes::JobStatus>;
    QueueSnapshot* printing =
        queue->getJobQueueSnapshotWithStatus({Status(false, IJobTypes::JobStatusPrinting)}, -1);
    EXPECT_EQ(uuidsOf(printing), texts({1}));  // valid flags are not compared
    queue->deleteJobQueueSnapshot(printing);

    LogCapture capture;
    // An empty list of statuses selects no job at all, rather than all of them, and is logged as
    // <>.
    QueueSnapshot* none = queue->getJobQueueSnapshotWithStatus({}, -1);
    EXPECT_EQ(none->getNumberOfJobs(), 0u);
    queue->deleteJobQueueSnapshot(none);
    EXPECT_TRUE(
        logged(capture.texts(), "JobQueue::getJobQueueSnapshotWithStatus(Q, statusVector: <>, history: -1)"));
    EXPECT_EQ(queue->getNumActiveSnapshots(), 0u);
}

TEST_F(JobQueueTest, PrinterOrderCreatesMovesAndDeletesJobs) {
    setOrder({1, 2});
    EXPECT_EQ(queue->created, 2);
    // The same UUIDs in another order move the existing jobs; the creation count below shows that
    // none was made again.
    setOrder({2, 1});
    EXPECT_EQ(queueOrder(), texts({2, 1}));
    setOrder({2, 3, 1});
    EXPECT_EQ(queue->created, 3);  // only the new UUID
    EXPECT_EQ(queueOrder(), texts({2, 3, 1}));

    // An acquired job stays, delete-pending and invisible, until released.
    Tolvane::IJob* held = queue->acquireJob(jobUuid(3));
    ASSERT_NE(held, nullptr);
    setOrder({});
    // The acquired job still takes its place in the queue's own list, although acquiring it again,
    // snapshots of it and queue snapshots all leave it out.
    EXPECT_EQ(queueOrder(), texts({3}));
    EXPECT_TRUE(queue->jobAt(0)->isDeletePending());
    EXPECT_EQ(queue->acquireJob(jobUuid(3)), nullptr);
    EXPECT_EQ(queue->getJobSnapshotWithUuid(jobUuid(3)), nullptr);
    QueueSnapshot* snapshot = queue->getJobQueueSnapshot(-1);
    EXPECT_EQ(snapshot->getNumberOfJobs(), 0u);
    queue->deleteJobQueueSnapshot(snapshot);
    // A release by UUID still finds a job that is delete-pending, and as the last hold on it, it
    // removes the job.
    queue->releaseJob(jobUuid(3));
    EXPECT_EQ(queue->getNumJobs(), 0u);

    // Named again before it could go: taken back.
    setOrder({4});
    // This time a job snapshot is the hold that keeps the job while the order does not name it.
    Tolvane::IJobSnapshot* jobSnapshot = queue->getJobSnapshotWithUuid(jobUuid(4));
    ASSERT_NE(jobSnapshot, nullptr);
    setOrder({});
    EXPECT_EQ(queue->getNumJobs(), 1u);
    setOrder({4});
    EXPECT_FALSE(queue->jobAt(0)->isDeletePending());
    // Jobs 1 to 4 make four creations. Taking job 4 back clears its delete-pending mark on the
    // same object, so there is no fifth.
    EXPECT_EQ(queue->created, 4);
    jobSnapshot->getJob()->deleteJobSnapshot(jobSnapshot);
}

// Printer orders that delete, move and insert around jobs that must stay
// (acquired), each from a fresh queue: the named jobs end up in the order's
// order, the others stay where the walk left them.
TEST_F(JobQueueTest, PrinterOrderAroundJobsThatMustStay) {
    // The held jobs are acquired after the initial order and released only after the last check,
    // so they stay through all of the orders.
    struct Case {
        const char* what;
        std::vector<int> initial;
        std::vector<int> held;
        std::vector<std::vector<int>> orders;
        std::vector<int> expected;
    };
    // A move exchanges two jobs. In the last case 1 and 3 are held: the order 4, 2 exchanges 4
    // with 2 across job 3 and gives 1, 4, 3, 2, and the order 2, 4 exchanges them back to 1, 2, 3,
    // 4.
    const std::vector<Case> cases = {
        {"deleted ahead of a move", {1, 2, 3, 4, 5}, {}, {{5, 3}}, {5, 3}},
        {"a held job passed, then a move", {1, 2, 3, 4, 5}, {2}, {{5, 4, 3}}, {2, 5, 4, 3}},
        {"then taken back and a new job", {1, 2, 3, 4, 5}, {2}, {{5, 4, 3}, {3, 2, 6}}, {3, 2, 6}},
        {"a move behind an insertion", {1, 2, 3, 4}, {1}, {{5, 4, 2}}, {1, 5, 4, 2}},
        {"two held jobs over two polls", {1, 2, 3, 4}, {1, 3}, {{4, 2}, {2, 4}}, {1, 2, 3, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        queue.reset(new TestJobQueue(&base));
        setOrder(c.initial);
        std::vector<Tolvane::IJob*> held;
        for (int n : c.held) {
            held.push_back(queue->acquireJob(jobUuid(n)));
            ASSERT_NE(held.back(), nullptr);
        }
        for (const std::vector<int>& order : c.orders) {
            setOrder(order);
        }
        EXPECT_EQ(queueOrder(), texts(c.expected));
        // Done before the next round, whose reset destroys this queue together with its jobs.
        for (Tolvane::IJob* job : held) {
            queue->releaseJob(job);
        }
    }
}

TEST_F(JobQueueTest, JobThatCannotBeMadeIsLeftOut) {
    queue->refused = jobUuid(2).toString();
    setOrder({1, 2, 3});
    EXPECT_EQ(queueOrder(), texts({1, 3}));
    // The refusal is not remembered: the next order still names job 2, so the queue tries again
    // and puts it between 1 and 3.
    queue->refused.clear();
    setOrder({1, 2, 3});
    EXPECT_EQ(queueOrder(), texts({1, 2, 3}));
}

// A UUID without a job takes no place: the jobs after it are still moved
// and inserted where the order puts them.
TEST_F(JobQueueTest, JobThatCannotBeMadeTakesNoPlaceInTheWalk) {
    queue->refused = jobUuid(2).toString();
    setOrder({1, 3});
    // Job 4 is third in the order but must go in at the second place, right behind job 1, since 2
    // has none. Counting 2 as a place would put 4 behind 3.
    setOrder({1, 2, 4, 3});
    EXPECT_EQ(queueOrder(), texts({1, 4, 3}));
    setOrder({1, 2, 3, 4});
    EXPECT_EQ(queueOrder(), texts({1, 3, 4}));
}

TEST_F(JobQueueTest, MovesExchangeJobs) {
    setOrder({1, 2, 3, 4});
    queue->lock();
    // The jobs at places 3 and 1 change places, giving 1, 4, 3, 2. Taking job 4 out and inserting
    // it would give 1, 4, 2, 3.
    queue->jobMoved(3, 1);
    queue->unlock();
    EXPECT_EQ(queueOrder(), texts({1, 4, 3, 2}));
    queue->lock();
    // This exchange restores 1, 2, 3, 4. The move past the back is different: job 1 goes behind
    // the others, which close up to 2, 3, 4, 1.
    queue->jobMoved(1, 3);
    queue->jobMoved(0, 100);  // past the back: the last place
    queue->jobMoved(9, 0);    // no such job: ignored
    // A position without a job is ignored here too.
    queue->jobDeleted(9u);
    queue->unlock();
    EXPECT_EQ(queueOrder(), texts({2, 3, 4, 1}));
}

// The subscriber's records, replayed on the jobs it was shown, give the
// printer's order after every poll, however far the polls move the jobs; a
// job deleted by pointer afterwards is found wherever the polls left it.
TEST_F(JobQueueTest, RecordsReplayToThePrinterOrderOverManyPolls) {
    using Order = std::vector<int>;
    const int count = 40;
    // A fixed seed makes the shuffled poll the same on each run. The lambda divides by n, so it
    // must not be called with 0; the shuffle passes 2 or more.
    uint64_t state = 7;
    auto below = [&state](size_t n) {
        state = state * 6364136223846793005u + 1442695040888963407u;
        return static_cast<size_t>(state >> 33) % n;
    };
    int next = count;
    // Each poll is made from the order before it, so the jobs' positions carry over from one to
    // the next.
    struct Poll {
        const char* what;
        std::function<Order(const Order&)> from;
    };
    // The sizes are 40 for the first four polls. Dropping each third job leaves 27, each followed
    // by a new one, so 54; the back 27 behind three new jobs make 30, which the last poll
    // reverses.
    const std::vector<Poll> polls = {
        {"filled",
         [&](const Order&) {
             Order o;
             for (int n = 1; n <= count; ++n) {
                 o.push_back(n);
             }
             return o;
         }},
        {"reversed", [](const Order& o) { return Order(o.rbegin(), o.rend()); }},
        {"rotated by seven",
         [](const Order& o) {
             Order r(o.begin() + 7, o.end());
             r.insert(r.end(), o.begin(), o.begin() + 7);
             return r;
         }},
        {"shuffled",
         [&](const Order& o) {
             Order r = o;
             // A Fisher-Yates shuffle from the back: the job at i - 1 changes places with one at
             // 0..i-1, possibly itself.
             for (size_t i = r.size(); i > 1; --i) {
                 std::swap(r[i - 1], r[below(i)]);
             }
             return r;
         }},
        {"every third dropped, new jobs between the rest",
         [&](const Order& o) {
             Order r;
             for (size_t i = 0; i < o.size(); ++i) {
                 if (i % 3 != 2) {
                     r.push_back(o[i]);
                     // New numbers go on from 40 upwards, so a new job cannot be mistaken for one
                     // that was dropped.
                     r.push_back(++next);
                 }
             }
             return r;
         }},
        {"the back half behind new jobs",
         [&](const Order& o) {
             Order r = {++next, ++next, ++next};
             r.insert(r.end(), o.begin() + static_cast<std::ptrdiff_t>(o.size() / 2), o.end());
             return r;
         }},
        {"reversed again", [](const Order& o) { return Order(o.rbegin(), o.rend()); }},
    };
    RecordingQueueSubscriber subscriber;
    // Subscribed while the queue is empty and flushed before the first poll, so the replay starts
    // from an empty list and misses no record. Subscribing returns a snapshot, which has to be
    // given back.
    queue->deleteJobQueueSnapshot(queue->subscribe(subscriber.status(), queueMs(0), -1));
    ASSERT_TRUE(flushQueueEvents());
    std::vector<std::string> shown;
    // Index of the first call not replayed yet. It runs on over the polls, because calls() returns
    // all calls since the start.
    size_t seen = 0;
    Order order;
    for (const Poll& poll : polls) {
        SCOPED_TRACE(poll.what);
        order = poll.from(order);
        setOrder(order);
        ASSERT_TRUE(flushQueueEvents());
        EXPECT_EQ(queueOrder(), texts(order));
        const std::vector<QueueCall> calls = subscriber.calls();
        for (; seen < calls.size(); ++seen) {
            for (const QueueRecord& r : calls[seen].records) {
                // Replays one record. A move takes the job out and puts it back in front of its
                // reference: with 1, 2, 3 shown, moving 3 in front of 1 gives 3, 1, 2. An added
                // job must not be shown yet, and no other type may occur.
                auto at = std::find(shown.begin(), shown.end(), r.job.toString());
                if (r.type == kDeleted || r.type == kMoved) {
                    ASSERT_NE(at, shown.end()) << r;
                    shown.erase(at);
                } else {
                    ASSERT_EQ(r.type, kAdded) << r;
                    ASSERT_EQ(at, shown.end()) << r;
                }
                if (r.type != kDeleted) {
                    // Looked up only after the erase above, which would have invalidated an
                    // iterator found earlier. An empty reference job stands for the back.
                    auto ref = r.refJob.isEmpty()
                                   ? shown.end()
                                   : std::find(shown.begin(), shown.end(), r.refJob.toString());
                    ASSERT_TRUE(r.refJob.isEmpty() || ref != shown.end()) << r;
                    shown.insert(ref, r.job.toString());
                }
            }
        }
        EXPECT_EQ(shown, texts(order));
    }
    // Deleted by pointer, every seventh in turn.
    std::vector<std::string> left = texts(order);
    size_t i = 0;
    while (!left.empty()) {
        // Index 7 of the 30 jobs goes first, then (7 + 7) % 29 = 14, and so on, so the deletions
        // wander over the whole list instead of starting from one end.
        i = (i + 7) % left.size();
        queue->lock();
        // Finding the job and deleting it happen under one hold of the lock, so the pointer cannot
        // go stale in between.
        queue->jobDeleted(queue->findJob(TLUuid(left[i])));
        queue->unlock();
        left.erase(left.begin() + static_cast<std::ptrdiff_t>(i));
        ASSERT_EQ(queueOrder(), left);
    }
}

TEST_F(JobQueueTest, BackEndEventsWithoutTheLockAreLogged) {
    LogCapture capture;
    // Calling without the lock is reported, yet the status is still set.
    queue->setStatus(OptionalEnum<IJobQueueTypes::QueueStatus>(true, kPaused));
    EXPECT_TRUE(logged(capture.texts(), "JobQueue::setStatus(): object not locked"));
    EXPECT_EQ(queue->getStatus().value, kPaused);
    // An unknown kind of event is refused and not queued; the caller learns it from the result.
    EXPECT_FALSE(queue->addEvent([] {}, 3));
    EXPECT_TRUE(logged(capture.texts(), "JobQueue::addEvent. Tried to add an unknown event!!"));
    std::atomic<int> ran{0};
    // With 2 the one event runs twice. Both workers are flushed before the count is read.
    EXPECT_TRUE(queue->addEvent([&ran] { ++ran; }, 2));
    ASSERT_TRUE(flushQueueEvents());
    ASSERT_TRUE(::flush(jobEvents()));
    EXPECT_EQ(ran, 2);
}

TEST_F(JobQueueTest, SnapshotComparisons) {
    setOrder({1, 2});
    QueueSnapshot* before = queue->getJobQueueSnapshot(-1);
    setOrder({1, 2, 3});
    setJobStatus(2, IJobTypes::JobStatusPrinting);
    QueueSnapshot* after = queue->getJobQueueSnapshot(-1);
    std::list<const Tolvane::Uuid*> added;
    std::list<const Tolvane::Uuid*> removed;
    std::list<const Tolvane::Uuid*> changed;
    // The lists are filled from the point of view of the snapshot called: added holds what only
    // the argument has, removed what only the called one has. The result is true only if nothing
    // at all differs.
    EXPECT_FALSE(before->compare(after, added, removed, changed));
    ASSERT_EQ(added.size(), 1u);
    EXPECT_EQ(added.front()->toString(), jobUuid(3).toString());
    ASSERT_EQ(changed.size(), 1u);
    EXPECT_EQ(changed.front()->toString(), jobUuid(2).toString());
    EXPECT_TRUE(removed.empty());
    // The other way round the new job is gone.
    EXPECT_FALSE(after->compare(before, added, removed, changed));
    ASSERT_EQ(removed.size(), 1u);
    EXPECT_EQ(removed.front()->toString(), jobUuid(3).toString());
    // The lists still hold the entries of the call before, so finding them empty shows that
    // compare clears them first.
    EXPECT_TRUE(after->compare(after, added, removed, changed));
    EXPECT_TRUE(added.empty() && removed.empty() && changed.empty());

    setOrder({2, 1, 3});
    QueueSnapshot* reordered = queue->getJobQueueSnapshot(-1);
    // The order alone makes two snapshots differ, though no job is added, removed or changed. The
    // queue's status, further down, does the same.
    EXPECT_FALSE(after->compare(reordered, added, removed, changed));
    EXPECT_TRUE(added.empty() && removed.empty() && changed.empty());

    setOrder({1, 2, 3});
    setQueueStatus(IJobQueueTypes::QueueStatusPaused);
    QueueSnapshot* paused = queue->getJobQueueSnapshot(-1);
    EXPECT_FALSE(after->compare(paused, added, removed, changed));
    EXPECT_TRUE(added.empty() && removed.empty() && changed.empty());
    EXPECT_GT(paused->getVersion(), before->getVersion());

    // Each snapshot is given back once; the repeated attempt on the first one comes afterwards and
    // is meant to fail.
    for (QueueSnapshot* s : {before, after, reordered, paused}) {
        queue->deleteJobQueueSnapshot(s);
    }
    LogCapture capture;
    queue->deleteJobQueueSnapshot(before);  // given back already: only looked up
    EXPECT_TRUE(
        logged(capture.texts(), "JobQueue::deleteJobQueueSnapshot(Q): cannot remove job queue snapshot"));
}

TEST_F(JobQueueTest, EstimatedTimesSumThePrintJobs) {
    // Set before the order arrives, since the type is needed when the job is created.
    queue->types[jobUuid(2).toString()] = IJobTypes::TypeScan;
    setOrder({1, 2, 3, 4});
    setPrintingTime(1, 10);
    setPrintingTime(2, 99);  // a scan job: not counted
    setPrintingTime(3, 20);
    setPrintingTime(4, 30);
    QueueSnapshot* snapshot = queue->getJobQueueSnapshot(-1);
    QueueSnapshot* other = queue->getJobQueueSnapshot(-1);
    const auto& jobs = snapshot->getJobSnapshots();
    // The time until done adds up the print jobs up to and including the job, the time until start
    // those ahead of it. Job 3 gives 10 + 20 = 30 and 10. The scan job adds nothing, so both its
    // times are 10. A job snapshot of another queue snapshot is not found, and both times are the
    // full 60.
    struct Case {
        const Tolvane::IJobSnapshot* job;
        uint64_t done;
        uint64_t start;
    };
    for (const Case& c : {Case{jobs[0], 10, 0}, Case{jobs[1], 10, 10}, Case{jobs[2], 30, 10},
                          Case{jobs[3], 60, 30}, Case{other->getJobSnapshots()[2], 60, 60}}) {
        EXPECT_EQ(snapshot->getEstimatedTimeUntilDone(c.job), c.done);
        EXPECT_EQ(snapshot->getEstimatedTimeUntilStart(c.job), c.start);
    }
    queue->deleteJobQueueSnapshot(snapshot);
    queue->deleteJobQueueSnapshot(other);
}

TEST_F(JobQueueTest, QueueSnapshotKeepsItsJobsUntilGivenBack) {
    setOrder({1, 2});
    QueueSnapshot* snapshot = queue->getJobQueueSnapshot(-1);
    setOrder({2});
    EXPECT_EQ(queue->getNumJobs(), 2u);  // job 1: delete-pending, held by the snapshot
    // Giving the snapshot back drops the last hold on job 1, and the queue removes it at that
    // moment.
    queue->deleteJobQueueSnapshot(snapshot);
    EXPECT_EQ(queueOrder(), texts({2}));

    // Several go at once, wherever they stand.
    setOrder({1, 2, 3, 4, 5, 6});
    snapshot = queue->getJobQueueSnapshot(-1);
    setOrder({2, 4, 6});
    // Jobs 1, 3 and 5 are delete-pending but still counted, because the snapshot taken before the
    // order holds all six.
    EXPECT_EQ(queue->getNumJobs(), 6u);
    queue->deleteJobQueueSnapshot(snapshot);
    EXPECT_EQ(queueOrder(), texts({2, 4, 6}));
}

TEST_F(JobQueueTest, StatusChangesWithinOneIntervalComeInOneBatch) {
    setOrder({1});
    RecordingQueueSubscriber s;
    // An interval of 1000 on the fixture's clock, which moves only when the test advances it, so
    // the batch stays open while the changes are made.
    queue->deleteJobQueueSnapshot(queue->subscribe(s.status(), queueMs(1000), -1));
    ASSERT_TRUE(flushQueueEvents());
    setQueueStatus(IJobQueueTypes::QueueStatusPaused);
    setQueueStatus(IJobQueueTypes::QueueStatusRunning);
    setQueueStatus(IJobQueueTypes::QueueStatusRunning);  // no change
    ASSERT_TRUE(flushQueueEvents());
    EXPECT_EQ(s.count(), 0u);
    clock->advance(1000);
    ASSERT_TRUE(eventually([&] { return s.count() == 1; }));
    const QueueCall call = s.calls()[0];
    EXPECT_EQ(call.delivery, 0u);
    // Unlike changes of one job, changes of the queue status are not merged: each has its record,
    // with the status that it set. The repeated Running adds none.
    EXPECT_EQ(call.records, (std::vector<QueueRecord>{{kStatusChanged, TLUuid(), TLUuid(), kPaused},
                                                      {kStatusChanged, TLUuid(), TLUuid(), kRunning}}));
    // The interval is long over, so a record would be delivered at once. The same status again
    // makes no record and therefore no delivery; settle gives a stray one time to show up.
    clock->advance(5000);
    setQueueStatus(IJobQueueTypes::QueueStatusRunning);
    ASSERT_TRUE(flushQueueEvents());
    settle();
    EXPECT_EQ(s.count(), 1u);

    LogCapture capture;
    // The last subscriber leaves, so the manager goes too, and it waits for the worker before it
    // does.
    queue->unsubscribe(s.status(), false);
    EXPECT_EQ(queue->getNumSubscriberMgrs(), 0u);
    const std::vector<std::string> lines = capture.texts();
    EXPECT_TRUE(logged(lines, "JobQueue::JobQueueSubscriberMgr::subscriberList_ cleared"));
    EXPECT_TRUE(logged(lines, "JobQueue::JobQueueSubscriberMgr::notificationThread queue synced"));
}

// Batches in one interval each: a job changed twice keeps one record, at the
// place of its last change; the records a delivery gives back carry nothing
// of their former use into the next batches.
TEST_F(JobQueueTest, EachBatchCarriesOnlyItsOwnChanges) {
    setOrder({1, 2});
    RecordingQueueSubscriber s;
    queue->deleteJobQueueSnapshot(queue->subscribe(s.status(), queueMs(1000), -1));
    ASSERT_TRUE(flushQueueEvents());
    const TLUuid none;
    struct Case {
        const char* what;
        std::function<void()> change;
        std::vector<QueueRecord> records;
    };
    // In the first batch job 1 changes, then job 2, then job 1 again: its single record stands
    // behind that of job 2. In the third, the change of job 3 before its deletion is merged into
    // the one after its return, so the batch starts with the deletion.
    const std::vector<Case> cases = {
        {"added, changed twice, queue paused",
         [&] {
             setOrder({3, 1, 2});
             setJobStatus(1, IJobTypes::JobStatusPrinting);
             setJobStatus(2, IJobTypes::JobStatusPrinting);
             setJobStatus(1, IJobTypes::JobStatusPaused);
             setQueueStatus(IJobQueueTypes::QueueStatusPaused);
         },
         {{kAdded, jobUuid(3), jobUuid(1), kRunning},
          {kChanged, jobUuid(2), none, kRunning},
          {kChanged, jobUuid(1), none, kRunning},
          {kStatusChanged, none, none, kPaused}}},
        {"changes only",
         [&] {
             // The queue was paused in the batch before, and each record carries the queue's
             // status at its time, so these say paused.
             setJobStatus(2, IJobTypes::JobStatusPaused);
             setJobStatus(3, IJobTypes::JobStatusPrinting);
             setJobStatus(2, IJobTypes::JobStatusPrinting);
         },
         {{kChanged, jobUuid(3), none, kPaused}, {kChanged, jobUuid(2), none, kPaused}}},
        {"changed, deleted, added back and changed",
         [&] {
             setJobStatus(3, IJobTypes::JobStatusPaused);
             setOrder({1, 2});
             setOrder({1, 2, 3});
             setJobStatus(3, IJobTypes::JobStatusPrinting);
         },
         {{kDeleted, jobUuid(3), none, kPaused},
          {kAdded, jobUuid(3), none, kPaused},
          {kChanged, jobUuid(3), none, kPaused}}},
        {"more records than the batch before",
         [&] {
             setQueueStatus(IJobQueueTypes::QueueStatusRunning);
             setJobStatus(1, IJobTypes::JobStatusPrinting);
             setJobStatus(2, IJobTypes::JobStatusPaused);
             setJobStatus(3, IJobTypes::JobStatusPaused);
             // From 1, 2, 3 to 3, 2, 1 takes two moves: 3 in front of 1, then 2 in front of 1. Job
             // 1 itself needs no record.
             setOrder({3, 2, 1});
         },
         {{kStatusChanged, none, none, kRunning},
          {kChanged, jobUuid(1), none, kRunning},
          {kChanged, jobUuid(2), none, kRunning},
          {kChanged, jobUuid(3), none, kRunning},
          {kMoved, jobUuid(3), jobUuid(1), kRunning},
          {kMoved, jobUuid(2), jobUuid(1), kRunning}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const size_t before = s.count();
        c.change();
        // The changes must have reached the manager before the clock moves, or the batch could be
        // sent without the last of them.
        ASSERT_TRUE(flushQueueEvents());
        clock->advance(1000);
        ASSERT_TRUE(eventually([&] { return s.count() == before + 1; }));
        EXPECT_EQ(s.calls().back().records, c.records);
    }
    queue->unsubscribe(s.status(), false);
}

// A log that keeps trace lines shows each delivered record.
TEST_F(JobQueueTest, TraceLogShowsEveryDeliveredRecord) {
    setOrder({1});
    RecordingQueueSubscriber s;
    queue->deleteJobQueueSnapshot(queue->subscribe(s.status(), queueMs(0), -1));
    ASSERT_TRUE(flushQueueEvents());
    // Started after the subscription was carried out, so the record lines found must come from the
    // order below.
    LogCapture capture;
    setOrder({2, 1});
    ASSERT_TRUE(eventually([&] { return s.count() == 1; }));
    // The count rises inside the callback; the flush lets the worker finish that delivery before
    // the log is read.
    ASSERT_TRUE(flushQueueEvents());
    const std::vector<std::string> lines = capture.texts();
    EXPECT_TRUE(logged(lines, "\tType: ")) << "no record line";
    EXPECT_TRUE(logged(lines, ", job: " + jobUuid(2).text() + ", refJob: " + jobUuid(1).text() + ", mod: "));
    queue->unsubscribe(s.status(), false);
}

TEST_F(JobQueueTest, JobChangesReachStatusSubscribers) {
    setOrder({1, 2, 3});
    RecordingQueueSubscriber all;
    RecordingQueueSubscriber unfinished;
    // The two differ only in their history count: -1 keeps finished jobs in the selection, 0 drops
    // them.
    queue->deleteJobQueueSnapshot(queue->subscribe(all.status(), queueMs(0), -1));
    queue->deleteJobQueueSnapshot(queue->subscribe(unfinished.status(), queueMs(0), 0));
    ASSERT_TRUE(flushQueueEvents());
    EXPECT_EQ(queue->getNumSubscriberMgrs(), 2u);  // another history: another manager

    // Each change is expected to cause exactly one delivery for each of the two, and the changes
    // build on one another's order.
    struct Case {
        const char* what;
        std::function<void()> change;
        std::vector<QueueRecord> all;
        std::vector<QueueRecord> unfinished;
    };
    const TLUuid none;
    const std::vector<Case> cases = {
        {"inserted at the front",
         [&] {
             setOrder({4, 1, 2, 3});
         },
         {{kAdded, jobUuid(4), jobUuid(1), kRunning}},
         {{kAdded, jobUuid(4), jobUuid(1), kRunning}}},
        {"moved from the back to the front",
         [&] {
             // A single move is enough here: the job taken from the back goes in front of 4, and
             // the others keep their order.
             setOrder({3, 4, 1, 2});
         },
         {{kMoved, jobUuid(3), jobUuid(4), kRunning}},
         {{kMoved, jobUuid(3), jobUuid(4), kRunning}}},
        // The walk keeps the job it meets first in place and moves the others
        // in front of it.
        {"moved back",
         [&] {
             setOrder({4, 1, 2, 3});
         },
         {{kMoved, jobUuid(4), jobUuid(3), kRunning},
          {kMoved, jobUuid(1), jobUuid(3), kRunning},
          {kMoved, jobUuid(2), jobUuid(3), kRunning}},
         {{kMoved, jobUuid(4), jobUuid(3), kRunning},
          {kMoved, jobUuid(1), jobUuid(3), kRunning},
          {kMoved, jobUuid(2), jobUuid(3), kRunning}}},
        {"three updates in one lock",
         [&] {
             // With the lock held around all three, they reach the subscribers as one change. The
             // job ends up printing, and a single record tells of it.
             queue->lock();
             setJobStatus(1, IJobTypes::JobStatusPrinting);
             setJobStatus(1, IJobTypes::JobStatusPaused);
             setJobStatus(1, IJobTypes::JobStatusPrinting);
             queue->unlock();
         },
         {{kChanged, jobUuid(1), none, kRunning}},
         {{kChanged, jobUuid(1), none, kRunning}}},
        {"completed leaves a history of 0",
         [&] { setJobStatus(2, IJobTypes::JobStatusCompleted); },
         {{kChanged, jobUuid(2), none, kRunning}},
         {{kChanged, jobUuid(2), none, kRunning}, {kDeleted, jobUuid(2), none, kRunning}}},
        {"deleted by the printer",
         [&] {
             setOrder({4, 2, 3});
         },
         {{kDeleted, jobUuid(1), none, kRunning}},
         {{kDeleted, jobUuid(1), none, kRunning}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Counted before the change, because the delivery may arrive while the change is still
        // being made.
        const size_t allBefore = all.count();
        const size_t unfinishedBefore = unfinished.count();
        c.change();
        ASSERT_TRUE(eventually([&] { return all.count() == allBefore + 1; }));
        ASSERT_TRUE(eventually([&] { return unfinished.count() == unfinishedBefore + 1; }));
        EXPECT_EQ(all.calls().back().records, c.all);
        EXPECT_EQ(unfinished.calls().back().records, c.unfinished);
        // Deliveries are numbered from 0, so the number equals how many came before it.
        EXPECT_EQ(all.calls().back().delivery, allBefore);
    }
    queue->unsubscribe(all.status(), false);
    queue->unsubscribe(unfinished.status(), false);
}

// A selection without a history count, by status: updated jobs enter and
// leave it, and the records keep the queue's order, not the updates' order.
TEST_F(JobQueueTest, UpdatedJobsEnterAndLeaveAStatusSelection) {
    setOrder({1, 2, 3});
    using Status = OptionalEnum<IJobTypes::JobStatus>;
    RecordingQueueSubscriber printing;
    // The queue's jobs are not printing yet, so the selection starts out empty and the first one
    // to print has to be reported as added.
    queue->deleteJobQueueSnapshot(queue->subscribeWithStatus(
        printing.status(), {Status(true, IJobTypes::JobStatusPrinting)}, queueMs(0), -1));
    ASSERT_TRUE(flushQueueEvents());
    // Changes a job without touching its status, which tells an update within the selection apart
    // from one that alters who is in it.
    auto rename = [this](int n, const char* name) {
        changeJob(n, [name](Tolvane::Job& job) {
            job.settings()->lock();
            job.settings()->setName(name);
            job.settings()->unlock();
        });
    };

    struct Case {
        const char* what;
        std::function<void()> change;
        std::vector<QueueRecord> records;
    };
    const TLUuid none;
    // The selection grows from 2 to 1, 2, then shrinks to 1 when job 2 pauses. An entering job is
    // reported as added, a leaving one as changed and then deleted.
    const std::vector<Case> cases = {
        {"one job enters",
         [&] { setJobStatus(2, IJobTypes::JobStatusPrinting); },
         {{kAdded, jobUuid(2), none, kRunning}}},
        {"another enters ahead of it",
         [&] { setJobStatus(1, IJobTypes::JobStatusPrinting); },
         {{kAdded, jobUuid(1), jobUuid(2), kRunning}}},
        {"a change that keeps it in",
         [&] { rename(1, "renamed"); },
         {{kChanged, jobUuid(1), none, kRunning}}},
        {"one leaves",
         [&] { setJobStatus(2, IJobTypes::JobStatusPaused); },
         {{kChanged, jobUuid(2), none, kRunning}, {kDeleted, jobUuid(2), none, kRunning}}},
        {"two enter in one collection, the later one first",
         [&] {
             // The lock keeps both updates in one collection. Job 3 is updated first, but the
             // records follow the queue: 2 is added at the back behind 1, then 3 at the back
             // behind 2, which is why neither names a reference job.
             queue->lock();
             for (int n : {3, 2}) {
                 Tolvane::Job* job = queue->findJob(jobUuid(n));
                 job->lock();
                 job->status()->lock();
                 job->status()->setJobStatus(Status(true, IJobTypes::JobStatusPrinting));
                 job->status()->unlock();
                 job->unlock();
             }
             queue->unlock();
         },
         {{kAdded, jobUuid(2), none, kRunning}, {kAdded, jobUuid(3), none, kRunning}}},
        // Removed by the back-end without a word; the next update of another
        // job reports it gone.
        {"a job removed at its position",
         [&] {
             queue->lock();
             // Takes away the job at the front, job 1, which is in the selection. This alone
             // causes no delivery; the renaming of job 3 does, so its record comes first.
             queue->jobDeleted(0u);
             queue->unlock();
             rename(3, "renamed");
         },
         {{kChanged, jobUuid(3), none, kRunning}, {kDeleted, jobUuid(1), none, kRunning}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const size_t before = printing.count();
        c.change();
        ASSERT_TRUE(eventually([&] { return printing.count() == before + 1; }));
        EXPECT_EQ(printing.calls().back().records, c.records);
    }
    queue->unsubscribe(printing.status(), false);
}

TEST_F(JobQueueTest, ProgressSubscribersGetTheNewestProgressOfEachJob) {
    setOrder({1, 2});
    RecordingQueueSubscriber s;
    // The same call as for status, with the other kind of subscriber; the queue keeps separate
    // managers for the two kinds and counts them apart.
    queue->deleteJobQueueSnapshot(queue->subscribe(s.progressSub(), queueMs(1000), -1));
    ASSERT_TRUE(flushQueueEvents());
    setJobProgress(1, 10.0);
    setJobProgress(2, 20.0);
    setJobProgress(1, 30.0);
    ASSERT_TRUE(flushQueueEvents());
    // Three updates are waiting, but the interval has not passed.
    EXPECT_EQ(s.count(), 0u);
    clock->advance(1000);
    ASSERT_TRUE(eventually([&] { return s.count() == 1; }));
    const QueueCall call = s.calls()[0];
    // The 30 of job 1 has replaced its 10 and stands behind the 20 of job 2, as job 1 was updated
    // last.
    EXPECT_EQ(call.progress, (std::vector<double>{20.0, 30.0}));
    EXPECT_TRUE(call.queueProgress);
    ASSERT_TRUE(flushQueueEvents());  // the delivery has read the clock

    // A back-end that locks only the job is served as well.
    clock->advance(1000);
    setJobProgressJobLockOnly(2, 40.0);
    ASSERT_TRUE(eventually([&] { return s.count() == 2; }));
    // Only what changed since the last delivery is sent: job 1 is not repeated.
    EXPECT_EQ(s.calls()[1].progress, (std::vector<double>{40.0}));
    EXPECT_EQ(s.calls()[1].delivery, 1u);
    queue->unsubscribe(s.progressSub(), false);
    EXPECT_EQ(queue->getNumProgressSubscriberMgrs(), 0u);
}

// Two schedules for one batch: the first delivers at once, the second arms
// the timer, which then finds nothing; that is no delivery and calls nobody.
TEST_F(JobQueueTest, EmptyBatchIsNoDelivery) {
    RecordingQueueSubscriber s;
    queue->deleteJobQueueSnapshot(queue->subscribe(s.status(), queueMs(1000), -1));
    ASSERT_TRUE(flushQueueEvents());
    // Moves past the interval, so that the first change finds a delivery due at once.
    clock->advance(2000);
    {
        // Holds the worker while both changes are made, so that they gather in one batch with a
        // schedule each. Leaving the block opens the gate.
        WorkerGate gate;
        ASSERT_TRUE(gate.close(queueEvents()));
        setQueueStatus(IJobQueueTypes::QueueStatusPaused);
        setQueueStatus(IJobQueueTypes::QueueStatusRunning);
    }
    ASSERT_TRUE(eventually([&] { return s.count() == 1; }));
    EXPECT_EQ(s.calls()[0].records.size(), 2u);
    ASSERT_TRUE(flushQueueEvents());
    // Lets the timer of the second schedule run out; the batch it was meant for has already gone.
    clock->advance(1000);
    settle();
    ASSERT_TRUE(flushQueueEvents());
    EXPECT_EQ(s.count(), 1u);
    setQueueStatus(IJobQueueTypes::QueueStatusPaused);
    ASSERT_TRUE(eventually([&] { return s.count() == 2; }));
    // The number is 1 and not 2, so the empty batch has not used one up.
    EXPECT_EQ(s.calls()[1].delivery, 1u);
    queue->unsubscribe(s.status(), false);
}

// A callback that needs the queue lock while another thread waits in a
// synchronous unsubscribe: the wait must not hold the lock.
TEST_F(JobQueueTest, CallbackTakesTheLockDuringABlockingUnsubscribe) {
    RecordingQueueSubscriber s;
    std::atomic<bool> inCallback{false};
    std::atomic<bool> unsubscribing{false};
    s.onCall = [&] {
        // Tells the main thread that the worker is now inside the callback, so that the
        // unsubscribe below really has something to wait for.
        inCallback = true;
        eventually([&] { return unsubscribing.load(); });
        settle();  // the unsubscribe is waiting by now
        // Taking a snapshot needs the queue lock. If the waiting unsubscribe held it, the callback
        // would wait for the lock and the unsubscribe for the callback, without end.
        queue->deleteJobQueueSnapshot(queue->getJobQueueSnapshot(-1));
    };
    queue->deleteJobQueueSnapshot(queue->subscribe(s.status(), queueMs(0), -1));
    ASSERT_TRUE(flushQueueEvents());
    setOrder({1});
    ASSERT_TRUE(eventually([&] { return inCallback.load(); }));
    unsubscribing = true;
    queue->unsubscribe(s.status(), false);
    EXPECT_EQ(queue->getNumSubscriberMgrs(), 0u);
    // The callback was let finish, and its call is the only one.
    EXPECT_EQ(s.count(), 1u);
}

TEST_F(JobQueueTest, SubscriptionsShareAManagerOnceCarriedOut) {
    RecordingQueueSubscriber a;
    RecordingQueueSubscriber b;
    RecordingQueueSubscriber stranger;
    queue->deleteJobQueueSnapshot(queue->subscribe(a.status(), queueMs(500), -1));
    // The first subscription must be carried out before the second is made: only then is there a
    // manager with the same interval and history for it to join.
    ASSERT_TRUE(flushQueueEvents());
    queue->deleteJobQueueSnapshot(queue->subscribe(b.status(), queueMs(500), -1));
    ASSERT_TRUE(flushQueueEvents());
    EXPECT_EQ(queue->getNumSubscriberMgrs(), 1u);
    // A subscriber that the queue does not know is ignored, and the manager keeps its one or two
    // real ones.
    queue->unsubscribe(stranger.status(), false);
    EXPECT_EQ(queue->getNumSubscriberMgrs(), 1u);
    queue->unsubscribe(a.status(), false);
    EXPECT_EQ(queue->getNumSubscriberMgrs(), 1u);
    // The manager lasts as long as its last subscriber; with b gone it is removed.
    queue->unsubscribe(b.status(), false);
    EXPECT_EQ(queue->getNumSubscriberMgrs(), 0u);
}

// A manager left without subscribers waits until nothing of it runs on the
// worker, except where that wait could deadlock: with the queue lock held by
// the caller, or on the worker itself.
TEST_F(JobQueueTest, ManagerShutdownSyncsWithTheWorkerOnlyWhereItIsSafe) {
    RecordingQueueSubscriber s;
    queue->deleteJobQueueSnapshot(queue->subscribe(s.status(), queueMs(0), -1));
    ASSERT_TRUE(flushQueueEvents());
    {
        WorkerGate gate;
        ASSERT_TRUE(gate.close(queueEvents()));
        std::atomic<bool> done{false};
        std::thread unsubscriber([&] {
            // Even an at-once unsubscribe waits here, since it removes the last subscriber and
            // with it the manager. It runs on a thread of its own so that the test can watch it
            // being held up.
            queue->unsubscribe(s.status(), true);
            done = true;
        });
        settle();
        EXPECT_FALSE(done);  // waits behind the gate
        gate.open();
        unsubscriber.join();
        EXPECT_TRUE(done);
    }
    queue->deleteJobQueueSnapshot(queue->subscribe(s.status(), queueMs(0), -1));
    ASSERT_TRUE(flushQueueEvents());
    {
        WorkerGate gate;
        ASSERT_TRUE(gate.close(queueEvents()));
        // The caller keeps the lock over the unsubscribe while the gate holds the worker. Waiting
        // would never end, as the gate opens only at the end of this block.
        queue->lock();
        queue->unsubscribe(s.status(), true);  // returns although the worker is held
        queue->unlock();
        EXPECT_EQ(queue->getNumSubscriberMgrs(), 0u);
    }
    // From inside its own callback, synchronously.
    RecordingQueueSubscriber self;
    // The unsubscribe asks to wait, but it runs on the very worker it would wait for, so it must
    // return without doing so.
    self.onCall = [&] { queue->unsubscribe(self.status(), false); };
    queue->deleteJobQueueSnapshot(queue->subscribe(self.status(), queueMs(0), -1));
    ASSERT_TRUE(flushQueueEvents());
    setOrder({1});
    ASSERT_TRUE(eventually([&] { return self.count() == 1; }));
    // The callback has been counted, but the manager may go a little later, so its removal is
    // polled for, with the count read under the lock.
    ASSERT_TRUE(eventually([&] {
        queue->lock();
        const bool gone = queue->getNumSubscriberMgrs() == 0;
        queue->unlock();
        return gone;
    }));
    // A further change, to show that the subscriber gets nothing more once it has left from inside
    // its call.
    setOrder({2});
    ASSERT_TRUE(flushQueueEvents());
    EXPECT_EQ(self.count(), 1u);
}

TEST_F(JobQueueTest, UnsubscribedJobIsRemovedOnceNothingHoldsIt) {
    setOrder({1});
    RecordingQueueSubscriber s;
    queue->deleteJobQueueSnapshot(queue->subscribe(s.status(), queueMs(0), -1));
    Tolvane::IJob* job = queue->acquireJob(jobUuid(1));
    ASSERT_NE(job, nullptr);
    queue->releaseJob(job);
    // Stands for a pointer that is no job of this queue. It may be compared with the queue's jobs
    // but must not be followed.
    Tolvane::IJob* foreign = reinterpret_cast<Tolvane::IJob*>(&s);
    LogCapture capture;
    queue->releaseJob(foreign);  // only compared, never used
    EXPECT_TRUE(logged(capture.texts(), "JobQueue::releaseJob(). Job not found in the queue!!!"));
    queue->unsubscribe(s.status(), false);
}

// Two clients leave a delete-pending job that nobody acquired, both in the
// blocking way. The first to finish leaves the job unused, but the queue
// must keep it until the second, still waiting for its removal, is done.
TEST_F(JobQueueTest, DeletePendingJobOutlivesEveryBlockingUnsubscribe) {
    setOrder({1});
    Tolvane::IJob* job = queue->acquireJob(jobUuid(1));
    ASSERT_NE(job, nullptr);
    RecordingJobSubscriber s;
    auto* sub = static_cast<Tolvane::IJob::IJobSubscriber*>(&s);
    // The subscription travels through the job event queue, and the flush after it makes sure that
    // the subscriber manager exists before the acquired job is released.
    job->deleteJobSnapshot(job->subscribe(sub, ms(0)));
    ASSERT_TRUE(::flush(jobEvents()));
    queue->releaseJob(job);
    setOrder({});  // delete-pending, kept by its subscriber manager
    // Reads the count under the lock. Calling it also waits until whoever has the lock lets it go,
    // which leave makes use of.
    auto jobsHeld = [this] {
        queue->lock();
        const size_t n = queue->getNumJobs();
        queue->unlock();
        return n;
    };
    ASSERT_EQ(jobsHeld(), 1u);

    LogCapture capture;
    // Once a client has logged its unsubscribe and the lock is free again,
    // its removal is queued.
    auto leave = [&](size_t nth) {
        // Runs the blocking unsubscribe on its own thread. The future is handed to the caller,
        // because destroying one from std::async waits for its task, which would block right here.
        std::future<void> done = std::async(std::launch::async, [job, sub] { job->unsubscribe(sub, false); });
        EXPECT_TRUE(eventually([&] { return capture.count("Job::unsubscribe(") >= nth; }));
        jobsHeld();
        return done;
    };
    // Together with the calls below this puts four things on the job worker in a fixed order: the
    // first gate, the removal of a, the second gate, the removal of b.
    WorkerGate first;
    WorkerGate second;
    ASSERT_TRUE(first.close(jobEvents()));
    std::future<void> a = leave(1);
    // The worker is still held by the first gate, so this one is only queued behind the removal of
    // a and not yet reached.
    ASSERT_TRUE(second.closeBehind(jobEvents()));
    std::future<void> b = leave(2);

    first.open();  // a's removal runs; b's waits behind the second gate
    ASSERT_EQ(a.wait_for(std::chrono::seconds(5)), std::future_status::ready);
    // The subscriber is off the job, which nobody else holds, but b has still to come back to it,
    // so the queue may not delete it yet.
    EXPECT_EQ(jobsHeld(), 1u);
    second.open();
    ASSERT_EQ(b.wait_for(std::chrono::seconds(5)), std::future_status::ready);
    // Now that b is done as well, the delete-pending job goes.
    EXPECT_EQ(jobsHeld(), 0u);
}

// At-once unsubscribes on a client thread while the subscriptions are still
// queued for the worker: a withdrawn one never takes effect, a later one of
// the same subscriber does.
TEST_F(JobQueueTest, AtOnceUnsubscribeWithdrawsASubscriptionStillOnItsWay) {
    RecordingQueueSubscriber keeper;  // keeps the shared manager meanwhile
    RecordingQueueSubscriber withdrawn;
    RecordingQueueSubscriber back;
    {
        // With the worker held, all three subscriptions are queued and not yet carried out when
        // the unsubscribes arrive.
        WorkerGate gate;
        ASSERT_TRUE(gate.close(queueEvents()));
        for (RecordingQueueSubscriber* s : {&keeper, &withdrawn, &back}) {
            queue->deleteJobQueueSnapshot(queue->subscribe(s->status(), queueMs(0), -1));
        }
        // Neither subscriber is known to a manager at this point, so the unsubscribe has to reach
        // the queued subscription itself.
        queue->unsubscribe(withdrawn.status(), true);
        queue->unsubscribe(back.status(), true);
        // Follows the withdrawal of the same subscriber's first subscription and must not be
        // caught by it.
        queue->deleteJobQueueSnapshot(queue->subscribe(back.status(), queueMs(0), -1));
    }
    ASSERT_TRUE(flushQueueEvents());
    setOrder({1});
    ASSERT_TRUE(flushQueueEvents());
    EXPECT_EQ(keeper.count(), 1u);
    EXPECT_EQ(withdrawn.count(), 0u);
    // One call for the one new job: only the second subscription of back is in force.
    EXPECT_EQ(back.count(), 1u);
    queue->unsubscribe(keeper.status(), false);
    queue->unsubscribe(back.status(), false);
    queue->lock();
    EXPECT_EQ(queue->getNumSubscriberMgrs(), 0u);
    queue->unlock();
}

class JobModelEventQueuesTest : public ::testing::Test {};

TEST_F(JobModelEventQueuesTest, FirstQueueCreatesTheLastDestroysALaterGetsANewPair) {
    using Tolvane::JobModelEventQueues;
    // The event queues are shared by all job queues of the process, so the test needs to start
    // with none left over from another.
    ASSERT_EQ(JobModelEventQueues::liveCount(), 0);
    BaseVersioning base;
    auto first = std::make_unique<TestJobQueue>(&base, "Q1");
    // Keeping this copy of the pair lets the test ask the event queues whether they have stopped
    // even after the last job queue has let go of them.
    const JobModelEventQueues::Pair pair = JobModelEventQueues::current();
    ASSERT_TRUE(pair.queueEvents && pair.jobEvents);
    EXPECT_NE(pair.queueEvents, pair.jobEvents);
    EXPECT_FALSE(pair.queueEvents->isStopped());
    EXPECT_EQ(first->jobEventQueue(), pair.jobEvents.get());
    auto second = std::make_unique<TestJobQueue>(&base, "Q2");
    EXPECT_EQ(second->queueEventQueue(), pair.queueEvents.get());
    // The second queue still uses the pair, so destroying the one that created it must not stop
    // the workers.
    first.reset();
    EXPECT_FALSE(pair.jobEvents->isStopped());
    // Now nobody uses the pair: both event queues stop, and current() has nothing to hand out any
    // more.
    second.reset();
    EXPECT_TRUE(pair.queueEvents->isStopped());
    EXPECT_TRUE(pair.jobEvents->isStopped());
    EXPECT_FALSE(JobModelEventQueues::current().queueEvents);
    auto later = std::make_unique<TestJobQueue>(&base, "Q3");
    // The copy still holds the old event queue in memory, so a different address does prove a new
    // one.
    EXPECT_NE(later->queueEventQueue(), pair.queueEvents.get());
    EXPECT_FALSE(later->queueEventQueue()->isStopped());
    later.reset();
    EXPECT_EQ(JobModelEventQueues::liveCount(), 0);
}

TEST_F(JobModelEventQueuesTest, QueueDestroyedFromItsOwnCallback) {
    BaseVersioning base;
    // A bare pointer, because the callback deletes the queue and no owner in the test may do so
    // again.
    auto* queue = new TestJobQueue(&base);
    std::atomic<bool> destroyed{false};
    RecordingQueueSubscriber s;
    RecordingQueueSubscriber progress;
    s.onCall = [&] {
        // Runs on the worker of the event queue that the job queue itself uses, so the destructor
        // cannot wait for that worker. The flag behind it belongs to the test, not to the queue.
        delete queue;
        destroyed = true;
    };
    queue->deleteJobQueueSnapshot(queue->subscribe(s.status(), queueMs(0), -1));
    // A second manager, of the other kind, which still has its subscriber when the queue is
    // destroyed.
    queue->deleteJobQueueSnapshot(queue->subscribe(progress.progressSub(), queueMs(0), -1));
    LogCapture capture;
    queue->lock();
    // Brings in the first job, which causes the call that deletes the queue. After the unlock the
    // test does not touch the queue again.
    queue->jobQueueOrderUpdated(jobUuids({1}));
    queue->unlock();
    ASSERT_TRUE(eventually([&] { return destroyed.load(); }));
    // Polled rather than read once, since the event queues may go only after the callback has
    // returned.
    EXPECT_TRUE(eventually([] { return Tolvane::JobModelEventQueues::liveCount() == 0; }));
    EXPECT_FALSE(Tolvane::JobModelEventQueues::current().queueEvents);
}

}  // namespace

namespace {

// A queue's name comes from the printer: each line that names the queue
// (the queue's, its snapshots' and its subscription managers') writes its
// control characters as "\xNN", and the queue keeps it as it is.
TEST_F(JobQueueTest, ControlCharactersOfTheQueueNameAreEscapedInEveryLineNamingIt) {
    using Status = OptionalEnum<IJobTypes::JobStatus>;
    // Each row runs one group of operations; the fragments name the lines that have to appear for
    // it, each together with the escaped name.
    struct Row {
        const char* what;
        std::function<void(JobQueueFixture&)> run;
        std::vector<std::string> lines;  // each with the logged name
    };
    const std::vector<Row> rows = {
        {"made and destroyed with a snapshot left",
         [](JobQueueFixture& f) {
             TestJobQueue other(&f.base, kPrinterText);
             // The snapshot is deliberately not given back, so that the queue's destructor, at the
             // end of this lambda, finds it active, logs that and destroys it.
             other.getJobQueueSnapshot(-1);
         },
         {"JobQueue::JobQueue(", "JobQueue::~JobQueue(", "snapshots active",
          "JobQueueSnapshot::~JobQueueSnapshot("}},
        {"queue snapshots",
         [](JobQueueFixture& f) {
             QueueSnapshot* plain = f.queue->getJobQueueSnapshot(-1);
             QueueSnapshot* five = f.queue->getJobQueueSnapshotWithPriority(5, -1);
             QueueSnapshot* printing =
                 f.queue->getJobQueueSnapshotWithStatus({Status(true, IJobTypes::JobStatusPrinting)}, -1);
             std::list<const Tolvane::Uuid*> added, removed, changed;
             plain->compare(five, added, removed, changed);
             f.queue->deleteJobQueueSnapshot(plain);
             // The pointer is stale by now and only looked up; the attempt produces the line about
             // a snapshot that cannot be removed.
             f.queue->deleteJobQueueSnapshot(plain);  // unknown by now
             f.queue->deleteJobQueueSnapshot(five);
             f.queue->deleteJobQueueSnapshot(printing);
         },
         {"JobQueue::getJobQueueSnapshot(", "JobQueue::getJobQueueSnapshotWithPriority(",
          "JobQueue::getJobQueueSnapshotWithStatus(", "JobQueueSnapshot::JobQueueSnapshot(",
          "JobQueueSnapshot::compare(", "JobQueue::deleteJobQueueSnapshot(",
          "cannot remove job queue snapshot"}},
        {"status subscriptions and their delivery",
         [](JobQueueFixture& f) {
             RecordingQueueSubscriber s;
             f.queue->deleteJobQueueSnapshot(f.queue->subscribe(s.status(), queueMs(0), -1));
             // The same subscriber with three selections, so that each way of subscribing writes
             // its line. The one unsubscribe below names the subscriber, not a selection.
             f.queue->deleteJobQueueSnapshot(f.queue->subscribeWithPriority(s.status(), 5, queueMs(0), -1));
             f.queue->deleteJobQueueSnapshot(f.queue->subscribeWithStatus(
                 s.status(), {Status(true, IJobTypes::JobStatusPrinting)}, queueMs(0), -1));
             ASSERT_TRUE(f.flushQueueEvents());
             // The queue starts this row with 1, 2, so this order moves a job, which is needed for
             // the jobMoved line.
             f.setOrder({2, 1});
             ASSERT_TRUE(eventually([&] { return s.count() >= 1; }));
             ASSERT_TRUE(f.flushQueueEvents());
             f.queue->unsubscribe(s.status(), false);
         },
         {"JobQueue::subscribe(", "JobQueue::subscribeWithPriority(", "JobQueue::subscribeWithStatus(",
          "JobQueue::addSubscriber(", "JobQueueSubscriberMgr::callSubscriber(", "JobQueue::unsubscribe(",
          "JobQueue::jobMoved("}},
        {"a progress subscription and its delivery",
         [](JobQueueFixture& f) {
             RecordingQueueSubscriber s;
             f.queue->deleteJobQueueSnapshot(f.queue->subscribe(s.progressSub(), queueMs(0), -1));
             ASSERT_TRUE(f.flushQueueEvents());
             f.setJobProgress(1, 10.0);
             ASSERT_TRUE(eventually([&] { return s.count() >= 1; }));
             ASSERT_TRUE(f.flushQueueEvents());
             f.queue->unsubscribe(s.progressSub(), false);
         },
         {"JobQueue::subscribe progress(", "JobQueueProgressSubscriberMgr::callSubscriber(",
          "JobQueue::unsubscribe progress("}},
        {"the printer's order",
         [](JobQueueFixture& f) {
             // The row with the status subscriptions has left 2, 1. This order adds job 3 and the
             // next one drops job 2, for one inserted and one deleted line.
             f.setOrder({1, 2, 3});
             f.setOrder({1, 3});
         },
         {"JobQueue::jobInserted(", "JobQueue::jobDeleted("}},
    };
    // Replaces the fixture's queue by one with the printer's text as its name. Its jobs 1 and 2
    // are what the rows work on, in sequence, each finding the order the one before has left.
    queue.reset(new TestJobQueue(&base, kPrinterText));
    setOrder({1, 2});
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        LogCapture capture;
        row.run(*this);
        LogCapture::flushPending();
        const std::vector<std::string> lines = capture.texts();
        // Looks at all the lines of the row, not just the ones named in it, so a raw control
        // character anywhere fails.
        expectPrinterTextEscaped(lines, row.what);
        for (const std::string& fragment : row.lines) {
            bool named = false;
            for (const std::string& line : lines) {
                // Both texts have to be on the same line; the fragment on one line and the name on
                // another would prove nothing.
                named = named || (line.find(fragment) != std::string::npos &&
                                  line.find(kLoggedText) != std::string::npos);
            }
            EXPECT_TRUE(named) << fragment;
        }
    }
    // Escaping belongs to the log only: the queue itself still gives the name exactly as it came.
    EXPECT_EQ(queue->getName(), kPrinterText);
}

// A job's name comes from the printer: each line that names the job writes
// it escaped, and the job keeps it as it is.
TEST_F(JobQueueTest, ControlCharactersOfTheJobNameAreEscapedInEveryLineNamingIt) {
    // The three ways of reading the job label its name differently in the log, so each row brings
    // its own fragment.
    struct Row {
        const char* what;
        std::function<void(JobQueueFixture&)> read;
        std::string fragment;
    };
    const std::vector<Row> rows = {
        {"acquiring the job",
         [](JobQueueFixture& f) { f.queue->releaseJob(f.queue->acquireJob(jobUuid(1))); },
         "JobName = " + kLoggedText},
        {"the job's snapshot",
         [](JobQueueFixture& f) {
             Tolvane::IJob* job = f.queue->acquireJob(jobUuid(1));
             // The snapshot goes back to the job before the job goes back to the queue, so the job
             // is still held when it is used.
             job->deleteJobSnapshot(job->getJobSnapshot());
             f.queue->releaseJob(job);
         },
         "jobName: " + kLoggedText},
        {"the job's snapshot from the queue",
         [](JobQueueFixture& f) {
             Tolvane::IJobSnapshot* snapshot = f.queue->getJobSnapshotWithUuid(jobUuid(1));
             ASSERT_NE(snapshot, nullptr);
             // No acquired job is needed here; the snapshot leads to its job and is given back
             // there.
             snapshot->getJob()->deleteJobSnapshot(snapshot);
         },
         "job name: \"" + kLoggedText + "\""},
    };
    setOrder({1});
    changeJob(1, [](Tolvane::Job& job) {
        // The name is part of the job's settings, which have a lock of their own.
        job.settings()->lock();
        job.settings()->setName(kPrinterText);
        job.settings()->unlock();
    });
    for (const Row& row : rows) {
        // A new capture for each row, so that a line of an earlier row cannot satisfy a later one.
        LogCapture capture;
        row.read(*this);
        const std::vector<std::string> lines = capture.texts();
        expectPrinterTextEscaped(lines, row.what);
        EXPECT_TRUE(logged(lines, row.fragment)) << row.what;
    }
    queue->lock();
    // Read under the queue lock, as the job is looked up without being acquired; the stored name
    // still has its control characters.
    EXPECT_EQ(queue->findJob(jobUuid(1))->settings()->getName(), kPrinterText);
    queue->unlock();
}

}  // namespace
