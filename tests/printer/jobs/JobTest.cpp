/*
 * Tests how a job merges its page list, collects changes and reports them to subscribers. Changes
 * made under the job's lock are posted by the outermost unlock to the owner's event queue, where
 * the worker delivers page changes ahead of the job change. Tests therefore call flush() before
 * reading a recorder, and hold the worker with a WorkerGate when several changes must meet in one
 * delivery. Where an interval matters they move the fixture's fake clock. Deletion, reference
 * counts and destruction with work still queued are covered as well.
 */
#include "printer/jobs/Job.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "printer/jobs/JobSnapshot.h"
#include "printer/jobs/records/IJobTypes.h"
#include "support/JobFixture.h"
#include "support/LogCapture.h"

namespace {

using Tolvane::IJobTypes;

// Plain int copies of the enum values, so they fit into a TypeAndId and compare with the recorded
// type without casts.
const int kAdded = IJobTypes::PageChangeTypePageAdded;
const int kChanged = IJobTypes::PageChangeTypePageChanged;
const int kDeleted = IJobTypes::PageChangeTypePageDeleted;
const int kJobChanged = IJobTypes::JobChangeTypeJobChanged;
const int kJobDeleted = IJobTypes::JobChangeTypeJobDeleted;

using TypeAndId = std::pair<int, uint64_t>;

// Keeps the recorded order, so comparing the result also checks the order of the changes; versions
// and the flags for changed parts are dropped.
std::vector<TypeAndId> typesAndIds(const RecordedCall& call) {
    std::vector<TypeAndId> out;
    for (const RecordedChange& change : call.changes) {
        out.emplace_back(change.type, change.id);
    }
    return out;
}

// One matching line is enough, and the text may be any part of it.
bool logged(const std::vector<std::string>& lines, const std::string& text) {
    for (const std::string& line : lines) {
        if (line.find(text) != std::string::npos) {
            return true;
        }
    }
    return false;
}

class JobTest : public JobFixture {};

// A new list replaces the old one by difference: going from 0, 1, 2 to 1, 3 deletes 0 and 2, adds
// 3 and reports nothing for page 1, which stays.
TEST_F(JobTest, PageListIsMergedIntoThePagesInIdOrder) {
    setPages({0, 1, 2});
    RecordingJobSubscriber s;
    subscribeWithPages(s);

    LogCapture capture;
    setPages({1, 3});
    ASSERT_TRUE(flush());

    ASSERT_EQ(s.kinds(), (std::vector<std::string>{"pages", "job"}));
    EXPECT_EQ(typesAndIds(s.calls()[0]), (std::vector<TypeAndId>{{kDeleted, 0}, {kDeleted, 2}, {kAdded, 3}}));
    ASSERT_EQ(s.calls()[1].changes.size(), 1u);
    EXPECT_EQ(s.calls()[1].changes[0].type, kJobChanged);
    EXPECT_FALSE(logged(capture.texts(), "PageCollectionNumberPages"));
    EXPECT_EQ(job->findPage(0), nullptr);
    EXPECT_NE(job->findPage(1), nullptr);
    EXPECT_NE(job->findPage(3), nullptr);
    EXPECT_EQ(job->getNumPagesHeld(), 2u);
}

// Repeats collapse and order does not matter, so 3, 1, 3, 0 leaves pages 0, 1 and 3. The id
// 4294967295 is the largest a uint32_t holds, where stepping to the next id would wrap to 0. All
// rows use the same job, so the empty list also has to remove the page left by the row before it.
TEST_F(JobTest, PageListInAnyOrderWithRepeatsOrHugeIdsIsSafe) {
    const struct {
        std::vector<uint32_t> list;
        std::vector<uint32_t> held;
    } cases[] = {
        {{1, 1}, {1}},
        {{3, 1, 3, 0}, {0, 1, 3}},
        {{4294967295u}, {4294967295u}},
        {{}, {}},
    };
    for (const auto& c : cases) {
        LogCapture capture;
        setPages(c.list);
        std::vector<uint32_t> held;
        // Looks up only the expected ids; the check of getNumPagesHeld() below catches a page that
        // should not be there.
        for (uint32_t id : c.held) {
            if (job->findPage(id) != nullptr) {
                held.push_back(id);
            }
        }
        EXPECT_EQ(held, c.held);
        EXPECT_EQ(job->getNumPagesHeld(), c.held.size());
        EXPECT_FALSE(logged(capture.texts(), "PageCollectionNumberPages"));
    }
}

// addPage() takes over the page even when it refuses it, so the caller must not use or delete it
// afterwards. The page already held under id 2 stays the same object.
TEST_F(JobTest, AddPageRefusesATakenIdAndDestroysTheRefusedPage) {
    setPages({2});
    Tolvane::Page* first = job->findPage(2);
    LogCapture capture;
    job->lock();
    job->addPage(job->createPage(2));  // ASan reports the page if it leaks
    job->unlock();
    EXPECT_EQ(job->findPage(2), first);
    EXPECT_TRUE(logged(capture.texts(), ", 2) already exists, ignore the addPage"));
}

// Changes made before one delivery are merged as the subscriber would want
// them; the worker is held so that everything piles up.
TEST_F(JobTest, ChangesPendingForOneDeliveryAreMerged) {
    // A repeated change replaces the earlier one and moves to the end: page 1, page 2, page 1
    // again arrives as 2, 1. An add followed by a delete keeps both entries, while a delete
    // followed by an add leaves only the add.
    const struct {
        const char* name;
        std::vector<uint32_t> pagesBefore;
        std::function<void(JobFixture&)> changes;
        std::vector<TypeAndId> expected;
    } cases[] = {
        {"changed twice",
         {2},
         [](JobFixture& f) {
             f.setPageStatus(2, 22);
             f.setPageStatus(2, 30);
         },
         {{kChanged, 2}}},
        {"added then deleted",
         {},
         [](JobFixture& f) {
             f.setPages({4});
             f.deletePage(4);
         },
         {{kAdded, 4}, {kDeleted, 4}}},
        {"deleted then added",
         {4},
         [](JobFixture& f) {
             f.deletePage(4);
             f.setPages({4});
         },
         {{kAdded, 4}}},
        {"changes of two pages keep their order",
         {1, 2},
         [](JobFixture& f) {
             f.setPageStatus(1, 22);
             f.setPageStatus(2, 22);
             f.setPageStatus(1, 30);
         },
         {{kChanged, 2}, {kChanged, 1}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        job = makeJob();
        // Set before anyone subscribes, so these pages do not appear in the recorded calls.
        setPages(c.pagesBefore);
        RecordingJobSubscriber s;
        subscribeWithPages(s);
        {
            // The gate has to go out of scope before flush(), which waits for the same worker that
            // the gate is holding.
            WorkerGate gate;
            ASSERT_TRUE(gate.close(owner.events));
            c.changes(*this);
        }
        ASSERT_TRUE(flush());
        ASSERT_EQ(s.kinds(), (std::vector<std::string>{"pages", "job"}));
        EXPECT_EQ(typesAndIds(s.calls()[0]), c.expected);
        // However many page changes were merged, a single job change goes with them.
        EXPECT_EQ(s.calls()[1].changes.size(), 1u);
        // The job must go before the subscriber it knows, which is local to this loop pass.
        job.reset();
    }
}

// The flags add up between deliveries: the status change and the new name arrive as one job change
// with both parts marked and accounting left unmarked.
TEST_F(JobTest, OneJobChangeCarriesEveryPartChangedSinceTheLastDelivery) {
    RecordingJobSubscriber s;
    subscribePlain(s);
    {
        WorkerGate gate;
        ASSERT_TRUE(gate.close(owner.events));
        setJobStatus(22);
        setJobName("second");
    }
    ASSERT_TRUE(flush());
    ASSERT_EQ(s.kinds(), (std::vector<std::string>{"job"}));
    ASSERT_EQ(s.calls()[0].changes.size(), 1u);
    const RecordedChange change = s.calls()[0].changes[0];
    EXPECT_EQ(change.type, kJobChanged);
    EXPECT_TRUE(change.settings);
    EXPECT_TRUE(change.status);
    EXPECT_FALSE(change.accounting);
    EXPECT_EQ(change.version, job->getVersion());
}

// Three progress values set behind the gate reach a subscriber as one, the last. Progress does not
// count as a job change, so the plain job subscriber hears nothing, and only the subscriber that
// asked for pages gets the page call, ahead of the general one.
TEST_F(JobTest, PageProgressKeepsTheNewestPerPageAndTravelsApart) {
    setPages({0});
    RecordingJobSubscriber pages;
    RecordingJobSubscriber plain;
    subscribeProgress(pages, true);
    subscribeProgress(plain, false);
    RecordingJobSubscriber jobChanges;
    subscribePlain(jobChanges);
    {
        WorkerGate gate;
        ASSERT_TRUE(gate.close(owner.events));
        setPageProgress(0, 10.0);
        setPageProgress(0, 20.0);
        setPageProgress(0, 30.0);
    }
    ASSERT_TRUE(flush());
    ASSERT_EQ(pages.kinds(), (std::vector<std::string>{"pageProgress", "progress"}));
    ASSERT_EQ(pages.calls()[0].changes.size(), 1u);
    EXPECT_EQ(pages.calls()[0].changes[0].type, 30);  // the progress value
    EXPECT_EQ(pages.calls()[0].changes[0].id, 0u);
    EXPECT_EQ(plain.kinds(), (std::vector<std::string>{"progress"}));
    EXPECT_TRUE(jobChanges.calls().empty());
    // The owner is told of each update at once, without merging, hence 3 against a single
    // delivery.
    EXPECT_EQ(owner.progressUpdated.load(), 3);
}

// The job's lock is counted: after two lock() calls the first unlock() posts nothing, and neither
// does unlocking the status record inside it.
TEST_F(JobTest, OnlyTheOutermostUnlockPosts) {
    RecordingJobSubscriber s;
    subscribePlain(s);
    job->lock();
    job->lock();
    job->status()->lock();
    job->status()->setJobStatus(OptionalEnum<IJobTypes::JobStatus>(true, 22));
    job->status()->unlock();
    job->unlock();
    // Waits for the worker, so the empty check means that nothing was posted rather than that it
    // has not run yet.
    ASSERT_TRUE(flush());
    EXPECT_TRUE(s.calls().empty());
    job->unlock();
    ASSERT_TRUE(flush());
    EXPECT_EQ(s.kinds(), (std::vector<std::string>{"job"}));
}

// The priority lies outside the settings, status and accounting records, so the change arrives
// with none of the three flags set.
TEST_F(JobTest, PriorityChangeAloneIsAJobChangeWithoutRecords) {
    RecordingJobSubscriber s;
    subscribePlain(s);
    for (int round = 0; round < 2; ++round) {
        job->lock();
        job->setJobPriority(7);
        job->unlock();
        ASSERT_TRUE(flush());
    }
    ASSERT_EQ(s.kinds(), (std::vector<std::string>{"job"}));  // the same priority again: nothing
    const RecordedChange change = s.calls()[0].changes.at(0);
    EXPECT_EQ(change.type, kJobChanged);
    EXPECT_FALSE(change.settings || change.status || change.accounting);
    EXPECT_TRUE(owner.jobsChanged.load());
    EXPECT_EQ(job->getPriority(), 7);
}

// A missing lock does not stop the setter, so the log is the only sign of the mistake.
TEST_F(JobTest, SettersOutsideTheLockLogAndStillStore) {
    LogCapture capture;
    job->setNumPages(4);
    EXPECT_EQ(job->getNumPages(), 4u);
    EXPECT_TRUE(logged(capture.texts(), "Job::setNumPages(): object not locked"));
}

TEST_F(JobTest, ManagersDeliverPagesThenJobAndCountTheirDeliveries) {
    setPages({0, 1});
    RecordingJobSubscriber withPages;
    RecordingJobSubscriber withoutPages;
    subscribeWithPages(withPages);
    subscribePlain(withoutPages);
    {
        WorkerGate gate;
        ASSERT_TRUE(gate.close(owner.events));
        // One lock spans the page count and both page statuses, so all of it goes out from a
        // single unlock.
        job->lock();
        job->setNumPages(2);
        for (uint32_t id : {0u, 1u}) {
            Tolvane::Page* page = job->findPage(id);
            page->lock();
            page->status()->lock();
            page->status()->setStatus(OptionalEnum<IJobTypes::JobStatus>(true, 22));
            page->status()->unlock();
            page->unlock();
        }
        job->unlock();
    }
    ASSERT_TRUE(flush());
    ASSERT_EQ(withPages.kinds(), (std::vector<std::string>{"pages", "job"}));
    EXPECT_EQ(withPages.calls()[0].changes.size(), 2u);
    EXPECT_EQ(withPages.calls()[1].changes.size(), 1u);
    EXPECT_EQ(withPages.calls()[1].changes[0].id, 2u);  // the page count
    // Page changes are stamped like the job change delivered with them.
    EXPECT_EQ(withPages.calls()[0].changes[0].version, withPages.calls()[1].changes[0].version);
    EXPECT_EQ(withoutPages.kinds(), (std::vector<std::string>{"job"}));
    EXPECT_EQ(withPages.calls()[0].delivery, 0u);

    setJobStatus(22);
    ASSERT_TRUE(flush());
    ASSERT_EQ(withPages.calls().size(), 3u);
    // The third call carries number 1, so the pages call and the job call of the first round used
    // up one number between them.
    EXPECT_EQ(withPages.calls()[2].delivery, 1u);
    EXPECT_EQ(withoutPages.calls().back().delivery, 1u);
}

// A manager exists per pair of interval and pages flag: a and b share one, and c adds two more.
// unsubscribe() names no interval and takes c out of both at once; a manager disappears with its
// last subscriber.
TEST_F(JobTest, SubscriptionsShareAManagerPerIntervalAndPagesFlag) {
    RecordingJobSubscriber a;
    RecordingJobSubscriber b;
    RecordingJobSubscriber c;
    subscribePlain(a, 1000);
    subscribePlain(b, 1000);
    EXPECT_EQ(job->getNumSubscriberMgrs(), 1u);
    subscribePlain(c, 2000);
    subscribeWithPages(c, 1000);
    EXPECT_EQ(job->getNumSubscriberMgrs(), 3u);
    job->unsubscribe(static_cast<Tolvane::IJob::IJobSubscriber*>(&c), false);
    EXPECT_EQ(job->getNumSubscriberMgrs(), 1u);
    job->unsubscribe(static_cast<Tolvane::IJob::IJobSubscriber*>(&a), true);
    EXPECT_EQ(job->getNumSubscriberMgrs(), 1u);
    job->unsubscribe(static_cast<Tolvane::IJob::IJobSubscriber*>(&b), false);
    EXPECT_EQ(job->getNumSubscriberMgrs(), 0u);
}

// The changes come 300 ms into an interval of 1000 ms, so they wait for the remaining 700 and then
// arrive as one job change.
TEST_F(JobTest, ChangesWaitForTheIntervalAndGoOutTogether) {
    RecordingJobSubscriber s;
    subscribePlain(s, 1000);
    clock->advance(300);
    setJobStatus(22);
    setJobName("x");
    ASSERT_TRUE(flush());
    EXPECT_TRUE(s.calls().empty());
    clock->advance(700);
    // Polls instead of flushing, because the delivery is queued only once the alarm has noticed
    // the new time.
    ASSERT_TRUE(eventually([&] { return s.calls().size() == 1; }));
    EXPECT_TRUE(s.calls()[0].changes.at(0).settings);
    EXPECT_TRUE(s.calls()[0].changes.at(0).status);
}

// With no snapshot out and nothing acquired, toDelete() succeeds at once and reports pages 0 and
// 5, then the job. After that the job still accepts changes but posts none of them.
TEST_F(JobTest, ToDeleteReportsEveryPageAndTheJobOnceThenGoesQuiet) {
    setPages({0, 5});
    RecordingJobSubscriber s;
    subscribeWithPages(s);
    EXPECT_TRUE(job->toDelete());
    ASSERT_TRUE(flush());
    ASSERT_EQ(s.kinds(), (std::vector<std::string>{"pages", "job"}));
    EXPECT_EQ(typesAndIds(s.calls()[0]), (std::vector<TypeAndId>{{kDeleted, 0}, {kDeleted, 5}}));
    ASSERT_EQ(s.calls()[1].changes.size(), 1u);
    EXPECT_EQ(s.calls()[1].changes[0].type, kJobDeleted);
    EXPECT_TRUE(job->isDeletePending());

    s.clear();
    setJobStatus(30);
    setPages({1});
    EXPECT_TRUE(job->toDelete());  // nothing left to delete, nothing posted
    ASSERT_TRUE(flush());
    EXPECT_TRUE(s.calls().empty());
}

// A release without a matching acquire returns false and leaves the count at 0 instead of letting
// it go negative, so the next acquire still holds the job.
TEST_F(JobTest, AcquireAndReleaseCountAndReportTooManyReleases) {
    LogCapture capture;
    EXPECT_FALSE(job->release());
    EXPECT_TRUE(
        logged(capture.texts(), "Job::release(" + job->getUuid().toString() + "). Too many job releases!!!"));
    EXPECT_EQ(job->getAcquireCount(), 0);

    job->adquire();
    EXPECT_FALSE(job->toDelete());  // still acquired
    EXPECT_TRUE(job->release());    // last release of a delete-pending job
    EXPECT_TRUE(job->isRemovable());
}

// Two kinds of leftover work are tried: an armed timer whose job is destroyed, and a delivery
// already queued when its manager loses the last subscriber. Neither may call the subscriber.
TEST_F(JobTest, DestroyingAJobOrDroppingAManagerWithWorkQueuedReachesNothing) {
    RecordingJobSubscriber s;
    subscribePlain(s, 1000);
    clock->advance(100);
    setJobStatus(22);  // arms the timer
    ASSERT_TRUE(flush());
    job.reset();
    clock->advance(2000);
    // Gives an alarm that outlived the job time to post, so that the flush after it would run that
    // delivery and expose it.
    settle();
    ASSERT_TRUE(flush());
    EXPECT_TRUE(s.calls().empty());

    job = makeJob();
    subscribePlain(s);
    {
        WorkerGate gate;
        ASSERT_TRUE(gate.close(owner.events));
        setJobStatus(22);  // a delivery waits behind the gate
        // Has to return while the worker is held, so dropping the manager cannot depend on the
        // worker getting to it.
        job->unsubscribe(static_cast<Tolvane::IJob::IJobSubscriber*>(&s), true);
        EXPECT_EQ(job->getNumSubscriberMgrs(), 0u);
    }
    ASSERT_TRUE(flush());
    EXPECT_TRUE(s.calls().empty());
}

}  // namespace
