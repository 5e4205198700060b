/*
 * Tests what a job's snapshots copy, how two of them compare and who destroys them. A test takes a
 * snapshot, changes the live job through the fixture or the two copies setters, then compares the
 * snapshot with a second one or with the job itself. The job counts the snapshots it has handed
 * out, so each one goes back to the job it came from or is destroyed along with it. Refusals show
 * up only as log lines, which LogCapture collects.
 */
#include "printer/jobs/JobSnapshot.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "printer/jobs/PageSnapshot.h"
#include "printer/jobs/records/IJob2DPrintSettings.h"
#include "printer/jobs/records/IPage2DPrintSettings.h"
#include "support/JobFixture.h"
#include "support/LogCapture.h"

namespace {

using Tolvane::IJob2DSnapshot;
using Tolvane::IJobSnapshot;
using Tolvane::JobSnapshot;

// Matches any part of a line, so callers can pass just the fixed piece of a message.
bool logged(const std::vector<std::string>& lines, const std::string& text) {
    for (const std::string& line : lines) {
        if (line.find(text) != std::string::npos) {
            return true;
        }
    }
    return false;
}

class JobSnapshotTest : public JobFixture {
public:
    // The job returns the general interface; the cast reaches the 2D one that has page snapshots
    // and yields null for a snapshot of another kind.
    IJob2DSnapshot* take() { return dynamic_cast<IJob2DSnapshot*>(job->getJobSnapshot()); }
    void give(IJobSnapshot* snapshot) { job->deleteJobSnapshot(snapshot); }

    // Locks nest from the job to its settings and are undone in reverse. The cast is needed
    // because copies belong to the 2D print settings, not to the general ones.
    void setCopies(uint64_t copies) {
        job->lock();
        auto* settings = dynamic_cast<Tolvane::IJob2DPrintSettings*>(job->settings());
        settings->lock();
        settings->setCopies(copies);
        settings->unlock();
        job->unlock();
    }
    // The job must already hold the page: findPage() gives null for an unknown id, and the result
    // is used directly.
    void setPageCopies(uint32_t id, uint64_t copies) {
        job->lock();
        Tolvane::Page* page = job->findPage(id);
        page->lock();
        auto* settings = dynamic_cast<Tolvane::IPage2DPrintSettings*>(page->settings());
        settings->lock();
        settings->setCopies(copies);
        settings->unlock();
        page->unlock();
        job->unlock();
    }
};

// The print copies and a page's status may change without making two job snapshots unequal,
// whereas name, job status and page count count as differences. isDifferent() has to be the exact
// opposite in every row.
TEST_F(JobSnapshotTest, SnapshotsCompareTheGeneralFieldsOnly) {
    const struct {
        const char* name;
        std::function<void(JobSnapshotTest&)> change;
        bool equal;
    } cases[] = {
        {"no change", [](JobSnapshotTest&) {}, true},
        {"print-only copies", [](JobSnapshotTest& t) { t.setCopies(3); }, true},
        {"page changed", [](JobSnapshotTest& t) { t.setPageStatus(0, 22); }, true},
        {"name", [](JobSnapshotTest& t) { t.setJobName("renamed"); }, false},
        {"status", [](JobSnapshotTest& t) { t.setJobStatus(22); }, false},
        {"page count",
         [](JobSnapshotTest& t) {
             t.job->lock();
             // The page count is a field of its own: it becomes 9 while the job still holds one
             // page.
             t.job->setNumPages(9);
             t.job->unlock();
         },
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new job for each row keeps one row's change from leaking into the next. Both earlier
        // snapshots have gone back by then.
        job = makeJob();
        setPages({0});
        IJob2DSnapshot* before = take();
        c.change(*this);
        IJob2DSnapshot* after = take();
        EXPECT_EQ(before->isEqual(after), c.equal);
        EXPECT_EQ(before->isDifferent(after), !c.equal);
        give(before);
        give(after);
    }
}

TEST_F(JobSnapshotTest, ASnapshotFreezesTheJobWithItsPagesInIdOrder) {
    setPages({3, 0});
    job->lock();
    job->setNumPages(7);
    job->unlock();
    IJob2DSnapshot* snapshot = take();
    // Read before the later changes raise the job's version, so the snapshot must match this
    // number and stay below the live one.
    const uint64_t version = job->getVersion();
    setJobName("later");
    // Adds page 1 to the live job only; the snapshot must still list 0 and 3.
    setPages({0, 1, 3});

    ASSERT_EQ(snapshot->getPageSnapshots().size(), 2u);
    EXPECT_EQ(snapshot->getPageSnapshots()[0]->getPageId(), 0u);
    EXPECT_EQ(snapshot->getPageSnapshots()[1]->getPageId(), 3u);
    EXPECT_EQ(snapshot->getPageSnapshots()[1]->getJobSnapshot(), snapshot);
    EXPECT_EQ(snapshot->getNumPages(), 7u);
    EXPECT_EQ(snapshot->getVersion(), version);
    EXPECT_LT(snapshot->getVersion(), job->getVersion());
    EXPECT_EQ(snapshot->getSettings()->getName(), "");
    EXPECT_EQ(snapshot->getJob(), static_cast<Tolvane::IJob*>(job.get()));
    EXPECT_EQ(snapshot->getUuid().toString(), job->getUuid().toString());
    give(snapshot);
}

// With one change between snapshots, page 0 stays equal after its copies go to 4 and differs once
// its progress reaches 50.
TEST_F(JobSnapshotTest, PageSnapshotsCompareGeneralFieldsStatusProgressAndId) {
    setPages({0, 1});
    IJob2DSnapshot* first = take();
    setPageCopies(0, 4);  // print-only
    IJob2DSnapshot* second = take();
    setPageProgress(0, 50.0);
    IJob2DSnapshot* third = take();
    const Tolvane::IPage2DSnapshot* page0 = first->getPageSnapshots()[0];
    EXPECT_TRUE(page0->isEqual(second->getPageSnapshots()[0]));
    EXPECT_TRUE(page0->isDifferent(third->getPageSnapshots()[0]));
    EXPECT_FALSE(page0->isEqual(first->getPageSnapshots()[1]));  // another id
    EXPECT_FALSE(page0->isEqual(nullptr));
    give(first);
    give(second);
    give(third);
}

TEST_F(JobSnapshotTest, ComparingWithNothingOrAnotherKindIsFalse) {
    IJob2DSnapshot* snapshot = take();
    EXPECT_FALSE(snapshot->isEqual(nullptr));
    EXPECT_TRUE(snapshot->isDifferent(nullptr));
    give(snapshot);
}

TEST_F(JobSnapshotTest, SnapshotsAreGivenBackExactlyOnceToTheirOwnJob) {
    std::unique_ptr<Tolvane::JobPrintImpl> other = makeJob("{00000000-0000-0000-0000-000000000002}");
    IJobSnapshot* mine = job->getJobSnapshot();
    IJobSnapshot* theirs = other->getJobSnapshot();

    LogCapture capture;
    job->deleteJobSnapshot(theirs);
    // The uuid in the message is that of the job that was asked, not of the snapshot's owner.
    EXPECT_TRUE(logged(capture.texts(), "Job::deleteJobSnapshot((" + job->getUuid().toString() +
                                            "): cannot remove job snapshot"));
    EXPECT_EQ(other->getNumActiveSnapshots(), 1u);

    job->deleteJobSnapshot(mine);
    EXPECT_EQ(job->getNumActiveSnapshots(), 0u);
    job->deleteJobSnapshot(mine);  // a second give-back is refused, not a double free
    EXPECT_TRUE(logged(capture.texts(), "cannot remove job snapshot"));
    other->deleteJobSnapshot(theirs);
    EXPECT_EQ(other->getNumActiveSnapshots(), 0u);
}

// Neither snapshot is given back, so the job's destructor has to destroy both and log how many it
// found.
TEST_F(JobSnapshotTest, AJobDestroyedWithActiveSnapshotsDestroysThem) {
    setPages({0, 1});
    take();
    take();
    LogCapture capture;
    job.reset();  // ASan reports the snapshots if they leak
    EXPECT_TRUE(logged(capture.texts(), "number of snapshots active: 2"));
}

// The outstanding snapshot makes toDelete() return false but leaves the job marked for deletion.
// Giving it back raises the owner's revisit count to 1, which is how the queue learns that the job
// can now go.
TEST_F(JobSnapshotTest, ADeletePendingJobAsksItsQueueToLookAgainWhenASnapshotGoesBack) {
    IJobSnapshot* snapshot = job->getJobSnapshot();
    EXPECT_FALSE(job->toDelete());
    EXPECT_FALSE(job->isRemovable());
    give(snapshot);
    EXPECT_EQ(owner.revisits.load(), 1);
    EXPECT_TRUE(job->isRemovable());
}

TEST_F(JobSnapshotTest, PagesAreNamedAfterTheirJobAndId) {
    setPages({3});
    EXPECT_EQ(job->findPage(3)->getName(), job->getUuid().toString() + ", 3");
}

}  // namespace
