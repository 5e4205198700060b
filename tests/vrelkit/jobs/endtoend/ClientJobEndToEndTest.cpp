// The client job layer over a printer model read from the fake printer's
// web services: a job document reaches the client's queue and job
// subscribers converted, and print-job operations reach the printer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "printer/jobs/JobModelEventQueues.h"
#include "printer/root/Printer.h"
#include "vrelkit/PrinterVrel/jobs/JobQueueSystemVrelImpl.h"
#include "vrelkit/jobs/ClientJobFixture.h"
#include "ws/support/JobQueueTestSupport.h"

namespace {

// Drives the client job layer against a scripted fake printer in both directions: a changed job
// document has to come out as one callback per subscriber, and a client call has to go out as a
// request or be refused. startQueue installs the script before the first poll, the retrieval then
// feeds the Printer model, and the client queue system sits on top of that model. The first test
// polls again to get the second job document; the other compares request counts to show that
// nothing was sent.
const std::string kCollectionGet = "GET /jq/JobQueueCollection";

std::string withStatus(const char* status) {
    return printJob2(
        kJobA, std::string("<tlws:Status><tlws:JobStatus>") + status + "</tlws:JobStatus></tlws:Status>");
}

// Takes the pair once, so both flushes act on the same queues; without queueEvents it gives false
// at once, and the job events are flushed only after the queue events went through.
bool flushWorkers() {
    const Tolvane::JobModelEventQueues::Pair pair = Tolvane::JobModelEventQueues::current();
    return pair.queueEvents != nullptr && ::flush(*pair.queueEvents) && ::flush(*pair.jobEvents);
}

class ClientJobEndToEndTest : public JobQueueRetrievalTest {
protected:
    void startQueue(const std::string& more = "") {
        startPrinter(
            script(bodies(kDiscoveryRoute, {kDiscoveryWithQueues}) + "," +
                   bodies(kCollectionGet, {queueCollection2({{"P", "Print", "Persistent", "/jq/P"}})}) + "," +
                   bodies(jobsGet("/jq/P", 0), {jobs2(7, "Running", {withStatus("Processing")})}) + "," +
                   bodies(jobsGet("/jq/P", 7), {jobs2(8, "Running", {withStatus("Printing")})}) + more));
    }
};

TEST_F(ClientJobEndToEndTest, NextJobDocumentReachesQueueAndJobSubscribersOnce) {
    startQueue(R"(, "POST /jq/Job/control/resume": [{"status": 200, "body": ""}])");
    qmowsRetrieval& retrieval = pollOnce();
    Tolvane::Printer model(address(), &retrieval, retrieval.getGetters());
    Tolvane::JobQueueSystemVrelImpl system(&model);
    const std::vector<ClientQueue*> queues = system.getJobQueues("");
    ASSERT_EQ(queues.size(), 1u);
    ClientQueue& queue = *queues[0];
    EXPECT_EQ(queue.getName(), "P");

    ClientSubscriber queueSubscriber;
    ClientSubscriber jobSubscriber;
    queue.deleteJobQueueSnapshot(queue.subscribe(queueSubscriber.status(), 0, -1));
    // A null result covers both a missing job and one that is not a 2D print job.
    auto* job = dynamic_cast<IJobQueueSystemStatusVrel::IJob2DPrint*>(queue.acquireJob(kJobA));
    ASSERT_NE(job, nullptr);
    IJobQueueSystemStatusVrel::IJobSnapshot* first = job->subscribe(jobSubscriber.job(), 0);
    EXPECT_EQ(first->getJobStatus(), 10);  // PROCESSING
    job->deleteSnapshot(first);
    // Events raised by subscribing have to be delivered before the clears, or they would be
    // counted with the update's.
    ASSERT_TRUE(flushWorkers());
    queueSubscriber.clear();
    jobSubscriber.clear();

    EXPECT_TRUE(retrieval.update(false));
    ASSERT_TRUE(eventually([&] { return queueSubscriber.count() == 1 && jobSubscriber.count() == 1; }));
    // The wait above can end at the first callback of each subscriber; settling and flushing again
    // gives a duplicate the time to show up before the counts are checked.
    settle();
    ASSERT_TRUE(flushWorkers());
    ASSERT_EQ(queueSubscriber.count(), 1u);
    EXPECT_EQ(queueSubscriber.calls()[0].records,
              (std::vector<ClientCall::Record>{{2, kJobA, 0}}));  // JOB_CHANGED, RUNNING
    EXPECT_EQ(queueSubscriber.calls()[0].queueType, 1);
    ASSERT_EQ(jobSubscriber.count(), 1u);
    EXPECT_EQ(jobSubscriber.calls()[0].jobUuid, kJobA);
    EXPECT_EQ(jobSubscriber.calls()[0].records, (std::vector<ClientCall::Record>{{0, "", 21}}));  // PRINTING

    // resume has to push the request count past this mark, so the last request is its own.
    const size_t mark = requestCount();
    EXPECT_TRUE(job->resume(true, 4, 13));
    const auto requests = printer_.requests();
    ASSERT_GT(requests.size(), mark);
    EXPECT_EQ(requests.back().method + " " + requests.back().path, "POST /jq/Job/control/resume");
    EXPECT_NE(requests.back().body.find("Roll2"), std::string::npos) << requests.back().body;
    EXPECT_NE(requests.back().body.find(kJobA), std::string::npos);

    job->unsubscribe(jobSubscriber.job(), false);
    queue.releaseJob(job);
    queue.unsubscribe(queueSubscriber.status(), false);
}

TEST_F(ClientJobEndToEndTest, WebServiceQueueRefusesWhatItCannotDo) {
    startQueue();
    qmowsRetrieval& retrieval = pollOnce();
    Tolvane::Printer model(address(), &retrieval, retrieval.getGetters());
    Tolvane::JobQueueSystemVrelImpl system(&model);
    const std::vector<ClientQueue*> queues = system.getJobQueues("");
    ASSERT_EQ(queues.size(), 1u);
    IJobQueueSystemStatusVrel::IJob* job = queues[0]->acquireJob(kJobA);
    ASSERT_NE(job, nullptr);
    // Taken after acquireJob, so requests made by earlier steps do not count.
    const size_t mark = requestCount();
    const struct {
        const char* text;
        bool (*call)(ClientQueue&, IJobQueueSystemStatusVrel::IJob*);
    } cases[] = {
        {"Error: addJobToBack not implement in WS",
         [](ClientQueue& q, IJobQueueSystemStatusVrel::IJob* j) { return q.addJobToBack(j, 1); }},
        {"Error: addJobToFront not implement in WS",
         [](ClientQueue& q, IJobQueueSystemStatusVrel::IJob* j) { return q.addJobToFront(j, 1); }},
        {"Error: setJobPriority not implement in WS",
         [](ClientQueue& q, IJobQueueSystemStatusVrel::IJob*) { return q.setJobPriority(kJobA, 2); }},
    };
    // A fresh capture per row limits the count of one to that call's own report.
    for (const auto& c : cases) {
        LogCapture capture;
        EXPECT_FALSE(c.call(*queues[0], job)) << c.text;
        EXPECT_EQ(assertions(capture, c.text), 1u) << c.text;
    }
    EXPECT_EQ(requestCount(), mark) << "nothing sent";
    queues[0]->releaseJob(job);
}

}  // namespace
