// A job queue whose jobs are print jobs made on demand, subscribers that
// record what they are told, and a fixture that runs the job model's event
// queues on a fake clock, for tests of queues and their notifications.
#ifndef ZVTL_TESTS_SUPPORT_JOBQUEUEFIXTURE_H
#define ZVTL_TESTS_SUPPORT_JOBQUEUEFIXTURE_H

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "printer/core/BaseVersioning.h"
#include "printer/jobs/JobModelEventQueues.h"
#include "printer/jobs/JobPrintImpl.h"
#include "printer/jobs/JobQueue.h"
#include "printer/jobs/records/IJob2DPrintProgress.h"
#include "printer/jobs/records/IJobStatus.h"
#include "support/EventQueueSync.h"
#include "support/FakeEventClock.h"
#include "support/FakeJobOperations.h"

// The UUID of test job n.
inline Tolvane::TLUuid jobUuid(int n) {
    char text[64];
    // The number fills the first group as eight upper-case hex digits, so job 26 becomes
    // {0000001A-0000-0000-0000-000000000000}. Different numbers give different UUIDs, and the 38
    // characters fit the buffer.
    std::snprintf(text, sizeof text, "{%08X-0000-0000-0000-000000000000}", static_cast<unsigned>(n));
    return Tolvane::TLUuid(text);
}

// Keeps the order of the numbers, and repeats a UUID when a number is repeated.
inline std::list<Tolvane::TLUuid> jobUuids(const std::vector<int>& numbers) {
    std::list<Tolvane::TLUuid> out;
    for (int n : numbers) {
        out.push_back(jobUuid(n));
    }
    return out;
}

// Makes print jobs (or jobs of the type a test chose for a UUID).
class TestJobQueue : public Tolvane::JobQueue {
public:
    TestJobQueue(BaseVersioning* base, const std::string& name = "Q")
        : JobQueue(name, false, base, "",
                   OptionalEnum<Tolvane::IJobQueueTypes::QueueType>(
                       true, Tolvane::IJobQueueTypes::QueueTypePrint)) {}

    Tolvane::Job* createJob(const Tolvane::TLUuid& uuid) override {
        // Counts every request, including one that is then refused with null.
        ++created;
        // Both refused and the keys of types are compared with the toString() form, so a test
        // should fill them from jobUuid(n).toString().
        if (uuid.toString() == refused) {
            return nullptr;
        }
        Tolvane::JobIdentity identity;
        auto type = types.find(uuid.toString());
        // The map changes only the type in the identity. The object made below is a JobPrintImpl
        // whichever type was chosen.
        identity.type = OptionalEnum<Tolvane::IJobTypes::Type>(
            true, type != types.end() ? type->second : Tolvane::IJobTypes::TypePrint);
        identity.uuid = uuid;
        return new Tolvane::JobPrintImpl(this, identity, base(), &operations, "printer-1");
    }
    std::string getJobQueueUrl() override { return "queue-url"; }

    // The queue commands from here on change nothing and report false. Tests alter the queue
    // through back-end events such as jobQueueOrderUpdated() instead.
    bool pause() override { return false; }
    bool resume() override { return false; }
    bool addJobToBack(const Tolvane::Uuid&) override { return false; }
    bool addJobToFront(const Tolvane::Uuid&) override { return false; }
    bool moveJobToBack(const Tolvane::Uuid&) override { return false; }
    bool moveJobToFront(const Tolvane::Uuid&) override { return false; }
    bool moveJobToAfter(const Tolvane::Uuid&, const Tolvane::Uuid&, bool) override { return false; }
    bool moveJobToBefore(const Tolvane::Uuid&, const Tolvane::Uuid&, bool) override { return false; }
    bool setJobPriority(const Tolvane::Uuid&, int32_t) override { return false; }
    bool removeJob(const Tolvane::Uuid&) override { return false; }

    // Atomic, so a test can read the count while another thread makes jobs.
    std::atomic<int> created{0};
    std::map<std::string, Tolvane::IJobTypes::Type> types;  // set before the job is made
    std::string refused;                                    // no job is made for it
    FakeJobOperations operations;
};

// One queue change as plain values. Equality covers all four fields, so a test can compare whole
// vectors of expected records.
struct QueueRecord {
    int type;
    Tolvane::TLUuid job;
    Tolvane::TLUuid refJob;
    int status;
    bool operator==(const QueueRecord& o) const {
        return type == o.type && job == o.job && refJob == o.refJob && status == o.status;
    }
};

// Lets GoogleTest print readable records when a comparison fails.
inline std::ostream& operator<<(std::ostream& out, const QueueRecord& r) {
    return out << "{" << r.type << ", " << r.job.toString() << ", " << r.refJob.toString() << ", " << r.status
               << "}";
}

// One callback of either kind. Status calls fill records and leave the progress fields at their
// defaults; progress calls do the reverse.
struct QueueCall {
    uint64_t delivery;
    std::vector<QueueRecord> records;
    // Progress calls: the job progress values, and whether a queue copy came.
    std::vector<double> progress;
    bool queueProgress = false;
};

class RecordingQueueSubscriber : public Tolvane::JobQueue::IJobQueueStatusSubscriber,
                                 public Tolvane::JobQueue::IJobQueueProgressSubscriber {
public:
    using Change = IJobQueueStatusSubscriber::IJobQueueChange;
    using ProgressChange = IJobQueueProgressSubscriber::IJobQueueProgressChange;

    void onQueueChange(uint64_t delivery, const OptionalEnum<Tolvane::IJobQueueTypes::QueueType>&,
                       const std::list<Change*>& changes) override {
        QueueCall call{delivery, {}, {}, false};
        for (const Change* c : changes) {
            call.records.push_back(
                QueueRecord{c->getType().value, c->getJob(), c->getRefJob(), c->getStatus().value});
        }
        record(call);
    }
    void onProgressChange(uint64_t delivery, const OptionalEnum<Tolvane::IJobQueueTypes::QueueType>&,
                          Tolvane::IJobQueueProgress* progress,
                          const std::list<ProgressChange*>& changes) override {
        // Only the presence of the queue's progress object is noted, not its values.
        QueueCall call{delivery, {}, {}, progress != nullptr};
        for (const ProgressChange* c : changes) {
            // One value per change, in the order delivered. The job it belongs to is not recorded,
            // so a test with several jobs has to go by position.
            call.progress.push_back(c->getProgress()->getProgress());
        }
        record(call);
    }

    std::vector<QueueCall> calls() const {
        std::lock_guard<std::mutex> guard(mutex_);
        return calls_;
    }
    size_t count() const { return calls().size(); }

    // These two name one of the recorder's two interfaces, so a test can pass the one it means
    // without a cast.
    Tolvane::JobQueue::IJobQueueStatusSubscriber* status() { return this; }
    Tolvane::JobQueue::IJobQueueProgressSubscriber* progressSub() { return this; }

    // Runs on the worker after each recorded call; set before subscribing.
    std::function<void()> onCall;

private:
    void record(const QueueCall& call) {
        {
            // Released before onCall runs, so the hook may call calls() or count() without
            // deadlocking.
            std::lock_guard<std::mutex> guard(mutex_);
            calls_.push_back(call);
        }
        if (onCall) {
            onCall();
        }
    }

    mutable std::mutex mutex_;
    std::vector<QueueCall> calls_;
};

// Does the same as ms() in JobFixture.h; the different name lets one test include both headers.
inline Distance queueMs(int32_t n) {
    return Distance(n, 9600u);
}

class JobQueueFixture : public ::testing::Test {
public:
    // The clock first: the queue may be the one that makes the event queues.
    JobQueueFixture() {
        Tolvane::JobModelEventQueues::setClock(clock);
        queue.reset(new TestJobQueue(&base));
    }
    ~JobQueueFixture() override {
        // Members are destroyed only after this body has run, so without the explicit reset the
        // queue would still exist when the clock is taken away.
        queue.reset();
        Tolvane::JobModelEventQueues::setClock(nullptr);
    }

    // The queue exposes two event queues. flushQueueEvents() flushes only this one; a test that
    // waits for work on the job event queue has to flush jobEvents() as well.
    Tolvane::EventQueue& queueEvents() { return *queue->queueEventQueue(); }
    Tolvane::EventQueue& jobEvents() { return *queue->jobEventQueue(); }
    bool flushQueueEvents() { return ::flush(queueEvents()); }

    // One back-end update each: lock, event, unlock.
    void setOrder(const std::vector<int>& numbers) {
        queue->lock();
        queue->jobQueueOrderUpdated(jobUuids(numbers));
        queue->unlock();
    }
    void setQueueStatus(Tolvane::IJobQueueTypes::QueueStatus status) {
        queue->lock();
        queue->setStatus(OptionalEnum<Tolvane::IJobQueueTypes::QueueStatus>(true, status));
        queue->unlock();
    }
    // Inside the queue lock, as the back-end changes a job.
    void changeJob(int n, const std::function<void(Tolvane::Job&)>& change) {
        // Locks nest as queue, then job, then the record that the callback locks itself. The
        // callback runs with the first two held, so it should only make its change and return.
        queue->lock();
        Tolvane::Job* job = queue->findJob(jobUuid(n));
        ASSERT_NE(job, nullptr);
        job->lock();
        change(*job);
        job->unlock();
        queue->unlock();
    }
    void setJobStatus(int n, int32_t status) {
        changeJob(n, [status](Tolvane::Job& job) {
            job.status()->lock();
            job.status()->setJobStatus(OptionalEnum<Tolvane::IJobTypes::JobStatus>(true, status));
            job.status()->unlock();
        });
    }
    void setPrintingTime(int n, uint64_t time) {
        changeJob(n, [time](Tolvane::Job& job) {
            // progress() gives the general type, while the printing time is set through the print
            // interface; the cast yields null for a job whose progress lacks it. The ASSERT below
            // then leaves only the lambda, so changeJob() still releases its locks.
            auto* progress = dynamic_cast<Tolvane::IJob2DPrintProgress*>(job.progress());
            ASSERT_NE(progress, nullptr);
            progress->lock();
            progress->setEstimatedPrintingTime(time);
            progress->unlock();
        });
    }
    void setJobProgress(int n, double value) {
        changeJob(n, [value](Tolvane::Job& job) {
            job.progress()->lock();
            job.progress()->setProgress(value);
            job.progress()->unlock();
        });
    }
    // Through the job's lock alone, without the queue's.
    void setJobProgressJobLockOnly(int n, double value) {
        // The queue's lock covers only the lookup and is released before the job changes. The job
        // must stay in the queue until this helper returns, so a test should not remove it at the
        // same time.
        queue->lock();
        Tolvane::Job* job = queue->findJob(jobUuid(n));
        queue->unlock();
        ASSERT_NE(job, nullptr);
        job->lock();
        job->progress()->lock();
        job->progress()->setProgress(value);
        job->progress()->unlock();
        job->unlock();
    }
    // The job UUIDs of a queue snapshot, front first.
    static std::vector<std::string> uuidsOf(
        const Tolvane::IJobQueueSystemStatus::IJobQueueSnapshot* snapshot) {
        std::vector<std::string> out;
        for (const Tolvane::IJobSnapshot* job : snapshot->getJobSnapshots()) {
            out.push_back(job->getUuid().toString());
        }
        return out;
    }
    // Builds the expected side of a comparison with uuidsOf() or queueOrder(): texts({2, 1})
    // equals the queue order when job 2 is at index 0 and job 1 follows.
    static std::vector<std::string> texts(const std::vector<int>& numbers) {
        std::vector<std::string> out;
        for (int n : numbers) {
            out.push_back(jobUuid(n).toString());
        }
        return out;
    }
    std::vector<std::string> queueOrder() const {
        std::vector<std::string> out;
        // Reads the live queue by index without taking its lock, so call this when nothing else is
        // changing the queue.
        for (size_t i = 0; i < queue->getNumJobs(); ++i) {
            out.push_back(queue->jobAt(i)->getUuid().toString());
        }
        return out;
    }

    // The queue is a pointer so that it can be made in the constructor body, after the clock is
    // installed. Base precedes it because the queue is given its address.
    std::shared_ptr<FakeEventClock> clock = std::make_shared<FakeEventClock>();
    BaseVersioning base;
    std::unique_ptr<TestJobQueue> queue;
};

#endif
