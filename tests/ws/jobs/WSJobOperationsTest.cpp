// Queue and job operations of a web-service printer against the fake
// printer: the control URIs each operation PUTs or POSTs to, the answers
// that count as failure, a printer that never wakes, and job UUIDs that are
// no UUIDs.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "WS/documents/WSSession.h"
#include "WS/jobs/WSJobOperations.h"
#include "WS/jobs/WSJobQueueOperations.h"
#include "printer/core/TLUuid.h"
#include "ws/support/WsTestSupport.h"

using WebServiceHost::qmowsJobOperations;
using WebServiceHost::qmowsJobQueueOperations;
using WebServiceHost::qmowsSession;

namespace {

// Drives the operations through a real session to a scripted printer and checks the returned bool,
// the requests the printer recorded and the log lines. start() sets up the printer and then the
// session; a test builds its operation objects on that session, calls them and reads the traffic
// back. The discovery document given to start() tells whether the printer is awake, so a call may
// cause discovery reads and wake requests besides its own. The last test needs no printer and only
// feeds answer texts to the error check.
const char* const kOnline = R"({"file": "discovery2.xml"})";
const char* const kAsleep = R"({"file": "discovery2-sleep.xml"})";
const char* const kU = "0123ABCD-4567-89AB-CDEF-0123456789AB";
const char* const kV = "FEDCBA98-7654-3210-FEDC-BA9876543210";

// A UUID whose text is taken as it is, as other Uuid objects may give it.
class TextUuid : public Tolvane::Uuid {
public:
    explicit TextUuid(std::string text) : text_(std::move(text)) {}
    std::string toString() const override { return text_; }
    bool isEmpty() const override { return text_.empty(); }
    // Compares the plain text, so a braced UUID differs here from the same one without braces.
    bool operator!=(const Uuid& other) const override { return text_ != other.toString(); }
    bool operator==(const Uuid& other) const override { return text_ == other.toString(); }
    Uuid* clone() const override { return new TextUuid(text_); }

private:
    std::string text_;
};

class JobOperationsTest : public FakePrinterTest {
protected:
    // Takes the routes as a comma-joined list without outer braces; the joining comma is left out
    // when there are none. The printer starts before the session, which is given its address.
    void start(const std::string& routes, const char* discovery = kOnline) {
        startPrinter(script(route(kDiscoveryRoute, discovery) + (routes.empty() ? "" : "," + routes)));
        session_.reset(new qmowsSession(address(), 2000000, 8080));
        session_->setWakeTiming({50, 300, 50});
    }
    // Requests other than the Discovery reads and wake requests.
    std::vector<FakePrinterProcess::Request> operations() const {
        std::vector<FakePrinterProcess::Request> out;
        for (const auto& request : printer_.requests()) {
            if (request.path != kDiscoveryPath && request.path != "/zv/device/wake/") {
                out.push_back(request);
            }
        }
        return out;
    }
    // The fixture owns the session and the operation objects get a bare pointer to it. They are
    // locals of the tests, so they are gone before it is freed.
    std::unique_ptr<qmowsSession> session_;
};

// One call must cause exactly one PUT with an empty body, also when it fails. Resume is answered
// with 202 and counts as failed, so a 2xx status alone is not enough here.
TEST_F(JobOperationsTest, QueueOperationsPutToTheirControlUris) {
    start(R"("PUT /Q/control/pause": [{"status": 200, "body": ""}],
             "PUT /Q/control/resume": [{"status": 202, "body": ""}],
             "PUT /Q/control/moveJobToBack": [{"status": 200, "body": ""}],
             "PUT /Q/control/moveJobToFront": [{"status": 200, "body": ""}],
             "PUT /Q/control/moveJobToBefore": [{"status": 200, "body": ""}],
             "PUT /Q/control/moveJobToAfter": [{"status": 200, "body": ""}],
             "PUT /Q/control/removeJob": [{"status": 200, "body": ""}])");
    qmowsJobQueueOperations queue(session_.get(), 1000);
    const Tolvane::TLUuid u(kU);
    const Tolvane::TLUuid v(kV);
    // The braces must come off before sending: the case that uses this UUID expects the same bare
    // query as u.
    const TextUuid braced(std::string("{") + kU + "}");
    // The call is stored and not yet run, so each operation happens in the loop under its own log
    // capture. An empty line means that the log is not checked for that case.
    struct Case {
        std::function<bool()> call;
        bool ok;
        std::string path;
        std::string query;
        std::string line;
    };
    const std::string uq = std::string("UUID=") + kU;
    // The calls with u twice and 3 are sent as plain moves to the back or the front, with no
    // second UUID. The calls with u, v and 0 keep their own operation and name v in afterUUID or
    // beforeUUID.
    const std::vector<Case> cases = {
        {[&] { return queue.pause("/Q"); }, true, "/Q/control/pause", "", "pause queue operation succeeded"},
        {[&] { return queue.resume("/Q"); }, false, "/Q/control/resume", "", "resume queue operation failed"},
        {[&] { return queue.moveJobToAfter("/Q", u, u, 3); }, true, "/Q/control/moveJobToBack", uq,
         std::string("moveJobToBack queue operation with uuid = ") + kU + " succeeded"},
        {[&] { return queue.moveJobToBefore("/Q", u, u, 3); }, true, "/Q/control/moveJobToFront", uq, ""},
        {[&] { return queue.moveJobToFront("/Q", braced); }, true, "/Q/control/moveJobToFront", uq, ""},
        {[&] { return queue.moveJobToBack("/Q", u); }, true, "/Q/control/moveJobToBack", uq, ""},
        {[&] { return queue.moveJobToAfter("/Q", u, v, 0); }, true, "/Q/control/moveJobToAfter",
         uq + "&afterUUID=" + kV, ""},
        {[&] { return queue.moveJobToBefore("/Q", u, v, 0); }, true, "/Q/control/moveJobToBefore",
         uq + "&beforeUUID=" + kV, ""},
        {[&] { return queue.removeJob("/Q", u); }, true, "/Q/control/removeJob", uq,
         std::string("removeJob queue operation with uuid = ") + kU + " succeeded"},
    };
    size_t sent = 0;
    for (const Case& c : cases) {
        LogCapture log;
        SCOPED_TRACE(c.path + "?" + c.query);
        EXPECT_EQ(c.call(), c.ok);
        const auto requests = operations();
        // The count goes up by one per case, so a repeated or left-out request fails at the case
        // that caused it. As an ASSERT it also keeps back() off an empty list.
        ASSERT_EQ(requests.size(), ++sent);
        EXPECT_EQ(requests.back().method, "PUT");
        EXPECT_EQ(requests.back().path, c.path);
        EXPECT_EQ(requests.back().query, c.query);
        EXPECT_EQ(requests.back().body, "");
        if (!c.line.empty()) {
            EXPECT_TRUE(log.contains(c.line));
        }
    }
}

TEST_F(JobOperationsTest, TextsThatAreNoUuidsAreRefusedBeforeAnythingIsSent) {
    start(R"("PUT /Q/control/moveJobToFront": [{"status": 200, "body": ""}])");
    qmowsJobQueueOperations queue(session_.get(), 1000);
    qmowsJobOperations jobs(session_.get(), 1000);
    const TextUuid good(kU);
    LogCapture log;
    // The texts are a UUID with a query parameter attached, a short text with one, nothing, a UUID
    // whose first hyphen (index 8) is a slash, and a UUID with an opening brace but no closing
    // one. Sent unchanged, the ampersand would start another parameter and the slash another path
    // segment.
    for (const std::string& text : {std::string(kU) + "&x=1", std::string("U&x=1"), std::string(""),
                                    std::string(kU).replace(8, 1, "/"), std::string("{") + kU}) {
        SCOPED_TRACE(text);
        const TextUuid bad(text);
        EXPECT_FALSE(queue.moveJobToFront("/Q", bad));
        // The first UUID is good here, so the refusal has to come from the check of the second
        // one.
        EXPECT_FALSE(queue.moveJobToAfter("/Q", good, bad, 0));
        EXPECT_FALSE(queue.removeJob("/Q", bad));
        EXPECT_FALSE(jobs.cancel("/Q", text));
        EXPECT_FALSE(jobs.hold("/Q", text));
    }
    // Reads the raw list and not operations(), so that even a discovery read before the refusal
    // would fail the test.
    EXPECT_TRUE(printer_.requests().empty());
    EXPECT_EQ(log.count("refused"), 25u * 2u) << "one warning each, echoed once";
}

TEST_F(JobOperationsTest, APrinterThatNeverWakesGetsNothing) {
    start(R"("POST /zv/device/wake/": [{"status": 500, "body": ""}])", kAsleep);
    qmowsJobQueueOperations queue(session_.get(), 300);
    qmowsJobOperations jobs(session_.get(), 300);
    const Tolvane::TLUuid u(kU);
    EXPECT_FALSE(queue.pause("/Q"));
    EXPECT_FALSE(queue.moveJobToFront("/Q", u));
    EXPECT_FALSE(jobs.cancel("/Q", kU));
    EXPECT_FALSE(jobs.resume("/C", "Q", kU, false, nullptr, nullptr));
    // Wake attempts are filtered out of this list; it shows that no operation followed them.
    EXPECT_TRUE(operations().empty());
}

TEST_F(JobOperationsTest, JobOperationsSendToTheJobAndQueueUris) {
    // The two resume answers are handed out in order: the first call gets the empty body, the
    // second the error.
    start(R"("PUT /Q/Job/0123ABCD-4567-89AB-CDEF-0123456789AB/control/cancel": [{"status": 200, "body": ""}],
             "PUT /Q/Job/0123ABCD-4567-89AB-CDEF-0123456789AB/control/hold": [{"status": 500, "body": ""}],
             "POST /C/Job/control/resume": [{"status": 200, "body": ""},
                 {"status": 200, "body": "<R><ResponseStatus>Error</ResponseStatus></R>"}],
             "POST /C/Job/control/reprint": [{"status": 202, "body": "<R><ResponseStatus> error </ResponseStatus></R>"}])");
    qmowsJobOperations jobs(session_.get(), 1000);
    LogCapture log;
    EXPECT_TRUE(jobs.cancel("/Q", kU));
    EXPECT_FALSE(jobs.hold("/Q", kU));
    EXPECT_TRUE(jobs.resume("/C", "Q", kU, false, nullptr, nullptr));
    EXPECT_FALSE(jobs.resume("/C", "Q", kU, true, nullptr, nullptr));
    // Here the error answer comes with status 202, and the log line ends in the same "Request not
    // performed" as for the resume that got 200.
    EXPECT_FALSE(jobs.reprint("/C", "Q", kU, 2, nullptr, nullptr, kV, "t", "u", "p", "a", "c", true));
    const auto requests = operations();
    // Failed calls count too: cancel, hold, two resumes and one reprint make five.
    ASSERT_EQ(requests.size(), 5u);
    EXPECT_EQ(requests[0].method, "PUT");
    EXPECT_EQ(requests[0].path, std::string("/Q/Job/") + kU + "/control/cancel");
    EXPECT_EQ(requests[2].method, "POST");
    EXPECT_EQ(requests[2].path, "/C/Job/control/resume");
    // The POST path names no job, so the UUID has to be in the body.
    EXPECT_NE(requests[2].body.find(kU), std::string::npos);
    EXPECT_EQ(requests[4].path, "/C/Job/control/reprint");
    EXPECT_TRUE(log.contains(std::string("queueUrl = /Q cancel job with uuid = ") + kU + " succeeded"));
    EXPECT_TRUE(log.contains(std::string("queueUrl = /Q hold job with uuid = ") + kU + " failed"));
    EXPECT_TRUE(log.contains(std::string("Resume queueUrl = /C uuid = ") + kU + " force = false succeeded"));
    EXPECT_TRUE(log.contains(std::string("Resume queueUrl = /C uuid = ") + kU +
                             " force = true failed. Request not performed"));
    EXPECT_TRUE(log.contains(std::string("Reprint queueUrl = /C uuid = ") + kU +
                             " copies = 2 failed. Request not performed"));
}

TEST(JobOperationsAnswerTest, ErrorAnswers) {
    struct Case {
        const char* answer;
        bool error;
    };
    // Only the text of ResponseStatus counts, whatever its case, namespace prefix or surrounding
    // blanks; an Error in Note does not. The last two answers lack the closing R tag: there a bare
    // Error is still found, but one with a leading blank is not.
    const Case cases[] = {
        {"<R><ResponseStatus>Error</ResponseStatus></R>", true},
        {"<R><ResponseStatus> error </ResponseStatus></R>", true},
        {"<a:R xmlns:a=\"urn:x\"><a:Body><a:ResponseStatus>ERROR</a:ResponseStatus></a:Body></a:R>", true},
        {"<R><ResponseStatus>Ok</ResponseStatus><Note>Error</Note></R>", false},
        {"<R><ResponseStatus/></R>", false},
        {"<R/>", false},
        {"", false},
        {"<R><ResponseStatus>Error</ResponseStatus>", true},
        {"<R><ResponseStatus> Error</ResponseStatus>", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(qmowsJobOperations::isErrorAnswer(c.answer), c.error) << c.answer;
    }
}

}  // namespace
