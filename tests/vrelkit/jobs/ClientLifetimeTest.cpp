// Ending client jobs, snapshots, subscriptions and queues while the model's
// workers deliver to them: the call that ends them returns after the
// delivery under way, nothing is delivered afterwards, and no forwarding
// object is touched once freed (ASan and TSan builds watch the last part).
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "vrelkit/PrinterVrel/jobs/JobQueueSystemVrelImpl.h"
#include "vrelkit/jobs/ClientJobFixture.h"

namespace {

using namespace std::chrono_literals;
using Tolvane::IJobTypes;

// Holds the worker inside a subscriber's callback until opened.
class CallbackGate {
public:
    // Members are initialised in declaration order, so release_ has to stay declared before
    // released_, which takes its future from it.
    CallbackGate() : released_(release_.get_future().share()) {}
    // Opens the gate when a failed ASSERT leaves the test early, since a worker still waiting
    // inside the callback would otherwise never come out. After a test's own open() this second
    // call does nothing.
    ~CallbackGate() { open(); }
    // The callback body: enter, then wait for open.
    std::function<void()> hold() {
        // The lambda captures the gate itself, so the gate must live as long as a callback can
        // run. entered_ is set before the wait, so a true entered() means the worker is inside the
        // callback and has not passed an unopened gate. Once opened, later callbacks run straight
        // through.
        return [this] {
            entered_ = true;
            released_.wait();
        };
    }
    bool entered() {
        return eventually([this] { return entered_.load(); });
    }
    void open() {
        // The exchange lets just the first call set the promise; a second set_value would throw
        // std::future_error, and tests that open the gate reach open() again through the
        // destructor.
        if (!opened_.exchange(true)) {
            release_.set_value();
        }
    }

private:
    std::promise<void> release_;
    std::shared_future<void> released_;
    std::atomic<bool> entered_{false};
    std::atomic<bool> opened_{false};
};

// Runs call on a client thread; true when it is still running after 50 ms.
bool blocksWhileHeld(std::future<void>& done) {
    // Needs a future from std::launch::async: a deferred one would answer deferred rather than
    // timeout, and the call would not have started at all. A call that returns early gives false
    // without using up the 50 ms.
    return done.wait_for(50ms) == std::future_status::timeout;
}

// A printer whose job queues are the ones a test sets.
class FakeJobQueueSystem : public Tolvane::IJobQueueSystemStatus {
public:
    // Replaces the caller's list rather than adding to it, and keeps the argument it was asked
    // with.
    void getJobQueues(JobQueueList& out, const std::string& value) override {
        ++calls;
        values.push_back(value);
        out = queues;
    }
    JobQueueList queues;
    std::atomic<int> calls{0};
    std::vector<std::string> values;
};

using ClientLifetimeTest = ClientQueueFixture;

// The gate keeps the worker inside the subscriber's callback while another thread releases the
// job. The release has to stay blocked until the gate opens, and a change made after it must reach
// nobody.
TEST_F(ClientLifetimeTest, ReleaseJobOnAClientThreadReturnsAfterTheDeliveryUnderWay) {
    setOrder({1});
    auto* job = client->acquireJob(uuidText(1));
    ASSERT_NE(job, nullptr);
    ClientSubscriber s;
    CallbackGate gate;
    // Set before subscribing, so the worker cannot read onCall while the test is still assigning
    // it.
    s.onCall = gate.hold();
    // The subscribe call returns a snapshot that the caller has to delete; just the subscription
    // is wanted here.
    job->deleteSnapshot(job->subscribe(s.job(), 0));
    ASSERT_TRUE(::flush(jobEvents()));
    setJobStatus(1, IJobTypes::JobStatusPrinting);
    // The delivery must be under way before the release starts. Otherwise releaseJob could finish
    // first, with nothing to wait for, and the blocking check would fail.
    ASSERT_TRUE(gate.entered());

    std::future<void> done = std::async(std::launch::async, [&] { client->releaseJob(job); });
    // Keep this an EXPECT. A failed ASSERT would leave the test with the gate closed, and done,
    // declared after the gate, is destroyed first; its destructor waits for the release, which
    // waits for the gate.
    EXPECT_TRUE(blocksWhileHeld(done));
    gate.open();
    done.get();
    setJobStatus(1, IJobTypes::JobStatusCompleted);
    ASSERT_TRUE(flushAll());
    // The one call is the Printing change that was held; Completed came after the release had
    // returned.
    EXPECT_EQ(s.count(), 1u);
    EXPECT_EQ(acquireCount(1), 0);
    EXPECT_EQ(coreJob(1)->getNumSubscriberMgrs(), 0u);
}

TEST_F(ClientLifetimeTest, JobThePrinterDroppedEndsWithItsLastClientRelease) {
    setOrder({1});
    auto* job = client->acquireJob(uuidText(1));
    ASSERT_NE(job, nullptr);
    ClientSubscriber s;
    job->deleteSnapshot(job->subscribe(s.job(), 0));
    ASSERT_TRUE(::flush(jobEvents()));
    // Takes the job out of the printer's order while the client still holds it, so the core job
    // has to outlive its place in the queue.
    setOrder({});
    ASSERT_NE(coreJob(1), nullptr) << "kept while the client holds it";
    ASSERT_TRUE(flushAll());
    // Dropping the job may itself be told to the subscriber, so the count is taken after a flush
    // and compared later instead of being fixed at a number.
    const size_t told = s.count();
    client->releaseJob(job);
    ASSERT_TRUE(flushAll());
    // The purge runs under the queue lock, after the client's hold is gone, and the lookup below
    // then has to find nothing.
    queue->lock();
    queue->removeDeletedJobs();
    queue->unlock();
    EXPECT_EQ(coreJob(1), nullptr);
    EXPECT_EQ(s.count(), told);
}

// The release runs on the very worker that is delivering, so waiting for the delivery under way
// would mean waiting for itself. It must also end the job's progress and page subscriptions, which
// belong to another subscriber.
TEST_F(ClientLifetimeTest, SubscriberMayReleaseItsOwnJobInsideItsCallback) {
    setOrder({1});
    auto* job = client->acquireJob(uuidText(1));
    ASSERT_NE(job, nullptr);
    ClientSubscriber s;
    ClientSubscriber progress;
    std::atomic<bool> released{false};
    s.onCall = [&] {
        // The exchange lets the release happen once even if the callback were entered again; the
        // job pointer must not be used after it.
        if (!released.exchange(true)) {
            client->releaseJob(job);
        }
    };
    job->deleteSnapshot(job->subscribe(s.job(), 0));
    job->deleteSnapshot(job->subscribe(progress.jobProgress(), 0));
    job->deleteSnapshot(
        dynamic_cast<IJobQueueSystemStatusVrel::IJob2D*>(job)->subscribeWithPages(progress.pages(), 0));
    ASSERT_TRUE(::flush(jobEvents()));
    setJobStatus(1, IJobTypes::JobStatusPrinting);
    ASSERT_TRUE(eventually([&] { return released.load(); }));
    // released turns true before releaseJob is called, so the wait above can end while the
    // callback is still releasing. The flushes come before the next changes, so those meet a job
    // that has been let go.
    ASSERT_TRUE(flushAll());
    ASSERT_TRUE(flushAll());
    setJobStatus(1, IJobTypes::JobStatusCompleted);
    setJobProgress(1, 50.0);
    ASSERT_TRUE(flushAll());
    EXPECT_EQ(s.count(), 1u);
    EXPECT_EQ(acquireCount(1), 0);
    EXPECT_EQ(coreJob(1)->getNumSubscriberMgrs(), 0u);
    EXPECT_EQ(coreJob(1)->getNumProgressSubscriberMgrs(), 0u);
}

// Covers both ways of ending a subscription from within its own callback: immediately (true) on
// the job, and not immediately (false) on the queue.
TEST_F(ClientLifetimeTest, SubscriberMayUnsubscribeItselfInsideItsCallback) {
    setOrder({1});
    auto* job = client->acquireJob(uuidText(1));
    ASSERT_NE(job, nullptr);
    ClientSubscriber atOnce;
    ClientSubscriber queued;
    ClientSubscriber stays;
    std::atomic<int> ended{0};
    atOnce.onCall = [&] {
        job->unsubscribe(atOnce.job(), true);
        // Counted after unsubscribe has returned, so ended reaching 2 shows that neither call hung
        // on its own delivery.
        ++ended;
    };
    queued.onCall = [&] {
        client->unsubscribe(queued.status(), false);
        ++ended;
    };
    job->deleteSnapshot(job->subscribe(atOnce.job(), 0));
    job->deleteSnapshot(job->subscribe(stays.job(), 0));
    client->deleteJobQueueSnapshot(client->subscribe(queued.status(), 0, -1));
    ASSERT_TRUE(flushAll());

    setJobStatus(1, IJobTypes::JobStatusPrinting);
    ASSERT_TRUE(eventually([&] { return ended.load() == 2; }));
    ASSERT_TRUE(flushAll());
    setJobStatus(1, IJobTypes::JobStatusCompleted);
    ASSERT_TRUE(flushAll());
    EXPECT_EQ(atOnce.count(), 1u);
    EXPECT_EQ(queued.count(), 1u);
    // Gets both Printing and Completed, which shows that ending atOnce left the job's other
    // subscription alone.
    EXPECT_EQ(stays.count(), 2u);
    EXPECT_EQ(queue->getNumSubscriberMgrs(), 0u);
    job->unsubscribe(stays.job(), false);
    client->releaseJob(job);
}

// A queue callback and a job callback, each on its own worker, end each
// other's subscription (not immediately) while both run: neither waits for
// the other's worker, which would wait for it in turn (the test would then
// hang at its end, joining the workers).
TEST_F(ClientLifetimeTest, CallbacksOnBothWorkersEndingEachOthersSubscriptionDoNotWait) {
    setOrder({1});
    auto* job = client->acquireJob(uuidText(1));
    ASSERT_NE(job, nullptr);
    ClientSubscriber onQueue;
    ClientSubscriber onJob;
    std::atomic<bool> queueIn{false};
    std::atomic<bool> jobIn{false};
    std::atomic<int> ended{0};
    // Keeps each callback running until the other has started too, so the two unsubscribe calls
    // overlap. The bound of 2000 rounds of at least 1 ms, about two seconds, turns a missing
    // partner into a failed check instead of a hang.
    const auto both = [&] {
        for (int i = 0; i < 2000 && !(queueIn && jobIn); ++i) {
            std::this_thread::sleep_for(1ms);
        }
    };
    onQueue.onCall = [&] {
        // The flag is raised before waiting; with the order reversed, both callbacks would sit out
        // the whole bound without seeing each other.
        queueIn = true;
        both();
        job->unsubscribe(onJob.job(), false);
        ++ended;
    };
    onJob.onCall = [&] {
        jobIn = true;
        both();
        client->unsubscribe(onQueue.status(), false);
        ++ended;
    };
    job->deleteSnapshot(job->subscribe(onJob.job(), 0));
    client->deleteJobQueueSnapshot(client->subscribe(onQueue.status(), 0, -1));
    ASSERT_TRUE(flushAll());

    setJobStatus(1, IJobTypes::JobStatusPrinting);
    ASSERT_TRUE(eventually([&] { return ended.load() == 2; }));
    // Without this check the test could pass with the callbacks run one after the other, where no
    // mutual wait can arise.
    EXPECT_TRUE(queueIn && jobIn);
    ASSERT_TRUE(flushAll());
    setJobStatus(1, IJobTypes::JobStatusCompleted);
    ASSERT_TRUE(flushAll());
    EXPECT_EQ(onQueue.count(), 1u);
    EXPECT_EQ(onJob.count(), 1u);
    client->releaseJob(job);
}

// The snapshot owns what was reached through it: deleting it has to end the subscriptions made on
// its jobs and give back its hold on each of them, after waiting for the delivery under way.
TEST_F(ClientLifetimeTest, DeletingAQueueSnapshotEndsItsJobsSubscriptionsAndHolds) {
    setOrder({1, 2});
    IJobQueueSystemStatusVrel::IJobQueueSnapshot* snapshot = client->getJobQueueSnapshot(-1);
    ASSERT_EQ(snapshot->getJobs().size(), 2u);
    ClientSubscriber s;
    CallbackGate gate;
    s.onCall = gate.hold();
    // One subscriber is put on both jobs, so its count covers deliveries from either.
    for (IJobQueueSystemStatusVrel::IJobSnapshot* entry : snapshot->getJobs()) {
        entry->getJob()->deleteSnapshot(entry->getJob()->subscribe(s.job(), 0));
    }
    ASSERT_TRUE(::flush(jobEvents()));
    EXPECT_EQ(acquireCount(1), 1);
    EXPECT_EQ(acquireCount(2), 1);

    setJobStatus(1, IJobTypes::JobStatusPrinting);
    ASSERT_TRUE(gate.entered());
    std::future<void> done =
        std::async(std::launch::async, [&] { client->deleteJobQueueSnapshot(snapshot); });
    EXPECT_TRUE(blocksWhileHeld(done));
    gate.open();
    done.get();
    // Job 2 was not delivering when the snapshot was deleted. Had its subscription survived, this
    // change would raise the count to 2.
    setJobStatus(2, IJobTypes::JobStatusPrinting);
    ASSERT_TRUE(flushAll());
    EXPECT_EQ(s.count(), 1u);
    EXPECT_EQ(acquireCount(1), 0);
    EXPECT_EQ(acquireCount(2), 0);
    EXPECT_EQ(queue->getNumActiveSnapshots(), 0u);
    EXPECT_EQ(coreJob(2)->getNumSubscriberMgrs(), 0u);
}

TEST_F(ClientLifetimeTest, DestroyingTheSystemWhileTheWorkerDeliversEndsEverythingItHandedOut) {
    setOrder({1});
    // Declared before system, which is given a pointer to it, so that it is destroyed after
    // system.
    FakeJobQueueSystem printer;
    printer.queues = {&core};
    std::unique_ptr<Tolvane::JobQueueSystemVrelImpl> system(new Tolvane::JobQueueSystemVrelImpl(&printer));
    std::vector<ClientQueue*> queues = system->getJobQueues("");
    ASSERT_EQ(queues.size(), 1u);
    ClientSubscriber s;
    ClientSubscriber jobs;
    CallbackGate gate;
    s.onCall = gate.hold();
    // The same subscriber takes queue status and queue progress, so a late delivery of either kind
    // would show in its single count.
    queues[0]->deleteJobQueueSnapshot(queues[0]->subscribe(s.status(), 0, -1));
    queues[0]->deleteJobQueueSnapshot(queues[0]->subscribe(s.queueProgress(), 0, -1));
    // Left with the system: a snapshot whose job is subscribed, an
    // acquired job and a job snapshot of a UUID query.
    IJobQueueSystemStatusVrel::IJobQueueSnapshot* kept = queues[0]->getJobQueueSnapshot(-1);
    kept->getJobs()[0]->getJob()->deleteSnapshot(kept->getJobs()[0]->getJob()->subscribe(jobs.job(), 0));
    ASSERT_NE(queues[0]->acquireJob(uuidText(1)), nullptr);
    ASSERT_NE(queues[0]->getJobSnapshotWithUuid(uuidText(1)), nullptr);
    ASSERT_TRUE(flushAll());
    // One hold comes from the kept snapshot and one from acquireJob; the job snapshot queried by
    // UUID adds none, which makes 2.
    EXPECT_EQ(acquireCount(1), 2);

    setJobName(1, "renamed");
    ASSERT_TRUE(gate.entered());
    // Destroying the system ends everything it handed out, so queues[0], kept and the job pointers
    // must not be used from here on. The checks below go to the core queue and core job instead.
    std::future<void> done = std::async(std::launch::async, [&] { system.reset(); });
    EXPECT_TRUE(blocksWhileHeld(done));
    gate.open();
    done.get();
    // One change for each kind of queue subscription; with both ended, the count stays at the one
    // held rename.
    setJobName(1, "again");
    setJobProgress(1, 10.0);
    ASSERT_TRUE(flushAll());
    EXPECT_EQ(s.count(), 1u);
    EXPECT_EQ(queue->getNumSubscriberMgrs(), 0u);
    EXPECT_EQ(queue->getNumProgressSubscriberMgrs(), 0u);
    EXPECT_EQ(queue->getNumActiveSnapshots(), 0u);
    EXPECT_EQ(acquireCount(1), 0);
    EXPECT_EQ(coreJob(1)->getNumActiveSnapshots(), 0u);
    EXPECT_EQ(coreJob(1)->getNumSubscriberMgrs(), 0u);
}

}  // namespace
