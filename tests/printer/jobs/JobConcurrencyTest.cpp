#include "printer/jobs/Job.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>
#include <vector>

#include "support/JobFixture.h"
#include "support/LogCapture.h"

namespace {

using Tolvane::IJob;

class JobConcurrencyTest : public JobFixture {};

// A callback that reads the job while another thread unsubscribes in the
// blocking way: the unsubscriber must not hold the job-model lock while it
// waits for the worker, or neither could go on.
TEST_F(JobConcurrencyTest, CallbackTakingTheJobLockDuringASynchronousUnsubscribeFinishes) {
    RecordingJobSubscriber reader;
    RecordingJobSubscriber leaving;
    std::promise<void> entered;
    std::promise<void> unsubscribing;
    std::shared_future<void> mayGoOn = unsubscribing.get_future().share();
    std::atomic<bool> snapshotTaken{false};
    std::atomic<bool> once{false};
    reader.onCall = [&] {
        if (once.exchange(true)) {
            return;
        }
        entered.set_value();
        mayGoOn.wait();
        Tolvane::IJobSnapshot* snapshot = job->getJobSnapshot();
        job->deleteJobSnapshot(snapshot);
        snapshotTaken = true;
    };
    subscribePlain(reader);
    subscribePlain(leaving);

    setJobStatus(22);
    ASSERT_EQ(entered.get_future().wait_for(std::chrono::seconds(5)), std::future_status::ready);
    std::future<void> unsubscribe = std::async(
        std::launch::async, [&] { job->unsubscribe(static_cast<IJob::IJobSubscriber*>(&leaving), false); });
    // Give the unsubscriber time to post its removal and start waiting.
    settle();
    unsubscribing.set_value();

    ASSERT_EQ(unsubscribe.wait_for(std::chrono::seconds(5)), std::future_status::ready);
    EXPECT_TRUE(snapshotTaken.load());
    ASSERT_TRUE(flush());
    EXPECT_EQ(job->getNumSubscriberMgrs(), 1u);  // the reader's manager stays
}

// A callback that unsubscribes itself, at once, from inside its delivery.
TEST_F(JobConcurrencyTest, CallbackUnsubscribingItselfAtOnceEndsItsManager) {
    RecordingJobSubscriber s;
    s.onCall = [&] { job->unsubscribe(static_cast<IJob::IJobSubscriber*>(&s), true); };
    subscribePlain(s);
    setJobStatus(22);
    ASSERT_TRUE(flush());
    setJobStatus(23);
    ASSERT_TRUE(flush());
    EXPECT_EQ(s.calls().size(), 1u);
    EXPECT_EQ(job->getNumSubscriberMgrs(), 0u);
}

// An at-once unsubscribe on a client thread before the worker carried out
// the subscription: the subscriber is never called, and its manager goes.
TEST_F(JobConcurrencyTest, AtOnceUnsubscribeBeforeTheSubscriptionRanWithdrawsIt) {
    RecordingJobSubscriber s;
    auto* sub = static_cast<IJob::IJobSubscriber*>(&s);
    {
        WorkerGate gate;
        ASSERT_TRUE(gate.close(owner.events));
        job->deleteJobSnapshot(job->subscribe(sub, ms(0)));
        job->unsubscribe(sub, true);
    }
    ASSERT_TRUE(flush());
    setJobStatus(22);
    ASSERT_TRUE(flush());
    EXPECT_TRUE(s.calls().empty());
    EXPECT_EQ(job->getNumSubscriberMgrs(), 0u);
}

// The updater writes while clients subscribe, take snapshots and leave.
TEST_F(JobConcurrencyTest, WritersReadersAndSubscribersRunTogether) {
    LogCapture quiet(kLogError);  // keeps the trace lines out of the test output
    setPages({0, 1, 2});
    std::atomic<bool> stop{false};
    std::thread updater([&] {
        int round = 0;
        while (!stop.load()) {
            ++round;
            setJobStatus(20 + round % 5);
            setPageProgress(static_cast<uint32_t>(1 + round % 2), round % 100);  // pages 1 and 2 stay
            setPages(round % 2 == 0 ? std::vector<uint32_t>{0, 1, 2} : std::vector<uint32_t>{1, 2, 3});
            // A poll cycle's pace, so that the worker keeps up.
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
    });
    std::vector<std::thread> clients;
    for (int c = 0; c < 3; ++c) {
        clients.emplace_back([&, c] {
            for (int i = 0; i < 30; ++i) {
                RecordingJobSubscriber s;
                s.onCall = [&] {
                    Tolvane::IJobSnapshot* snapshot = job->getJobSnapshot();
                    job->deleteJobSnapshot(snapshot);
                };
                auto* pages = static_cast<Tolvane::IJob2D::IJob2DJobPagesSubscriber*>(&s);
                auto* progress = static_cast<Tolvane::IJob2D::IJob2DJobPagesProgressSubscriber*>(&s);
                job->deleteJobSnapshot(job->subscribeWithPages(pages, ms(c)));
                job->deleteJobSnapshot(job->subscribeWithPages(progress, ms(0)));
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
                job->unsubscribe(static_cast<IJob::IJobSubscriber*>(pages), false);
                job->unsubscribe(static_cast<IJob::IJobProgressSubscriber*>(progress), false);
            }
        });
    }
    for (std::thread& client : clients) {
        client.join();
    }
    stop = true;
    updater.join();
    ASSERT_TRUE(flush());
    EXPECT_EQ(job->getNumSubscriberMgrs(), 0u);
    EXPECT_EQ(job->getNumProgressSubscriberMgrs(), 0u);
    EXPECT_EQ(job->getNumActiveSnapshots(), 0u);
}

}  // namespace
