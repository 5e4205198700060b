// Client queues, jobs and print jobs over the landed job model: the
// snapshots they build and the operations they pass on.
#include "vrelkit/PrinterVrel/jobs/JobQueueVrelImpl.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "vrelkit/jobs/ClientJobFixture.h"

namespace {

using Tolvane::IJobTypes;
using ClientJob2D = IJobQueueSystemStatusVrel::IJob2D;
using ClientPrint = IJobQueueSystemStatusVrel::IJob2DPrint;
using ClientSnapshot2D = IJobQueueSystemStatusVrel::IJob2DSnapshot;

// Collects the job uuids in snapshot order, so one comparison checks both which jobs are listed
// and their order.
std::vector<std::string> clientUuidsOf(const IJobQueueSystemStatusVrel::IJobQueueSnapshot* snapshot) {
    std::vector<std::string> out;
    for (const IJobQueueSystemStatusVrel::IJobSnapshot* job : snapshot->getJobs()) {
        out.push_back(job->getJobUuid());
    }
    return out;
}

using ClientSnapshotTest = ClientQueueFixture;

// The model's answer has three entries, of which one has no job. The client snapshot still counts
// three but lists two.
TEST_F(ClientSnapshotTest, QueueSnapshotListsOnePrintJobPerEntryThatHasAJob) {
    setOrder({1, 2});
    core.withJoblessEntry = true;
    IJobQueueSystemStatusVrel::IJobQueueSnapshot* snapshot = client->getJobQueueSnapshot(0);
    ASSERT_NE(snapshot, nullptr);
    // The count includes the jobless entry, so getNumJobs() must not be used as the bound for
    // indexing getJobs(), which holds two here.
    EXPECT_EQ(snapshot->getNumJobs(), 3);
    EXPECT_EQ(clientUuidsOf(snapshot), texts({1, 2}));
    EXPECT_EQ(snapshot->getJobQueue(), client.get());
    for (IJobQueueSystemStatusVrel::IJobSnapshot* job : snapshot->getJobs()) {
        EXPECT_NE(dynamic_cast<ClientPrint*>(job->getJob()), nullptr);
        EXPECT_EQ(job->getJobStatus(), 1);  // the model's first status, CONNECTED
    }
    // Deleting the client snapshot must also give back the model snapshot behind it, exactly once;
    // otherwise the active count would stay above zero.
    client->deleteJobQueueSnapshot(snapshot);
    EXPECT_EQ(queue->getNumActiveSnapshots(), 0u);
    EXPECT_EQ(core.callsOf("deleteJobQueueSnapshot").size(), 1u);
}

// The first half records what reaches a stubbed queue, to see the converted filter; the second
// runs the same query on the fixture's queue, to see what it selects.
TEST_F(ClientSnapshotTest, StatusQueryConvertsTheFilterAndANullAnswerGivesNull) {
    NamedStubQueue stub;
    RecordingCoreQueue recorded(&stub);
    Tolvane::JobQueueVrelImpl overStub(&recorded);
    // The filter is converted entry by entry: 21 becomes 22, -1 becomes the unknown 0, and the
    // unlisted 40 also falls back to 0. Neither zero is dropped or merged, and the trailing 2
    // passes through unchanged.
    EXPECT_EQ(overStub.getJobQueueSnapshotWithStatus({21, -1, 40}, 2), nullptr);
    EXPECT_EQ(recorded.calls(), std::vector<std::string>{"getJobQueueSnapshotWithStatus 22 0 0 2"});

    setOrder({1, 2});
    // Only job 2 gets the status that clients see as 21, so the filter {21} must leave job 1 out.
    setJobStatus(2, IJobTypes::JobStatusPrinting);
    auto* printing = client->getJobQueueSnapshotWithStatus({21}, -1);
    ASSERT_NE(printing, nullptr);
    EXPECT_EQ(clientUuidsOf(printing), texts({2}));
    client->deleteJobQueueSnapshot(printing);
}

// Page 1 gets two differently built lengths, to check both the conversion to microns and the
// handling of fractions.
TEST_F(ClientSnapshotTest, JobSnapshotHasOnePageSnapshotPerPageInMicrons) {
    setOrder({1});
    changeJob(1, [](Tolvane::Job& job) {
        // The pages have to exist before findPage(1) can return one to edit.
        job.pageCollectionUpdated({0, 1, 2});
        Tolvane::Page* page = job.findPage(1);
        // The page is locked before its settings, and the two are unlocked in reverse order.
        page->lock();
        page->settings()->lock();
        // With a zero first argument 297.9 is read back as 297, so the fraction is cut off, not
        // rounded. The height reads back as 500, which is 0.5 * 25400 / 25.4.
        page->settings()->setPageWidth(Length(0.0, 297.9));
        page->settings()->setPageHeight(Length(25.4, 0.5));
        page->settings()->unlock();
        page->unlock();
    });
    ClientJob2D* job = dynamic_cast<ClientJob2D*>(client->acquireJob(uuidText(1)));
    ASSERT_NE(job, nullptr);
    auto* snapshot = dynamic_cast<ClientSnapshot2D*>(job->getSnapshot());
    ASSERT_NE(snapshot, nullptr);
    ASSERT_EQ(snapshot->getPages().size(), 3u);
    // Page numbers start at 0 and match the list index. The back pointers must be the very job and
    // snapshot objects the caller holds, not equal copies.
    for (uint64_t i = 0; i < 3; ++i) {
        const IJobQueueSystemStatusVrel::IPage2DSnapshot* page = snapshot->getPages()[i];
        EXPECT_EQ(page->getPageNumber(), i);
        EXPECT_EQ(page->getJob(), job);
        EXPECT_EQ(page->getJobSnapshot(), snapshot);
    }
    EXPECT_EQ(snapshot->getPages()[1]->getSettings()->getPageWidth(), 297u);
    EXPECT_EQ(snapshot->getPages()[1]->getSettings()->getPageHeight(), 500u);
    EXPECT_EQ(snapshot->getJobUuid(), uuidText(1));
    // The snapshot is given back before the job it came from, and the model's count confirms that
    // nothing stays held.
    job->deleteSnapshot(snapshot);
    EXPECT_EQ(coreJob(1)->getNumActiveSnapshots(), 0u);
    client->releaseJob(job);
}

// Makes a change that leaves the status alone and then one that sets it, to show that -1 in a
// record stands for no status in this change.
TEST_F(ClientSnapshotTest, JobChangeWithoutAStatusRecordReportsMinusOne) {
    setOrder({1});
    ClientSubscriber subscriber(clock);
    auto* job = client->acquireJob(uuidText(1));
    ASSERT_NE(job, nullptr);
    // subscribe() returns a snapshot that the caller has to delete, even when, as here, it is not
    // looked at.
    job->deleteSnapshot(job->subscribe(subscriber.job(), 0));
    // The counts below are exact, so the flush comes after subscribing and before the first
    // change.
    ASSERT_TRUE(flushAll());
    setJobName(1, "renamed");
    // Waiting for the first call before making the next change keeps the two apart, as calls[0]
    // and calls[1] are checked separately.
    ASSERT_TRUE(eventually([&] { return subscriber.count() == 1; }));
    setJobStatus(1, IJobTypes::JobStatusPrinting);
    ASSERT_TRUE(eventually([&] { return subscriber.count() == 2; }));
    const std::vector<ClientCall> calls = subscriber.calls();
    ASSERT_EQ(calls[0].records.size(), 1u);
    EXPECT_EQ(calls[0].records[0], (ClientCall::Record{0, "", -1}));
    EXPECT_EQ(calls[1].records[0], (ClientCall::Record{0, "", 21}));
    EXPECT_EQ(calls[1].jobUuid, uuidText(1));
    // The subscription ends before the job is released, since it was made through that job.
    job->unsubscribe(subscriber.job(), false);
    client->releaseJob(job);
}

TEST_F(ClientSnapshotTest, JobChangesAndSnapshotsCarryTheModelsPageCountAndPriority) {
    setOrder({1});
    ClientSubscriber subscriber(clock);
    auto* job = dynamic_cast<ClientJob2D*>(client->acquireJob(uuidText(1)));
    ASSERT_NE(job, nullptr);
    job->deleteSnapshot(job->subscribe(subscriber.job(), 0));
    ASSERT_TRUE(flushAll());
    // Both values are set in one changeJob and are expected in a single call to the subscriber,
    // not two.
    changeJob(1, [](Tolvane::Job& j) {
        j.setNumPages(3);
        j.setJobPriority(7);
    });
    ASSERT_TRUE(eventually([&] { return subscriber.count() == 1; }));
    EXPECT_EQ(subscriber.calls()[0].pageCounts, std::vector<uint64_t>{3});

    // The priority is checked through a snapshot taken after the change, which must also agree
    // with the reported page count of 3.
    auto* snapshot = dynamic_cast<ClientSnapshot2D*>(job->getSnapshot());
    ASSERT_NE(snapshot, nullptr);
    EXPECT_EQ(snapshot->getPriority(), 7);
    EXPECT_EQ(snapshot->getNumPages(), 3u);
    job->deleteSnapshot(snapshot);
    job->unsubscribe(subscriber.job(), false);
    client->releaseJob(job);
}

using ClientOperationTest = ClientQueueFixture;

// An unknown uuid gives null. For a known one the model's acquire count goes from 0 to 1 and back
// to 0.
TEST_F(ClientOperationTest, AcquireGivesAPrintJobAndReleaseRestoresTheAcquireCount) {
    setOrder({1});
    EXPECT_EQ(client->acquireJob(uuidText(9)), nullptr);
    IJobQueueSystemStatusVrel::IJob* job = client->acquireJob(uuidText(1));
    ASSERT_NE(dynamic_cast<ClientPrint*>(job), nullptr);
    EXPECT_EQ(acquireCount(1), 1);
    client->releaseJob(job);
    EXPECT_EQ(acquireCount(1), 0);
    client->releaseJob(job);  // given back twice: only looked up
    client->releaseJob(nullptr);
    // One model call in total: neither the repeated release nor the null one got through, so the
    // acquire count cannot be lowered twice for one acquire.
    EXPECT_EQ(core.callsOf("releaseJob").size(), 1u);
}

// Unlike acquireJob() and the queue snapshot, this path yields a job that is not a print job, so
// callers must not rely on the cast to IJob2DPrint.
TEST_F(ClientOperationTest, UuidSnapshotGivesAPlainJobAndDeleteGivesItAllBack) {
    setOrder({1});
    ReportLines lines;
    IJobQueueSystemStatusVrel::IJobSnapshot* snapshot = client->getJobSnapshotWithUuid(uuidText(1));
    ASSERT_NE(snapshot, nullptr);
    EXPECT_EQ(dynamic_cast<ClientPrint*>(snapshot->getJob()), nullptr);
    EXPECT_EQ(coreJob(1)->getNumActiveSnapshots(), 1u);
    client->deleteJobSnapshot(snapshot);
    EXPECT_EQ(coreJob(1)->getNumActiveSnapshots(), 0u);
    // A null snapshot is tolerated but reported once, which the line collector created at the
    // start of the test picks up.
    client->deleteJobSnapshot(nullptr);
    EXPECT_EQ(lines.take("Tried to delete a null snapshot").size(), 1u);
}

// One input text and whether the queue should accept it as a job uuid.
struct UuidCase {
    const char* title;
    std::string text;
    bool accepted;
    // GoogleTest finds this by argument-dependent lookup and prints the title for a failing row
    // instead of the raw bytes of the struct.
    friend void PrintTo(const UuidCase& c, std::ostream* os) { *os << c.title; }
};

class ClientUuidTest : public ::testing::TestWithParam<UuidCase> {};

// Upper case with letters in it, so the lower-case row really differs. It is also the form
// expected at the model for all accepted spellings.
const std::string kU = "6F9619FF-8B86-D011-B42D-00C04FC964FF";
const std::string kRef = "00000001-0000-0000-0000-000000000000";

// Sends the text through eight operations. An accepted one reaches the model as kU however it was
// written; a rejected one stops before the model and is reported.
TEST_P(ClientUuidTest, OnlyCanonicalTextsReachTheQueue) {
    const UuidCase& c = GetParam();
    NamedStubQueue stub;
    RecordingCoreQueue recorded(&stub);
    Tolvane::JobQueueVrelImpl queue(&recorded);
    ReportLines lines;
    // Elements of a braced list are evaluated from left to right, so the recorded calls and report
    // lines come in this order and can be compared by position.
    const std::vector<bool> results{
        queue.moveJobToBack(c.text),           queue.moveJobToFront(c.text),
        queue.moveJobToAfter(c.text, kRef, 2), queue.moveJobToBefore(kRef, c.text, 0),
        queue.setJobPriority(c.text, 7),       queue.removeJob(c.text),
        queue.acquireJob(c.text) != nullptr,   queue.getJobSnapshotWithUuid(c.text) != nullptr};
    // The last argument of moveJobToAfter is given as 2 and recorded as 1, while the 0 for
    // moveJobToBefore stays 0.
    const std::vector<std::string> reached =
        c.accepted ? std::vector<std::string>{"moveJobToBack " + kU,
                                              "moveJobToFront " + kU,
                                              "moveJobToAfter " + kU + " " + kRef + " 1",
                                              "moveJobToBefore " + kRef + " " + kU + " 0",
                                              "setJobPriority " + kU + " 7",
                                              "removeJob " + kU,
                                              "acquireJob " + kU,
                                              "getJobSnapshotWithUuid " + kU}
                   : std::vector<std::string>{};
    EXPECT_EQ(recorded.calls(), reached);
    // The last two are false even for an accepted uuid: the call is recorded, but the stub behind
    // the recorder has no job or snapshot to return.
    const std::vector<bool> expected{c.accepted, c.accepted, c.accepted, c.accepted,
                                     c.accepted, c.accepted, false,      false};
    EXPECT_EQ(results, expected);
    const std::vector<std::string> invalid = lines.take("Invalid job UUID. ");
    // One report per operation, including moveJobToBefore, where the bad text is the second uuid
    // and the first is valid.
    EXPECT_EQ(invalid.size(), c.accepted ? 0u : 8u);
    if (!c.accepted) {
        // Index 2 is the third operation above; its report must name the class and method before
        // the message.
        EXPECT_NE(invalid[2].find("JobQueueVrelImpl::moveJobToAfter. Invalid job UUID. "), std::string::npos);
    }
}

std::string lower(std::string s) {
    for (char& ch : s) {
        // The cast to unsigned char is needed because std::tolower is undefined for negative
        // values other than EOF.
        ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    }
    return s;
}

// Braces count only as a pair, and trailing text is refused even after a valid uuid. The G row
// keeps the full length, so it fails on the character, while the short row fails on the length.
// Rows are named by index because the titles contain spaces, which test names do not allow.
INSTANTIATE_TEST_SUITE_P(
    Table, ClientUuidTest,
    ::testing::Values(UuidCase{"canonical", kU, true}, UuidCase{"in braces", "{" + kU + "}", true},
                      UuidCase{"lower case", lower(kU), true},
                      UuidCase{"query text behind", kU + "&x=1", false}, UuidCase{"empty", "", false},
                      UuidCase{"closing brace alone", kU + "}", false},
                      UuidCase{"opening brace alone", "{" + kU, false},
                      UuidCase{"group of a letter", "G" + kU.substr(1), false},
                      UuidCase{"short group", kU.substr(1), false}),
    [](const ::testing::TestParamInfo<UuidCase>& info) { return "Row" + std::to_string(info.index); });

// The job comes from one queue and is added to another, which works because just its uuid is
// passed to the model. A null job returns false and leaves no recorded call.
TEST_F(ClientOperationTest, QueueOperationsPassTheJobsUuidAndTheFlag) {
    setOrder({1});
    NamedStubQueue stub;
    RecordingCoreQueue recorded(&stub);
    Tolvane::JobQueueVrelImpl overStub(&recorded);
    IJobQueueSystemStatusVrel::IJob* job = client->acquireJob(uuidText(1));
    ASSERT_NE(job, nullptr);
    EXPECT_TRUE(overStub.addJobToBack(job, 99));
    EXPECT_TRUE(overStub.addJobToFront(job, -1));
    EXPECT_FALSE(overStub.addJobToBack(nullptr, 0));
    EXPECT_EQ(recorded.calls(),
              (std::vector<std::string>{"addJobToBack " + uuidText(1), "addJobToFront " + uuidText(1)}));
    client->releaseJob(job);
}

// Separates operations that answer on their own from those that send a request: the first group
// must leave the request list empty, whatever it returns.
TEST_F(ClientOperationTest, PrintJobOperationsConvertTheirMediaAndSendOnlyResumeAndReprint) {
    setOrder({1});
    auto* job = dynamic_cast<ClientPrint*>(client->acquireJob(uuidText(1)));
    ASSERT_NE(job, nullptr);
    // A reference to the live list, so requests sent later show up in it without fetching it
    // again.
    auto& requests = queue->operations.requests;
    EXPECT_FALSE(job->applyConflictAction(1));
    EXPECT_FALSE(job->changeMedia(4, 2));
    EXPECT_FALSE(job->reservedOperation1(1));
    EXPECT_FALSE(job->reservedOperation2(1));
    EXPECT_FALSE(job->reservedOperation3());
    // The one operation in this group that reports success, yet it sends nothing either.
    EXPECT_TRUE(job->reservedOperation4(1));
    EXPECT_TRUE(requests.empty());

    // resume: the flag as given, each media id as the printer's value, 13
    // (no media given) as none.
    struct ResumeCase {
        bool force;
        int32_t source;
        int32_t destination;
        const char* sent;  // force, source, destination
    } resumes[] = {
        {false, 13, 13, "0 none none"},
        {true, 0, 12, "1 0 12"},
        {false, 4, 13, "0 4 none"},
        {true, 13, 7, "1 none 7"},
    };
    // In the second case source 0 is sent as 0 and not as none, because 0 is a real id for unknown
    // media; 13 is the value that means none.
    for (const ResumeCase& c : resumes) {
        SCOPED_TRACE(c.sent);
        // Clearing first makes requests[0] the one sent by this round.
        requests.clear();
        EXPECT_TRUE(job->resume(c.force, c.source, c.destination));
        ASSERT_EQ(requests.size(), 1u);
        EXPECT_EQ(requests[0].operation, "resume");
        EXPECT_EQ(requests[0].forceAndMedia(), c.sent);
    }

    requests.clear();
    // Only the copy count is set, so both media ids keep their defaults and must arrive as null.
    IJobQueueSystemStatusVrel::PrintJobRequest request;
    request.copies = 2;
    EXPECT_TRUE(job->reprint(request));
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].operation, "reprint");
    EXPECT_EQ(requests[0].copies, 2);
    EXPECT_EQ(requests[0].source, nullptr);
    EXPECT_EQ(requests[0].destination, nullptr);

    // A refusal by the printer has to come back as false, although the request was still sent. The
    // reprint entry has not been cleared, hence back() and not index 0.
    queue->operations.result = false;
    EXPECT_FALSE(job->hold());
    EXPECT_EQ(requests.back().operation, "hold");
    client->releaseJob(job);
}

}  // namespace
