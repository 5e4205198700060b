// A print job on a fake queue, with subscribers that record what they are
// told, for tests of jobs, pages and their notifications. The job event queue
// runs on a fake clock, so timed deliveries happen only when a test moves it.
#ifndef ZVTL_TESTS_SUPPORT_JOBFIXTURE_H
#define ZVTL_TESTS_SUPPORT_JOBFIXTURE_H

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "printer/core/BaseVersioning.h"
#include "printer/jobs/IJob2D.h"
#include "printer/jobs/JobPrintImpl.h"
#include "printer/jobs/Page.h"
#include "printer/jobs/records/IJobProgress.h"
#include "printer/jobs/records/IJobStatus.h"
#include "printer/jobs/records/IPage2DProgress.h"
#include "printer/jobs/records/IPage2DStatus.h"
#include "support/EventQueueSync.h"
#include "support/FakeEventClock.h"
#include "support/FakeJobOperations.h"
#include "support/FakeJobOwner.h"

// Reduces the job model's notifications to plain values and drives one print job whose
// surroundings are fakes. RecordingJobSubscriber turns each callback into a RecordedCall and
// stores it under a mutex, because callbacks arrive on a worker thread. JobFixture's helpers
// subscribe that recorder and change the job under its locks. A test typically subscribes, makes a
// change, calls flush() and then reads calls() or kinds().
struct RecordedChange {
    int type;
    uint64_t id;  // page id, or the page count of a job change
    bool settings;
    bool status;
    bool accounting;
    uint64_t version;
};

// One callback. The kind decides which fields count: "progress" leaves changes empty, and the
// other kinds leave progress at 0.0.
struct RecordedCall {
    std::string kind;  // "pages", "job", "progress", "pageProgress"
    uint64_t delivery;
    std::vector<RecordedChange> changes;
    double progress;  // "progress": the job's progress
};

// Subscribes to everything: job and page changes, job and page progress.
class RecordingJobSubscriber : public Tolvane::IJob2D::IJob2DJobPagesSubscriber,
                               public Tolvane::IJob2D::IJob2DJobPagesProgressSubscriber {
public:
    using JobChange = Tolvane::IJob::IJobSubscriber::IJobChange;
    using PageChange = Tolvane::IJob2D::IJob2DJobPagesSubscriber::IJob2DPagesChange;
    using ProgressChange = Tolvane::IJob2D::IJob2DJobPagesProgressSubscriber::IJob2DPagesProgressChange;

    void onJobChange(uint64_t delivery, const Tolvane::TLUuid&,
                     const std::list<JobChange*>& changes) override {
        RecordedCall call{"job", delivery, {}, 0.0};
        for (const JobChange* c : changes) {
            // A change that is not a 2D job change gives null here and is recorded with a page
            // count of 0, so 0 does not by itself prove that the job has no pages.
            const auto* c2 = dynamic_cast<const Tolvane::IJob2D::IJob2DSubscriber::IJob2DChange*>(c);
            // The three flags say only whether the change carried settings, status or accounting.
            // Their contents are not kept, and neither is a pointer to the change.
            call.changes.push_back(RecordedChange{c->getType().value, c2 != nullptr ? c2->getNumPages() : 0,
                                                  c->getSettings() != nullptr, c->getStatus() != nullptr,
                                                  c->getAccounting() != nullptr, c->getVersion()});
        }
        record(call);
    }
    void onPagesChange(uint64_t delivery, const Tolvane::TLUuid&,
                       const std::list<PageChange*>& changes) override {
        RecordedCall call{"pages", delivery, {}, 0.0};
        for (const PageChange* c : changes) {
            call.changes.push_back(RecordedChange{c->getType().value, c->getPageId(),
                                                  c->getSettings() != nullptr, c->getStatus() != nullptr,
                                                  c->getAccounting() != nullptr, c->getVersion()});
        }
        record(call);
    }
    void onProgressChange(uint64_t delivery, const Tolvane::TLUuid&,
                          Tolvane::IJobProgress* progress) override {
        record(RecordedCall{"progress", delivery, {}, progress->getProgress()});
    }
    void onPageProgressChange(uint64_t delivery, const Tolvane::TLUuid&,
                              const std::list<ProgressChange*>& changes) override {
        RecordedCall call{"pageProgress", delivery, {}, 0.0};
        for (const ProgressChange* c : changes) {
            // For page progress the type field holds the progress value cut to a whole number:
            // 42.7 is recorded as 42, and 0.5 as 0. The three flags do not apply and stay false.
            call.changes.push_back(RecordedChange{static_cast<int>(c->getProgress()->getProgress()),
                                                  c->getPageId(), false, false, false, c->getVersion()});
        }
        record(call);
    }

    std::vector<RecordedCall> calls() const {
        std::lock_guard<std::mutex> guard(mutex_);
        return calls_;
    }
    // The sequence of callbacks by kind alone, for tests that check order and not content. It
    // works on the copy from calls(), so it needs no lock of its own.
    std::vector<std::string> kinds() const {
        std::vector<std::string> out;
        for (const RecordedCall& call : calls()) {
            out.push_back(call.kind);
        }
        return out;
    }
    void clear() {
        std::lock_guard<std::mutex> guard(mutex_);
        calls_.clear();
    }

    // Runs on the worker after each recorded call; set before subscribing.
    std::function<void()> onCall;

private:
    void record(const RecordedCall& call) {
        {
            // The lock ends with this block, before onCall runs. The hook may therefore use
            // calls(), kinds() or clear(), which would deadlock if the mutex were still held.
            std::lock_guard<std::mutex> guard(mutex_);
            calls_.push_back(call);
        }
        if (onCall) {
            onCall();
        }
    }

    mutable std::mutex mutex_;
    std::vector<RecordedCall> calls_;
};

inline Distance ms(int32_t n) {
    return Distance(n, 9600u);
}

class JobFixture : public ::testing::Test {
public:
    static constexpr const char* kUuid = "{6F9619FF-8B86-D011-B42D-00C04FC964FF}";

    static Tolvane::JobIdentity identity(const char* uuid = kUuid) {
        Tolvane::JobIdentity id;
        id.type = OptionalEnum<Tolvane::IJobTypes::Type>(true, Tolvane::IJobTypes::TypePrint);
        id.uuid = Tolvane::TLUuid(uuid);
        return id;
    }
    // The job receives raw pointers to the fixture's owner, base and operations, so a job made
    // here must be destroyed before the fixture is.
    std::unique_ptr<Tolvane::JobPrintImpl> makeJob(const char* uuid = kUuid) {
        return std::unique_ptr<Tolvane::JobPrintImpl>(
            new Tolvane::JobPrintImpl(&owner, identity(uuid), &base, &operations, "printer-1"));
    }

    // The leading :: picks the free function. Without it the name would resolve to this member,
    // which takes no argument.
    bool flush() { return ::flush(owner.events); }

    // Subscribes and waits until the subscription has taken effect.
    void subscribeWithPages(RecordingJobSubscriber& s, int32_t interval = 0) {
        // Subscribing returns a job snapshot that the helper has no use for, so it goes straight
        // back to the job for deletion. The cast selects the pages interface, because the recorder
        // also implements the progress one.
        job->deleteJobSnapshot(job->subscribeWithPages(
            static_cast<Tolvane::IJob2D::IJob2DJobPagesSubscriber*>(&s), ms(interval)));
        // A failed ASSERT leaves only this helper; the test body carries on unless it checks for
        // fatal failures itself.
        ASSERT_TRUE(flush());
    }
    void subscribePlain(RecordingJobSubscriber& s, int32_t interval = 0) {
        // Passes the recorder as a plain job subscriber to subscribe(), in contrast to
        // subscribeWithPages() above.
        job->deleteJobSnapshot(job->subscribe(static_cast<Tolvane::IJob::IJobSubscriber*>(&s), ms(interval)));
        ASSERT_TRUE(flush());
    }
    void subscribeProgress(RecordingJobSubscriber& s, bool withPages, int32_t interval = 0) {
        // The recorder inherits two subscriber interfaces, so this cast settles that progress is
        // meant. Without pages, a second cast below narrows it to the plain job progress
        // interface.
        auto* sub = static_cast<Tolvane::IJob2D::IJob2DJobPagesProgressSubscriber*>(&s);
        if (withPages) {
            job->deleteJobSnapshot(job->subscribeWithPages(sub, ms(interval)));
        } else {
            job->deleteJobSnapshot(
                job->subscribe(static_cast<Tolvane::IJob::IJobProgressSubscriber*>(sub), ms(interval)));
        }
        ASSERT_TRUE(flush());
    }

    // One back-end update each: lock, change, unlock.
    void setPages(const std::vector<uint32_t>& ids) {
        job->lock();
        job->pageCollectionUpdated(ids);
        job->unlock();
    }
    void setJobStatus(int32_t status) {
        job->lock();
        // The status record has a lock of its own, taken inside the job's and released before it.
        // The other setters nest in the same order: job, then page where there is one, then
        // record.
        job->status()->lock();
        job->status()->setJobStatus(OptionalEnum<Tolvane::IJobTypes::JobStatus>(true, status));
        job->status()->unlock();
        job->unlock();
    }
    void setJobName(const std::string& name) {
        job->lock();
        job->settings()->lock();
        job->settings()->setName(name);
        job->settings()->unlock();
        job->unlock();
    }
    void setPageStatus(uint32_t id, int32_t status) {
        job->lock();
        // The result is used at once, so id must belong to a page the job already has.
        Tolvane::Page* page = job->findPage(id);
        page->lock();
        page->status()->lock();
        page->status()->setStatus(OptionalEnum<Tolvane::IJobTypes::JobStatus>(true, status));
        page->status()->unlock();
        page->unlock();
        job->unlock();
    }
    void setPageProgress(uint32_t id, double progress) {
        job->lock();
        Tolvane::Page* page = job->findPage(id);
        page->lock();
        page->progress()->lock();
        page->progress()->setProgress(progress);
        page->progress()->unlock();
        page->unlock();
        job->unlock();
    }
    void deletePage(uint32_t id) {
        job->lock();
        job->pageDeleted(id);
        job->unlock();
    }

    // The order of these members matters. The owner takes the clock, and makeJob() passes the
    // addresses of owner, base and operations, so job comes last; members are destroyed in
    // reverse, which makes the job go first.
    std::shared_ptr<FakeEventClock> clock = std::make_shared<FakeEventClock>();
    FakeJobOwner owner{clock};
    BaseVersioning base;
    FakeJobOperations operations;
    std::unique_ptr<Tolvane::JobPrintImpl> job = makeJob();
};

#endif
