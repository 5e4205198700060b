// Client threads against the updater thread on one printer's job queues:
// snapshots of a queue nobody follows (each reads the jobs on the client's
// thread) and subscribe/unsubscribe loops on a followed one, while the polls
// read the followed queues and refresh the collection. Every lock of the
// job queues is taken in one order, so all of it ends (and TSan sees no
// inversion).
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "support/FinishesWithin.h"
#include "support/JobQueueFixture.h"
#include "ws/support/JobQueueTestSupport.h"

namespace {

class WSJobQueueConcurrencyTest : public JobQueueRetrievalTest {};

TEST_F(WSJobQueueConcurrencyTest, ClientsAndTheUpdaterAllFinish) {
    // The followed queue moves between two URIs at every refresh.
    std::vector<std::string> collections;
    for (int i = 0; i < 40; ++i) {
        collections.push_back(
            queueCollection2({{"Q1", "Print", "Persistent", i % 2 == 0 ? "/jq/Q1" : "/jq/Q1b"},
                              {"Q2", "Print", "Persistent", "/jq/Q2"}}));
    }
    const std::vector<std::string> followedJobs = {jobs2(2, "Running", {printJob2(kJobA)}),
                                                   jobs2(3, "Paused", {printJob2(kJobA), printJob2(kJobB)})};
    startPrinter(
        script(bodies(kDiscoveryRoute, {kDiscoveryWithQueues}) + "," +
               bodies("GET /jq/JobQueueCollection", collections) + "," +
               bodies("GET /jq/Q1/jobs/all", followedJobs) + "," +
               bodies("GET /jq/Q1b/jobs/all", followedJobs) + "," +
               bodies("GET /jq/Q2/jobs/all", {jobs2(4, "Running", {printJob2(kJobB)}),
                                              jobs2(5, "Running", {printJob2(kJobA), printJob2(kJobB)})})));
    qmowsRetrieval& retrieval = pollOnce();
    const auto objects = queues(retrieval, "");
    ASSERT_EQ(objects.size(), 2u);
    Tolvane::JobQueueImpl& followed = *objects[0];
    Tolvane::JobQueueImpl& unfollowed = *objects[1];
    retrieval.removeJobQueue("Q2");

    const int kRounds = 30;
    std::atomic<int> clientsDone{0};
    const bool finished = finishesWithin(std::chrono::seconds(60), [&] {
        std::thread updater([&] {
            for (int i = 0; i < kRounds || clientsDone.load() < 2; ++i) {
                retrieval.update(false);
                retrieval.refreshJobQueueCollection();
            }
        });
        std::thread snapshots([&] {
            for (int i = 0; i < kRounds; ++i) {
                unfollowed.deleteJobQueueSnapshot(unfollowed.getJobQueueSnapshot(-1));
            }
            ++clientsDone;
        });
        std::thread subscriptions([&] {
            RecordingQueueSubscriber subscriber;
            for (int i = 0; i < kRounds; ++i) {
                followed.deleteJobQueueSnapshot(followed.subscribe(subscriber.status(), queueMs(0), -1));
                followed.unsubscribe(subscriber.status(), false);
            }
            ++clientsDone;
        });
        snapshots.join();
        subscriptions.join();
        updater.join();
    });
    ASSERT_TRUE(finished) << "a client and the updater wait for each other";
    const auto entries = retrieval.jobQueueEntries();
    ASSERT_EQ(entries.size(), 1u) << "the subscriptions gave back every reference they took";
    EXPECT_EQ(entries[0].name, "Q1");
    EXPECT_EQ(entries[0].references, 1u);
}

}  // namespace
