// The retrieval's job-queue getter against the fake printer: the queue
// collection read into queue objects (its path, its faults, the client UUID
// of the job queries), the registry of followed queues with its references
// and the polls' reads from the last number, and the refresh after the
// printer came back from Unreachable.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/JobQueueFixture.h"
#include "ws/support/JobQueueTestSupport.h"

namespace {

// Checks how the retrieval turns the printer's queue collection into queue objects and keeps their
// jobs up to date. Where a test calls queues(), that call reads the collection and then the jobs
// of the queues it makes, and registers each with one reference and the number from its jobs
// reply. The registry entry is the state the rest works on: polls ask for jobs from its number,
// subscribing adds a reference, unsubscribing takes one, and without an entry no jobs are polled.
// Many checks compare the requests recorded after a mark, so both order and absence count.
const std::string kCollectionGet = "GET /jq/JobQueueCollection";

class WSJobQueueGetterTest : public JobQueueRetrievalTest {};

TEST_F(WSJobQueueGetterTest, TwoQueuesAreMadeInDocumentOrderAndReadOnce) {
    startPrinter(script(bodies(kDiscoveryRoute, {kDiscoveryWithQueues}) + "," +
                        bodies(kCollectionGet, {queueCollection2({{"Q1", "Print", "Persistent", "/jq/Q1"},
                                                                  {"Q2", "x", "NotPersistent", "/jq/Q2"},
                                                                  {"Q3", "Print", "Persistent", "//h/q"}})}) +
                        "," + bodies("GET /jq/Q1/jobs/all", {jobs2(4, "Running", {printJob2(kJobA)})}) + "," +
                        bodies("GET /jq/Q2/jobs/all", {jobs2(9, "Running", {})})));
    // The first poll comes before the mark, so its discovery read is not among the compared
    // requests.
    qmowsRetrieval& retrieval = pollOnce();
    const size_t mark = requestCount();
    LogCapture capture;
    const auto first = queues(retrieval, "C-1");

    ASSERT_EQ(first.size(), 2u) << "the item that names another host makes no queue";
    // This counts the items in the document, Q3 included, and not the queues made from them.
    EXPECT_EQ(capture.count("Printer has 3 job queues"), 1u);
    EXPECT_EQ(capture.count("//h/q"), 2u) << "one error line for it, and its echo";
    EXPECT_EQ(first[0]->getName(), "Q1");
    EXPECT_EQ(first[1]->getName(), "Q2");
    EXPECT_TRUE(first[0]->isPersistent());
    EXPECT_FALSE(first[1]->isPersistent());
    EXPECT_EQ(first[0]->getType(), (OptionalEnum<Tolvane::IJobQueueTypes::QueueType>(
                                       true, Tolvane::IJobQueueTypes::QueueTypePrint)));
    // An unrecognised type text, here x, gives a value that is set to unknown and not an unset
    // one.
    EXPECT_EQ(first[1]->getType(), (OptionalEnum<Tolvane::IJobQueueTypes::QueueType>(
                                       true, Tolvane::IJobQueueTypes::QueueTypeUnknownByTLH)));
    // One collection read, then the jobs of each queue in the collection's order, from number 0 as
    // nothing was read before.
    EXPECT_EQ(requestsFrom(mark),
              (std::vector<std::string>{kCollectionGet, jobsGet("/jq/Q1", 0) + "&withPagesFromClientUUID=C-1",
                                        jobsGet("/jq/Q2", 0) + "&withPagesFromClientUUID=C-1"}));
    const auto entries = retrieval.jobQueueEntries();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].name, "Q1");
    EXPECT_EQ(entries[0].jobsUri, "/jq/Q1/jobs/all");
    EXPECT_EQ(entries[0].references, 1u);
    EXPECT_EQ(entries[0].modificationNumber, 4u);
    EXPECT_EQ(entries[1].references, 1u);
    EXPECT_EQ(entries[1].modificationNumber, 9u);
    EXPECT_EQ(jobUuids(*first[0]), std::vector<std::string>{kJobA});

    // Later calls hand out the same objects, ask nothing, keep the UUID.
    const size_t later = requestCount();
    EXPECT_EQ(queues(retrieval, "C-2"), first);
    EXPECT_EQ(requestCount(), later);
    // C-1 stays although the last call passed C-2: the UUID of the call that made the queues is
    // kept for later queries too.
    EXPECT_EQ(retrieval.buildJobsQuery("/jq/Q1/jobs/all", 4),
              "/jq/Q1/jobs/all?fromModificationNumber=4&withPagesFromClientUUID=C-1");
}

TEST_F(WSJobQueueGetterTest, FirstGenerationCollectionAndJobs) {
    const std::string root = "/QMOWebServices/TL/JQ";
    // The download queue's jobs route answers with a collection document, so one queue gets a
    // reply of the wrong kind while the other gets a good one.
    startPrinter(script(
        bodies(kDiscoveryRoute, {discovery1({{"JobQueueSystem", root, 1}})}) + "," +
        route("GET " + root + "/JobQueueCollection", R"({"file": "jobqueuecollection1.xml"})") + "," +
        route("GET " + root + "/Queue/print-0001/jobs/all", R"({"file": "jobqueuesnapshot1.xml"})") + "," +
        route("GET " + root + "/Queue/download-0002/jobs/all", R"({"file": "jobqueuecollection1.xml"})")));
    qmowsRetrieval& retrieval = pollOnce();
    LogCapture capture;
    const auto objects = queues(retrieval, "");
    // A jobs reply of the wrong kind costs only the jobs: the download queue still gets its object
    // and its registry entry.
    ASSERT_EQ(objects.size(), 2u);
    EXPECT_EQ(capture.count("Using qmowsns24__JobQueueCollection"), 1u);
    EXPECT_EQ(capture.count("Using qmowsns24__JobQueueSnapshot"), 1u);
    EXPECT_EQ(capture.count("Unexpected JobQueueSnapshot object"), 2u)
        << "the download queue's reply, told by the read and by the queue";
    // The name comes from the document and not from the URI, whose last part is print-0001.
    EXPECT_EQ(objects[0]->getName(), "PrintQueue");
    EXPECT_TRUE(objects[0]->isPersistent());
    EXPECT_FALSE(objects[1]->isPersistent());
    EXPECT_EQ(objects[1]->getType().value, Tolvane::IJobQueueTypes::QueueTypeDownload);
    EXPECT_EQ(objects[0]->getStatus().value, Tolvane::IJobQueueTypes::QueueStatusPauseInProgress);
    EXPECT_EQ(jobUuids(*objects[0]), std::vector<std::string>{"0B1E0000-0000-4000-8000-000000000002"})
        << "the scan job is left out";
    const auto entries = retrieval.jobQueueEntries();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].modificationNumber, 12u);
    EXPECT_EQ(entries[1].modificationNumber, 0u) << "another document reads from 0 again";
}

// A call that makes no queue leaves nothing to hand out, so the second call reads the collection
// and logs the line again. The expected count is therefore twice linesPerCall: 4 for a warning
// with its echo, 2 for the line without one.
TEST_F(WSJobQueueGetterTest, CollectionPathAndFaults) {
    struct Case {
        const char* name;
        bool withNode;
        std::string collectionRoute;
        const char* line;
        size_t linesPerCall;  // a warning comes with its echo
        std::string path;
    };
    // Without a JobQueueSystem node the warning is logged, but the collection is still read, from
    // this default path.
    const std::string defaultGet = "GET /QMOWebServices/TL/JQ/JobQueueCollection";
    const Case cases[] = {
        {"no JobQueueSystem node", false, bodies(defaultGet, {queueCollection2({})}),
         "Job Queue Url is empty. WS discovery does not have JQ tree", 2, defaultGet},
        {"no document", true, route(kCollectionGet, R"({"status": 404})"), "WS is not reporting queues", 2,
         kCollectionGet},
        {"another document", true, bodies(kCollectionGet, {jobs2(1, "", {})}),
         "Unexpected JobQueueCollection object", 1, kCollectionGet},
    };
    for (const Case& c : cases) {
        const std::string discovery =
            c.withNode ? kDiscoveryWithQueues : discovery2({{"Identification", "/id", 0}});
        startPrinter(script(bodies(kDiscoveryRoute, {discovery}) + "," + c.collectionRoute));
        qmowsRetrieval& retrieval = pollOnce();
        const size_t mark = requestCount();
        LogCapture capture;
        EXPECT_TRUE(queues(retrieval, "").empty()) << c.name;
        EXPECT_TRUE(queues(retrieval, "").empty()) << c.name;
        EXPECT_EQ(capture.count(c.line), 2 * c.linesPerCall) << c.name;
        EXPECT_EQ(requestsFrom(mark), (std::vector<std::string>{c.path, c.path}))
            << c.name << ": asked again while no queue exists";
        printer_.stop();
    }
}

// An empty UUID leaves the parameter out. Other text is percent-encoded: the ampersand in a&b
// becomes %26, as otherwise b would start a parameter of its own. The hex digits and hyphens of a
// UUID pass unchanged.
TEST_F(WSJobQueueGetterTest, ClientUuidOfTheJobQueries) {
    const struct {
        std::string uuid;
        std::string query;
    } cases[] = {
        {"", "fromModificationNumber=0"},
        {"a&b", "fromModificationNumber=0&withPagesFromClientUUID=a%26b"},
        {"0f8fad5b-d9cb-469f-a165-70867728950e",
         "fromModificationNumber=0&withPagesFromClientUUID=0f8fad5b-d9cb-469f-a165-70867728950e"},
    };
    // Each pass sets up a printer and a poll of its own, since the UUID from the first queues()
    // call sticks.
    for (const auto& c : cases) {
        startPrinter(
            script(bodies(kDiscoveryRoute, {kDiscoveryWithQueues}) + "," +
                   bodies(kCollectionGet, {queueCollection2({{"Q1", "Print", "Persistent", "/jq/Q1"}})}) +
                   "," + bodies("GET /jq/Q1/jobs/all", {jobs2(1, "", {})})));
        qmowsRetrieval& retrieval = pollOnce();
        ASSERT_EQ(queues(retrieval, c.uuid).size(), 1u);
        const auto requests = printer_.requests();
        ASSERT_FALSE(requests.empty());
        EXPECT_EQ(requests.back().path, "/jq/Q1/jobs/all");
        EXPECT_EQ(requests.back().query, c.query) << c.uuid;
        printer_.stop();
    }
}

TEST_F(WSJobQueueGetterTest, ReferencesAndThePollsReadFromTheLastNumber) {
    // The jobs routes include the query, so the number asked for picks the reply: 0 gives number
    // 7, 7 gives 0x100000009, and 9 gives a 404.
    startPrinter(
        script(bodies(kDiscoveryRoute, {kDiscoveryWithQueues}) + "," +
               bodies(kCollectionGet, {queueCollection2({{"Q1", "Print", "Persistent", "/jq/Q1"}})}) + "," +
               bodies(jobsGet("/jq/Q1", 0), {jobs2(7, "Running", {printJob2(kJobA)})}) + "," +
               bodies(jobsGet("/jq/Q1", 7),
                      {jobs2(0x100000009ULL, "Running", {printJob2(kJobA), printJob2(kJobB)})}) +
               "," + route(jobsGet("/jq/Q1", 9), R"({"status": 404})")));
    qmowsRetrieval& retrieval = pollOnce();
    // This call takes the first reference; those of the subscriptions below come on top of it.
    Tolvane::JobQueueImpl& queue = *queues(retrieval, "").at(0);
    auto references = [&retrieval] {
        const auto entries = retrieval.jobQueueEntries();
        return entries.empty() ? 0u : entries[0].references;
    };

    // Polls go on from the last number: its low 32 bits.
    size_t mark = requestCount();
    // The reply to 7 carries 0x100000009, which is 4294967305. Less 2^32 that leaves 9, the number
    // the next poll asks from.
    EXPECT_TRUE(retrieval.update(false));
    EXPECT_EQ(requestsFrom(mark), (std::vector<std::string>{kDiscoveryGet, jobsGet("/jq/Q1", 7)}));
    EXPECT_EQ(retrieval.jobQueueEntries()[0].modificationNumber, 9u);
    EXPECT_EQ(queue.getVersion(), 0x100000009ULL) << "the queue's stamp takes all 64 bits";
    EXPECT_EQ(jobUuids(queue), (std::vector<std::string>{kJobA, kJobB}));

    LogCapture capture;
    mark = requestCount();
    // A 404 for one queue's jobs does not fail the poll. It leaves the jobs as they were and puts
    // the number back to 0.
    EXPECT_TRUE(retrieval.update(false));
    EXPECT_EQ(capture.count("No jobs info returned at queue /jq/Q1/jobs/all?fromModificationNumber=9"), 2u)
        << "a warning and its echo";
    EXPECT_EQ(jobUuids(queue), (std::vector<std::string>{kJobA, kJobB})) << "nothing applied";
    EXPECT_TRUE(retrieval.update(false));
    EXPECT_EQ(requestsFrom(mark), (std::vector<std::string>{kDiscoveryGet, jobsGet("/jq/Q1", 9),
                                                            kDiscoveryGet, jobsGet("/jq/Q1", 0)}))
        << "a poll without document asks for everything next";

    // Two subscriptions and two unsubscribes leave the first reference.
    RecordingQueueSubscriber subscriber;
    std::vector<Tolvane::IJobQueueSystemStatus::IJobQueueSnapshot*> snapshots;
    snapshots.push_back(queue.subscribe(subscriber.status(), queueMs(0), -1));
    snapshots.push_back(queue.subscribeWithPriority(subscriber.status(), 0, queueMs(0), -1));
    EXPECT_EQ(references(), 3u);
    queue.unsubscribe(subscriber.status(), false);
    queue.unsubscribe(subscriber.status(), false);
    EXPECT_EQ(references(), 1u);
    mark = requestCount();
    snapshots.push_back(queue.getJobQueueSnapshot(-1));
    EXPECT_EQ(requestCount(), mark) << "a followed queue's snapshot reads nothing";

    // The third unsubscribe ends the following: nothing is polled, and a
    // snapshot reads everything again.
    queue.unsubscribe(subscriber.status(), false);
    EXPECT_TRUE(retrieval.jobQueueEntries().empty());
    mark = requestCount();
    EXPECT_TRUE(retrieval.update(false));
    snapshots.push_back(queue.getJobQueueSnapshot(-1));
    // The discovery read is all the poll does; the jobs read from 0 belongs to the snapshot, as
    // there is no entry left to take a number from.
    EXPECT_EQ(requestsFrom(mark), (std::vector<std::string>{kDiscoveryGet, jobsGet("/jq/Q1", 0)}));
    EXPECT_TRUE(retrieval.jobQueueEntries().empty()) << "a snapshot does not register";

    // A new subscription registers again with the number it read.
    snapshots.push_back(queue.subscribe(subscriber.status(), queueMs(0), -1));
    ASSERT_EQ(retrieval.jobQueueEntries().size(), 1u);
    EXPECT_EQ(retrieval.jobQueueEntries()[0].references, 1u);
    // The subscription read from 0, and that reply carries 7; the number from before the last
    // unsubscribe is not taken up again.
    EXPECT_EQ(retrieval.jobQueueEntries()[0].modificationNumber, 7u);
    queue.unsubscribe(subscriber.status(), false);
    // Each snapshot the queue handed out goes back to it for deletion, also those taken before the
    // queue lost its registry entry.
    for (auto* snapshot : snapshots) {
        queue.deleteJobQueueSnapshot(snapshot);
    }
}

TEST_F(WSJobQueueGetterTest, RegistryOperations) {
    startPrinter(script(bodies(kDiscoveryRoute, {discovery2({})})));
    qmowsRetrieval& retrieval = pollOnce();
    // The entries carry no queue object, which suits this test because it polls before adding them
    // and not after.
    retrieval.addJobQueue("Q", "/q/jobs/all", nullptr, 5, false);
    retrieval.addJobQueue("Q", "/other/jobs/all", nullptr, 8, true);
    ASSERT_EQ(retrieval.jobQueueEntries().size(), 1u);
    EXPECT_EQ(retrieval.jobQueueEntries()[0].references, 2u);
    EXPECT_EQ(retrieval.jobQueueEntries()[0].jobsUri, "/q/jobs/all") << "a known name keeps its entry";
    EXPECT_EQ(retrieval.jobQueueEntries()[0].modificationNumber, 5u);
    EXPECT_FALSE(retrieval.findJobQueue("q", true)) << "names compare byte for byte";
    EXPECT_FALSE(retrieval.findJobQueue("Q ", true));
    retrieval.addJobQueue("R", "/r/jobs/all", nullptr, 0, true);
    // R is added with true, like the second add of Q, and still has one reference: on a new name
    // the flag adds nothing.
    EXPECT_EQ(retrieval.jobQueueEntries()[1].references, 1u) << "a new entry starts with one reference";
    // Two references need two removals before the entry goes. R then moves up to index 0.
    retrieval.removeJobQueue("Q");
    retrieval.removeJobQueue("Q");
    ASSERT_EQ(retrieval.jobQueueEntries().size(), 1u);
    EXPECT_EQ(retrieval.jobQueueEntries()[0].name, "R");
    retrieval.removeJobQueue("Q");
    EXPECT_EQ(retrieval.jobQueueEntries().size(), 1u) << "an unknown name changes nothing";
}

TEST_F(WSJobQueueGetterTest, BackFromUnreachableAQueueAtANewUriIsReadFromZero) {
    const char* statusUri = "/QMOWebServices/TL/DeviceStatus.xml";
    const std::string discovery = discovery2({{"DeviceStatus", statusUri, 3}, {"JobQueueSystem", "/jq", 1}});
    // Both starts of the printer share these routes and differ in the collection, so the new URI
    // of Q1 can only be learnt by reading the collection again.
    const std::string common =
        bodies(kDiscoveryRoute, {discovery}) + "," +
        route(std::string("GET ") + statusUri, R"({"file": "devicestatus2.xml"})") + "," +
        bodies("GET /jq/Q1/jobs/all", {jobs2(3, "Running", {printJob2(kJobA)})}) + "," +
        bodies("GET /jq2/Q1/jobs/all", {jobs2(5, "Running", {printJob2(kJobA)})}) + ",";
    startPrinter(script(
        common + bodies(kCollectionGet, {queueCollection2({{"Q1", "Print", "Persistent", "/jq/Q1"},
                                                           {"Q2", "Print", "Persistent", "/jq/Q2"}})})));
    qmowsRetrieval& retrieval = makeRetrieval(0x42, true);
    EXPECT_TRUE(retrieval.update(true));
    const auto objects = queues(retrieval, "");
    ASSERT_EQ(objects.size(), 2u);
    // Q2 leaves the registry but its object lives on, so the later refresh meets one followed and
    // one unfollowed queue.
    retrieval.removeJobQueue("Q2");
    printer_.stop();
    // With the printer stopped the poll fails and the status becomes Unreachable; the next good
    // poll then reads the collection again.
    EXPECT_FALSE(retrieval.update(false));
    EXPECT_EQ(topLevelStatus(), PrinterStatusUnreachable);

    // The printer is back with Q1 elsewhere and Q2 at a URI of another host.
    startPrinter(
        script(common +
               bodies(kCollectionGet, {queueCollection2({{"Q1", "Print", "Persistent", "/jq2/Q1"},
                                                         {"Q2", "Print", "Persistent", "//h/Q2"}})}) +
               "," + route("PUT /jq2/Q1/control/pause", R"({"status": 200})")));
    const size_t mark = requestCount();
    EXPECT_TRUE(retrieval.update(false));
    // The collection read has to come before the jobs, so that they are asked for at the new URI.
    // They are read from 0 and not from 3, the number the old URI gave.
    EXPECT_EQ(requestsFrom(mark), (std::vector<std::string>{kDiscoveryGet, std::string("GET ") + statusUri,
                                                            kCollectionGet, jobsGet("/jq2/Q1", 0)}));
    EXPECT_EQ(retrieval.jobQueueEntries().at(0).jobsUri, "/jq2/Q1/jobs/all");
    EXPECT_EQ(retrieval.jobQueueEntries().at(0).modificationNumber, 5u);
    EXPECT_EQ(objects[0]->getJobQueueUrl(), "/jq2/Q1");
    EXPECT_EQ(objects[1]->getJobQueueUrl(), "/jq/Q2") << "a URI that is no printer path is ignored";
    // The collection lists Q2 again, but a refresh does not register a queue that is no longer
    // followed.
    EXPECT_EQ(retrieval.jobQueueEntries().size(), 1u);

    const size_t beforePause = requestCount();
    EXPECT_TRUE(objects[0]->pause());
    const auto sent = requestsFrom(beforePause);
    // Only the last request is compared, so pause may send others before the PUT.
    EXPECT_EQ(sent.back(), "PUT /jq2/Q1/control/pause") << "operations use the new URI";
}

TEST_F(WSJobQueueGetterTest, RefreshWithAnEmptyRegistryRequestsNothing) {
    startPrinter(
        script(bodies(kDiscoveryRoute, {kDiscoveryWithQueues}) + "," +
               bodies(kCollectionGet, {queueCollection2({{"Q1", "Print", "Persistent", "/jq/Q1"}})}) + "," +
               bodies("GET /jq/Q1/jobs/all", {jobs2(1, "", {})})));
    qmowsRetrieval& retrieval = pollOnce();
    ASSERT_EQ(queues(retrieval, "").size(), 1u);
    retrieval.removeJobQueue("Q1");
    const size_t mark = requestCount();
    // With no queue followed the refresh skips the collection read, yet the schema generation is 0
    // afterwards.
    retrieval.refreshJobQueueCollection();
    EXPECT_EQ(requestCount(), mark);
    EXPECT_EQ(retrieval.session().getSchemaGeneration(), 0) << "the next reply detects the generation again";
}

}  // namespace
