// Job queues under concurrent use: back-end events on one thread while
// clients take snapshots, acquire and release jobs and subscribe and
// unsubscribe on others, with callbacks that read the queue.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "printer/jobs/records/IJobStatus.h"
#include "support/JobQueueFixture.h"
#include "support/LogCapture.h"

namespace {

using Tolvane::IJobQueueTypes;
using Tolvane::IJobTypes;
using QueueSnapshot = Tolvane::IJobQueueSystemStatus::IJobQueueSnapshot;

// The members are destroyed in reverse order: the queue goes first, while the versioning it was
// given a pointer to still exists and the capture still takes its log lines.
class JobQueueConcurrencyTest : public ::testing::Test {
protected:
    JobQueueConcurrencyTest() { queue.reset(new TestJobQueue(&base)); }

    // Lets the workers catch up, so that the event queues stay short.
    void pace() {
        ::flush(*queue->queueEventQueue());
        ::flush(*queue->jobEventQueue());
    }

    LogCapture capture{4};  // nothing reaches standard output
    BaseVersioning base;
    std::unique_ptr<TestJobQueue> queue;
};

TEST_F(JobQueueConcurrencyTest, BackEndEventsAgainstClients) {
    const int kRounds = 300;
    std::atomic<bool> backEndDone{false};
    std::atomic<int> callbacks{0};

    std::thread backEnd([&] {
        for (int i = 0; i < kRounds; ++i) {
            std::vector<int> order;
            for (int k = 0; k < 6; ++k) {
                // Six neighbouring numbers out of nine, starting two further on each round: 1 to
                // 6, then 3 to 8, then 5 to 9 and 1. So each later order drops two jobs and brings
                // two in.
                order.push_back(1 + (i * 2 + k) % 9);
            }
            // Locks are taken from the outside in: the queue, then the job, then its status or
            // progress. The new order, the queue status and the job's changes all fall under one
            // hold of the queue lock.
            queue->lock();
            queue->jobQueueOrderUpdated(jobUuids(order));
            queue->setStatus(OptionalEnum<IJobQueueTypes::QueueStatus>(
                true, i % 2 == 0 ? IJobQueueTypes::QueueStatusRunning : IJobQueueTypes::QueueStatusPaused));
            Tolvane::Job* job = queue->findJob(jobUuid(order[0]));
            if (job != nullptr) {
                job->lock();
                job->status()->lock();
                job->status()->setJobStatus(OptionalEnum<IJobTypes::JobStatus>(
                    true, i % 3 == 0 ? IJobTypes::JobStatusCompleted : IJobTypes::JobStatusPrinting));
                job->status()->unlock();
                job->progress()->lock();
                job->progress()->setProgress(static_cast<double>(i % 100));
                job->progress()->unlock();
                job->unlock();
            }
            queue->unlock();
            if (i % 10 == 0) {
                pace();
            }
        }
        // Ends the loops of the three client threads, which run for as long as the back-end does.
        backEndDone = true;
    });

    std::thread snapshots([&] {
        while (!backEndDone) {
            QueueSnapshot* snapshot = queue->getJobQueueSnapshot(1);
            // The snapshot holds its jobs until it is given back, so these pointers stay usable
            // while the back-end drops the same jobs from the order.
            for (const Tolvane::IJobSnapshot* job : snapshot->getJobSnapshots()) {
                EXPECT_NE(snapshot->getJobSnapshotWithUuid(job->getUuid()), nullptr);
            }
            Tolvane::IJobSnapshot* one = queue->getJobSnapshotWithUuid(jobUuid(4));
            // Job 4 is missing from some of the orders, the third for one, so there may be no
            // snapshot to take.
            if (one != nullptr) {
                one->getJob()->deleteJobSnapshot(one);
            }
            queue->deleteJobQueueSnapshot(snapshot);
        }
    });

    std::thread acquirer([&] {
        for (int i = 0; !backEndDone; ++i) {
            Tolvane::IJob* job = queue->acquireJob(jobUuid(1 + i % 9));
            if (job != nullptr) {
                std::this_thread::yield();
                // Releases by pointer and by UUID in turn. The job may have left the printer's
                // order meanwhile, and the release is then what lets it go.
                if (i % 2 == 0) {
                    queue->releaseJob(job);
                } else {
                    queue->releaseJob(jobUuid(1 + i % 9));
                }
            }
        }
    });

    std::thread subscriber([&] {
        RecordingQueueSubscriber s;
        // Reads the queue on the worker while others wait for it.
        s.onCall = [&] {
            // Set before the first subscription, because the worker may call it as soon as one is
            // carried out.
            ++callbacks;
            queue->deleteJobQueueSnapshot(queue->getJobQueueSnapshot(0));
        };
        for (int i = 0; !backEndDone; ++i) {
            queue->deleteJobQueueSnapshot(queue->subscribe(s.status(), queueMs(i % 2 == 0 ? 0 : 5), -1));
            queue->deleteJobQueueSnapshot(queue->subscribe(s.progressSub(), queueMs(0), -1));
            // Leaves some time for deliveries between subscribing and unsubscribing; the check for
            // callbacks at the end depends on it.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            queue->unsubscribe(s.status(), false);
            queue->unsubscribe(s.progressSub(), false);
        }
    });

    // The back-end comes first, since the other threads finish only after it has set the flag.
    backEnd.join();
    snapshots.join();
    acquirer.join();
    subscriber.join();
    pace();

    queue->lock();
    EXPECT_EQ(queue->getNumSubscriberMgrs(), 0u);
    EXPECT_EQ(queue->getNumProgressSubscriberMgrs(), 0u);
    EXPECT_EQ(queue->getNumActiveSnapshots(), 0u);
    // The last round is 299, and 598 % 9 = 4, so its order is 5 to 9 and 1: six jobs. A job kept
    // by a forgotten hold would raise the count.
    EXPECT_EQ(queue->getNumJobs(), 6u);  // every job that left the order was removed
    queue->unlock();
    EXPECT_GT(callbacks.load(), 0);
}

}  // namespace
