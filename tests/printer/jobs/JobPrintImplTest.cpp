/*
 * Checks which requests a print job's operations send and what they return and log. The queue URL
 * comes from owner, and operations records each request in order and answers with a preset result.
 * Hold and cancel pass the URL whole, while resume and reprint split it into a collection and a
 * queue id. Since recorded requests pile up, a test that runs several rounds clears them at the
 * start of each. The last two tests cover operations that send nothing, and show that sending a
 * request does not by itself change the job.
 */
#include "printer/jobs/JobPrintImpl.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/JobFixture.h"
#include "support/LogCapture.h"

namespace {

// The text may stand anywhere in a line, so callers can leave out whatever the logger puts in
// front.
bool logged(const std::vector<std::string>& lines, const std::string& text) {
    for (const std::string& line : lines) {
        if (line.find(text) != std::string::npos) {
            return true;
        }
    }
    return false;
}

class JobPrintImplTest : public JobFixture {
public:
    // Read from the job itself, so that the expected requests and log lines do not depend on which
    // UUID the fixture chose.
    std::string uuid() const { return job->getUuid().toString(); }
};

TEST_F(JobPrintImplTest, HoldAndCancelSendTheQueueUrlAndTheJobUuid) {
    owner.setUrl("https://printer/jq/Q1");
    // Both outcomes are run, to show that the result of the request is handed back unchanged and
    // picks the word in the log line.
    for (bool result : {true, false}) {
        operations.result = result;
        operations.requests.clear();
        LogCapture capture;
        EXPECT_EQ(job->hold(), result);
        EXPECT_EQ(job->cancel(), result);
        // Fatal on purpose: the indexed reads below need both requests.
        ASSERT_EQ(operations.requests.size(), 2u);
        EXPECT_EQ(operations.requests[0].operation, "hold");
        EXPECT_EQ(operations.requests[1].operation, "cancel");
        for (const auto& request : operations.requests) {
            EXPECT_EQ(request.url, "https://printer/jq/Q1");
            EXPECT_EQ(request.jobUuid, uuid());
        }
        const std::vector<std::string> lines = capture.texts();
        const std::string word = result ? "OK" : "FAILED";
        EXPECT_TRUE(logged(lines, "holding job with uuid " + uuid()));
        EXPECT_TRUE(logged(lines, "JobPrintImpl::hold(" + uuid() + ") done result: " + word));
        EXPECT_TRUE(logged(lines, "JobPrintImpl::cancel(" + uuid() + ") done result: " + word));
    }
}

TEST_F(JobPrintImplTest, ResumeAndReprintSplitTheUrlAtItsLastSlash) {
    // The part behind the last slash is the queue id and the part before it the collection, so
    // a/b/Q1 gives a/b and Q1. Without a slash the whole text serves as both, and each operation
    // logs a warning.
    const struct {
        const char* url;
        const char* collection;
        const char* queueId;
        bool warned;
    } cases[] = {
        {"a/b/Q1", "a/b", "Q1", false},
        {"https://printer/QMOWebServices/TL/JQ/Q7", "https://printer/QMOWebServices/TL/JQ", "Q7", false},
        {"Q1", "Q1", "Q1", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        owner.setUrl(c.url);
        operations.requests.clear();
        LogCapture capture;
        Tolvane::ReprintParameters parameters;
        parameters.copies = 3;
        parameters.newUuid = "N";
        parameters.billable = true;
        EXPECT_TRUE(job->resume());
        EXPECT_TRUE(job->reprint(parameters));
        ASSERT_EQ(operations.requests.size(), 2u);
        for (const auto& request : operations.requests) {
            EXPECT_EQ(request.url, c.collection);
            EXPECT_EQ(request.queueId, c.queueId);
            EXPECT_EQ(request.jobUuid, uuid());
        }
        // A resume without arguments is unforced and names no media.
        EXPECT_FALSE(operations.requests[0].force);
        EXPECT_EQ(operations.requests[0].source, nullptr);
        EXPECT_EQ(operations.requests[1].copies, 3);
        EXPECT_EQ(operations.requests[1].newUuid, "N");
        EXPECT_TRUE(operations.requests[1].billable);
        const std::vector<std::string> lines = capture.texts();
        // Compared with the flag rather than just expected, so a warning for a URL that has a
        // slash fails too.
        EXPECT_EQ(logged(lines, "Warning: JobPrintImpl::resume: queue url does not have /"), c.warned);
        EXPECT_EQ(logged(lines, "Warning: JobPrintImpl::reprint: queue url does not have /"), c.warned);
        EXPECT_TRUE(logged(lines, "JobPrintImpl::reprint(" + uuid() + ", 3) done result: OK"));
    }
}

TEST_F(JobPrintImplTest, ForcedResumeCarriesTheMedia) {
    owner.setUrl("a/Q2");
    const OptionalEnum<IMediaSystemTypes::InputId> source(true, IMediaSystemTypes::InputIdRoll);
    const OptionalEnum<IMediaSystemTypes::OutputId> destination(true, 1);
    LogCapture capture;
    EXPECT_TRUE(job->resume(true, &source, &destination));
    ASSERT_EQ(operations.requests.size(), 1u);
    EXPECT_TRUE(operations.requests[0].force);
    // Addresses are compared: the request carries the caller's own objects, which live until the
    // end of the test.
    EXPECT_EQ(operations.requests[0].source, &source);
    EXPECT_EQ(operations.requests[0].destination, &destination);
    EXPECT_EQ(operations.requests[0].queueId, "Q2");
    const std::vector<std::string> lines = capture.texts();
    EXPECT_TRUE(logged(lines, "resuming job (output) with uuid " + uuid()));
    EXPECT_TRUE(logged(lines, "JobPrintImpl::resume(" + uuid() + ", force: TRUE) done result: OK"));
}

TEST_F(JobPrintImplTest, OperationsNotCarriedOutSendNothing) {
    Tolvane::IJob2DPrint& print = *job;
    EXPECT_FALSE(print.applyConflictAction(OptionalEnum<Tolvane::JobConflictAction>(true, 1)));
    EXPECT_FALSE(print.changeMedia(nullptr, nullptr));
    EXPECT_FALSE(print.reservedOperation1(1));
    EXPECT_FALSE(print.reservedOperation2(1));
    EXPECT_FALSE(print.reservedOperation3());
    // The one of these operations that reports success, although it sends no request either.
    EXPECT_TRUE(print.reservedOperation4(1));
    EXPECT_TRUE(operations.requests.empty());
}

TEST_F(JobPrintImplTest, OperationsLeaveTheJobUnchanged) {
    RecordingJobSubscriber s;
    subscribePlain(s);
    const uint64_t version = job->getVersion();
    owner.setUrl("a/Q1");
    job->hold();
    job->resume();
    // A notification would come through an event queue, so the queue is emptied before the absence
    // of calls means anything.
    ASSERT_TRUE(flush());
    EXPECT_TRUE(s.calls().empty());
    EXPECT_EQ(job->getVersion(), version);
}

}  // namespace
