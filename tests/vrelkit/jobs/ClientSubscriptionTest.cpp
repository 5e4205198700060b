// Client subscriptions of queues and jobs on the landed job model with a
// fake clock: every subscribe call is its own subscription with its own
// filter and interval, reaching only its subscriber; records are the
// model's, converted, and live for one callback.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/LogCapture.h"
#include "vrelkit/PrinterVrel/jobs/JobChangeVrel.h"
#include "vrelkit/PrinterVrel/jobs/JobQueueChangeVrel.h"
#include "vrelkit/PrinterVrel/jobs/JobQueueProgressChangeVrel.h"
#include "vrelkit/PrinterVrel/jobs/PageChangeVrel.h"
#include "vrelkit/jobs/ClientJobFixture.h"

namespace {

using Tolvane::IJobTypes;
using StatusSubscriber = ClientQueue::IJobQueueStatusSubscriber;

// Helpers for tests that count deliveries under the fake clock. Both flush the queue's events
// before returning, so a count read afterwards includes what was due. They assert inside a void
// function, so a failure there leaves just the helper and the test body carries on.
class ClientSubscriptionTest : public ClientQueueFixture {
protected:
    void subscribe(ClientSubscriber& s, int32_t minTime) {
        // The snapshot returned by subscribe belongs to the caller and is deleted at once, so that
        // it does not remain as an active snapshot.
        client->deleteJobQueueSnapshot(client->subscribe(s.status(), minTime, -1));
        ASSERT_TRUE(flushQueueEvents());
    }
    // One change of job n at time ms, delivered where it is due at once.
    void renameAt(int n, int64_t ms, const std::string& name) {
        // The clock moves first, so the change is measured against the interval at its own time
        // and not at the previous one.
        clock->set(ms);
        setJobName(n, name);
        ASSERT_TRUE(flushQueueEvents());
    }
};

// Subscriber a takes every change at once, while b takes printing jobs at most every 100 ms. Both
// watch one queue, so a filter or interval leaking from one to the other would show in the counts
// or times.
TEST_F(ClientSubscriptionTest, EachSubscriptionDeliversThroughItsOwnFilterAndInterval) {
    setOrder({1, 2});
    setJobStatus(1, IJobTypes::JobStatusOnHold);
    setJobStatus(2, IJobTypes::JobStatusWaitingToPrint);
    ClientSubscriber a(clock);
    ClientSubscriber b(clock);
    subscribe(a, 0);
    client->deleteJobQueueSnapshot(client->subscribeWithStatus(b.status(), {21}, 100, -1));
    ASSERT_TRUE(flushQueueEvents());
    // The client's status 21 reaches the model as 22, because the model's values for it are one
    // higher; the interval of 100 passes unchanged.
    EXPECT_EQ(core.callsOf("subscribeWithStatus"), std::vector<std::string>{"subscribeWithStatus 22 100"});

    clock->set(500);
    setJobStatus(2, IJobTypes::JobStatusPrinting);
    ASSERT_TRUE(flushQueueEvents());
    EXPECT_EQ(a.count(), 1u);
    EXPECT_EQ(b.count(), 1u);

    // Job 1 is on hold, so b's filter keeps the rename out although b's interval since 500 is
    // over.
    renameAt(1, 600, "held job renamed");
    EXPECT_EQ(a.count(), 2u);
    EXPECT_EQ(b.count(), 1u);

    a.clear();
    b.clear();
    // Renames at 1000, 1020, 1040, 1060 and 1080. Subscriber a gets all five. For b the one at
    // 1000 is due at once, its last delivery being at 500, and the other four fall inside the next
    // 100 ms and are held back.
    for (int i = 0; i < 5; ++i) {
        renameAt(2, 1000 + 20 * i, "name " + std::to_string(i));
    }
    EXPECT_EQ(a.times(), (std::vector<int64_t>{1000, 1020, 1040, 1060, 1080}));
    EXPECT_EQ(b.times(), std::vector<int64_t>{1000});
    // 1000 + 100 makes the held changes due, and they arrive together as one call.
    clock->set(1100);
    ASSERT_TRUE(eventually([&] { return b.count() == 2; }));
    // Gives a surplus delivery time to turn up before the times are compared again.
    settle();
    ASSERT_TRUE(flushQueueEvents());
    EXPECT_EQ(b.times(), (std::vector<int64_t>{1000, 1100}));
    const ClientCall merged = b.calls()[1];
    ASSERT_FALSE(merged.records.empty());
    EXPECT_EQ(merged.records.back().uuid, uuidText(2));
    EXPECT_EQ(merged.records.back().type, 2);  // JOB_CHANGED
    // Moving the clock to 1100 brings a nothing new, since it had no changes held back.
    EXPECT_EQ(a.count(), 5u);
    client->unsubscribe(a.status(), false);
    client->unsubscribe(b.status(), false);
}

TEST_F(ClientSubscriptionTest, UnsubscribeEndsTheSubscribersOldestSubscriptionOnly) {
    setOrder({1, 2});
    setJobStatus(1, IJobTypes::JobStatusPrinting);
    setJobStatus(2, IJobTypes::JobStatusOnHold);
    ClientSubscriber a;
    ClientSubscriber b;
    // a's two subscriptions tell apart which one is left: the first takes
    // every job, the second printing jobs only.
    subscribe(a, 0);
    client->deleteJobQueueSnapshot(client->subscribeWithStatus(a.status(), {21}, 0, -1));
    ASSERT_TRUE(flushQueueEvents());
    subscribe(b, 0);
    // Job 1 is printing and passes both of a's subscriptions, so a gets two calls and b one.
    renameAt(1, 0, "x");
    EXPECT_EQ(a.count(), 2u);
    // Job 2 is on hold and passes just a's unfiltered subscription: a goes from 2 to 3, b from 1
    // to 2.
    renameAt(2, 0, "x");
    EXPECT_EQ(a.count(), 3u);
    EXPECT_EQ(b.count(), 2u);

    client->unsubscribe(a.status(), false);
    renameAt(2, 0, "y");
    EXPECT_EQ(a.count(), 3u) << "the job on hold reached a only through its first subscription";
    renameAt(1, 0, "y");
    EXPECT_EQ(a.count(), 4u) << "the printing filter stays";
    EXPECT_EQ(b.count(), 4u);

    client->unsubscribe(a.status(), false);
    // With both of a's subscriptions gone, a stays at 4 while b moves on to 5.
    renameAt(1, 0, "z");
    EXPECT_EQ(a.count(), 4u);
    EXPECT_EQ(b.count(), 5u);
    EXPECT_EQ(core.callsOf("unsubscribe").size(), 2u);

    ReportLines lines;
    // A third unsubscribe finds nothing left to end: it is reported and not passed to the model,
    // whose call count stays at 2.
    client->unsubscribe(a.status(), false);
    // With immediate set to true, an unknown progress subscriber is expected to leave no line,
    // unlike the call with false in the next test.
    client->unsubscribe(a.queueProgress(), true);
    EXPECT_EQ(lines.take("JobQueueVrelImpl::unsubscribe. Vrelkit status subscriber not found. ").size(), 1u);
    // An empty text matches any line, so this checks that nothing else was reported.
    EXPECT_EQ(lines.take("").size(), 0u);
    EXPECT_EQ(core.callsOf("unsubscribe").size(), 2u);
    client->unsubscribe(b.status(), false);
    EXPECT_EQ(queue->getNumSubscriberMgrs(), 0u);
}

TEST_F(ClientSubscriptionTest, ProgressStrangerIsReportedWithItsOwnText) {
    ClientSubscriber stranger;
    ReportLines lines;
    client->unsubscribe(stranger.queueProgress(), false);
    EXPECT_EQ(lines.take("JobQueueVrelImpl::unsubscribe. Vrelkit progress subscriber not found. ").size(),
              1u);
    EXPECT_TRUE(core.callsOf("unsubscribe").empty());
}

// Without a subscriber, each subscribe call turns into the matching plain snapshot query. The
// interval is dropped, while the filter and the last argument, 3, are passed on.
TEST_F(ClientSubscriptionTest, NullSubscriberGetsTheQuerysSnapshotAndRegistersNothing) {
    setOrder({1, 2});
    setJobStatus(2, IJobTypes::JobStatusPrinting);
    // Forgets the calls recorded so far, so the list compared below holds just those made by the
    // four queries.
    core.clear();
    // subscribe is overloaded on the subscriber type, so a bare nullptr would not say which one is
    // meant; the casts pick it.
    auto* all = client->subscribe(static_cast<StatusSubscriber*>(nullptr), 0, 3);
    auto* filtered = client->subscribeWithStatus(nullptr, {21}, 0, 3);
    auto* ranked = client->subscribeWithPriority(nullptr, 5, 0, 3);
    auto* progress = client->subscribe(static_cast<ClientQueue::IJobQueueProgressSubscriber*>(nullptr), 0, 3);
    ASSERT_NE(all, nullptr);
    ASSERT_NE(filtered, nullptr);
    ASSERT_NE(ranked, nullptr);
    ASSERT_NE(progress, nullptr);
    EXPECT_EQ(all->getNumJobs(), 2);
    EXPECT_EQ(filtered->getNumJobs(), 1);
    // The status is converted from 21 to 22, but the priority 5 goes through as it is. The
    // progress overload ends in the same unfiltered query as the status one.
    EXPECT_EQ(core.calls(),
              (std::vector<std::string>{"getJobQueueSnapshot 3", "getJobQueueSnapshotWithStatus 22 3",
                                        "getJobQueueSnapshotWithPriority 5 3", "getJobQueueSnapshot 3"}));
    // The caller owns these snapshots just as it owns those of real subscriptions.
    for (auto* s : {all, filtered, ranked, progress}) {
        client->deleteJobQueueSnapshot(s);
    }
    EXPECT_EQ(queue->getNumSubscriberMgrs(), 0u);
    EXPECT_EQ(queue->getNumProgressSubscriberMgrs(), 0u);

    auto* job = client->acquireJob(uuidText(1));
    ASSERT_NE(job, nullptr);
    job->deleteSnapshot(
        job->subscribe(static_cast<IJobQueueSystemStatusVrel::IJob::IJobSubscriber*>(nullptr), 0));
    EXPECT_EQ(coreJob(1)->getNumSubscriberMgrs(), 0u);
    EXPECT_EQ(coreJob(1)->getNumActiveSnapshots(), 0u);
    client->releaseJob(job);
}

TEST_F(ClientSubscriptionTest, OneDeliveryOfTwoChangesIsOneCallbackWithBothRecordsInModelOrder) {
    setOrder({1, 2});
    // Subscribed directly to the model's queue, as the reference: what the clients get is compared
    // with what the model delivered, so the test need not assume the order of the two records.
    RecordingQueueSubscriber model;
    queue->deleteJobQueueSnapshot(queue->subscribe(model.status(), queueMs(0), -1));
    ClientSubscriber a;
    ClientSubscriber b;
    subscribe(a, 0);
    subscribe(b, 0);
    int liveInCallback = -1;
    // Counts the converted records alive while a's callback runs. Two means that just a's own pair
    // exists; records converted for b at the same time would raise it.
    a.onCall = [&] { liveInCallback = Tolvane::LiveCount<Tolvane::JobQueueChangeVrel>::live(); };

    // Holding the queue lock over both changes keeps them in one delivery; without it the worker
    // could deliver the first before the second is made.
    queue->lock();
    setJobStatus(2, IJobTypes::JobStatusPrinting);
    setJobStatus(1, IJobTypes::JobStatusPrinting);
    queue->unlock();
    ASSERT_TRUE(flushQueueEvents());

    ASSERT_EQ(model.count(), 1u);
    const QueueCall modelCall = model.calls()[0];
    ASSERT_EQ(modelCall.records.size(), 2u);
    std::vector<ClientCall::Record> expected;
    for (const QueueRecord& r : modelCall.records) {
        EXPECT_EQ(r.type, Tolvane::IJobQueueTypes::JobQueueChangeTypeJobChanged);
        // Change type and status are each one lower on the client's side, so a model status of 22
        // is expected as 21.
        expected.push_back({r.type - 1, r.job.toString(), r.status - 1});
    }
    for (const ClientSubscriber* s : {&a, &b}) {
        ASSERT_EQ(s->count(), 1u);
        EXPECT_EQ(s->calls()[0].records, expected);
        EXPECT_EQ(s->calls()[0].delivery, modelCall.delivery);
        EXPECT_EQ(s->calls()[0].queueType, 1);  // PRINT
    }
    EXPECT_EQ(liveInCallback, 2);
    // The converted records are gone once the callbacks have returned, so a subscriber must copy
    // what it wants to keep.
    EXPECT_EQ(Tolvane::LiveCount<Tolvane::JobQueueChangeVrel>::live(), 0);
    queue->unsubscribe(model.status(), false);
    client->unsubscribe(a.status(), false);
    client->unsubscribe(b.status(), false);
}

TEST_F(ClientSubscriptionTest, QueueProgressArrivesWithTheModelsValuesUnchanged) {
    setOrder({1});
    queue->lock();
    // The progress lock is taken inside the queue lock and given back first.
    queue->progress()->lock();
    // 2 to the power of 40 does not fit in 32 bits, so a conversion that narrowed the time would
    // be noticed.
    queue->progress()->setCompletionTime(uint64_t{1} << 40);
    queue->progress()->unlock();
    queue->unlock();
    ClientSubscriber a;
    client->deleteJobQueueSnapshot(client->subscribe(a.queueProgress(), 0, -1));
    ASSERT_TRUE(flushQueueEvents());
    setJobProgress(1, 40.0);
    // Accepts more than one delivery, so the check below reads the latest call.
    ASSERT_TRUE(eventually([&] { return a.count() >= 1; }));
    const ClientCall call = a.calls().back();
    EXPECT_EQ(call.completionTime, uint64_t{1} << 40);
    ASSERT_EQ(call.records.size(), 1u);
    EXPECT_EQ(call.records[0], (ClientCall::Record{0, uuidText(1), 40}));
    EXPECT_EQ(Tolvane::LiveCount<Tolvane::JobQueueProgressChangeVrel>::live(), 0);
    client->unsubscribe(a.queueProgress(), false);
    EXPECT_EQ(queue->getNumProgressSubscriberMgrs(), 0u);
}

TEST_F(ClientSubscriptionTest, JobSubscribersGetTheModelsRecordsAndPagesComeFirst) {
    setOrder({1});
    // Gives the job page 0, which findPage(0) has to return in the change below.
    changeJob(1, [](Tolvane::Job& job) { job.pageCollectionUpdated({0}); });
    // subscribeWithPages is reached through IJob2D. The cast of a null job gives null too, so the
    // single ASSERT covers a failed acquire as well as a failed cast.
    auto* job = dynamic_cast<IJobQueueSystemStatusVrel::IJob2D*>(client->acquireJob(uuidText(1)));
    ASSERT_NE(job, nullptr);
    ClientSubscriber plain;
    ClientSubscriber pages;
    job->deleteSnapshot(job->subscribe(plain.job(), 0));
    job->deleteSnapshot(job->subscribeWithPages(pages.pages(), 0));
    ASSERT_TRUE(::flush(jobEvents()));
    int liveInCallback = -1;
    plain.onCall = [&] { liveInCallback = Tolvane::LiveCount<Tolvane::JobChangeVrel>::live(); };

    // Page and job status change within one changeJob, and the test expects a single delivery that
    // carries both.
    changeJob(1, [](Tolvane::Job& j) {
        Tolvane::Page* page = j.findPage(0);
        page->lock();
        // The page's status has its own lock, taken inside the page's and released before it.
        page->status()->lock();
        page->status()->setStatus(OptionalEnum<IJobTypes::JobStatus>(true, IJobTypes::JobStatusPrinting));
        page->status()->unlock();
        page->unlock();
        j.status()->lock();
        j.status()->setJobStatus(OptionalEnum<IJobTypes::JobStatus>(true, IJobTypes::JobStatusPrinting));
        j.status()->unlock();
    });
    ASSERT_TRUE(::flush(jobEvents()));
    // The page subscriber gets two callbacks for this one delivery, pages before job; the plain
    // subscriber gets the job callback alone.
    EXPECT_EQ(pages.kinds(), (std::vector<std::string>{"pages", "job"}));
    EXPECT_EQ(pages.calls()[0].records, (std::vector<ClientCall::Record>{{1, "0", 21}}));  // PAGE_CHANGED
    EXPECT_EQ(pages.calls()[1].records, (std::vector<ClientCall::Record>{{0, "", 21}}));
    EXPECT_EQ(plain.kinds(), std::vector<std::string>{"job"});
    // The same delivery value in both shows that one model delivery served the two subscribers.
    EXPECT_EQ(plain.calls()[0].delivery, pages.calls()[1].delivery);
    EXPECT_EQ(plain.calls()[0].jobUuid, uuidText(1));
    // One live record is plain's own; the one converted for the page subscriber is not alive at
    // that moment.
    EXPECT_EQ(liveInCallback, 1);
    EXPECT_EQ(Tolvane::LiveCount<Tolvane::JobChangeVrel>::live(), 0);
    EXPECT_EQ(Tolvane::LiveCount<Tolvane::PageChangeVrel>::live(), 0);
    client->releaseJob(job);
    EXPECT_EQ(coreJob(1)->getNumSubscriberMgrs(), 0u);
}

// Here unsubscribe is called for a subscriber that was never registered, on a job that does have
// others. It must leave a report and not end somebody else's subscription.
TEST_F(ClientSubscriptionTest, JobStrangerIsReportedAndReachesNothing) {
    setOrder({1});
    auto* job = client->acquireJob(uuidText(1));
    ASSERT_NE(job, nullptr);
    ClientSubscriber member;
    job->deleteSnapshot(job->subscribe(member.job(), 0));
    job->deleteSnapshot(job->subscribe(member.jobProgress(), 0));
    ASSERT_TRUE(::flush(jobEvents()));
    ClientSubscriber stranger;
    ReportLines lines;
    job->unsubscribe(stranger.job(), false);
    job->unsubscribe(stranger.jobProgress(), false);
    const std::string column = "(n/a) (JobQue)(n/a)" + blanks(16);
    // Taking every line at once also checks the order, status before progress as called, and that
    // nothing more was written.
    EXPECT_EQ(lines.take(""), (std::vector<std::string>{
                                  column + "JobVrel::unsubscribe. Vrelkit status subscriber not found. ",
                                  column + "JobVrel::unsubscribe. Vrelkit progress subscriber not found. "}));

    // The member's subscriptions are untouched.
    ASSERT_TRUE(flushAll());
    setJobName(1, "renamed");
    setJobProgress(1, 30.0);
    // One rename and one progress change make two calls, one through each of the member's
    // subscriptions.
    ASSERT_TRUE(eventually([&] { return member.count() == 2; }));
    EXPECT_EQ(member.kinds(), (std::vector<std::string>{"job", "progress"}));
    job->unsubscribe(member.job(), false);
    job->unsubscribe(member.jobProgress(), false);
    client->releaseJob(job);
}

// Checks deliveries on both sides of the unsubscribe: 40.0 has to arrive, 60.0 must not.
TEST_F(ClientSubscriptionTest, JobProgressUnsubscribeEndsTheDeliveries) {
    setOrder({1});
    auto* job = client->acquireJob(uuidText(1));
    ASSERT_NE(job, nullptr);
    ClientSubscriber s;
    job->deleteSnapshot(job->subscribe(s.jobProgress(), 0));
    ASSERT_TRUE(::flush(jobEvents()));
    setJobProgress(1, 40.0);
    ASSERT_TRUE(eventually([&] { return s.count() == 1; }));
    EXPECT_EQ(s.calls()[0].progress, 40.0);

    job->unsubscribe(s.jobProgress(), false);
    // The unsubscribe is not immediate, so the workers are flushed before the model is asked
    // whether its progress manager is gone.
    ASSERT_TRUE(flushAll());
    EXPECT_EQ(coreJob(1)->getNumProgressSubscriberMgrs(), 0u);
    setJobProgress(1, 60.0);
    // Flushed before counting, because a delivery still queued would otherwise be missed and the
    // count would prove nothing.
    ASSERT_TRUE(flushAll());
    EXPECT_EQ(s.count(), 1u);
    client->releaseJob(job);
}

}  // namespace
