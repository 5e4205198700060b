// Waking a sleeping printer: the wake request's form and port, the submit
// and wait phases with their cadence taken through the session's seam, and
// a stop that ends the wait at once.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "WS/documents/WSSession.h"
#include "ws/support/WsTestSupport.h"

using WebServiceHost::qmowsSession;

namespace {

// Runs wakeUp against a printer whose discovery replies are scripted as online or asleep, and
// follows it from the first state check through submitting the wake request to polling until the
// printer is up, the time runs out or stop is called. The requests the printer records show which
// phases ran: no POST means no wake request was needed, and a single GET means that polling never
// began. Some tests shorten the pace with setWakeTiming, which has to be called before wakeUp.
const char* kOnline = R"({"file": "discovery2.xml"})";
const char* kAsleep = R"({"file": "discovery2-sleep.xml"})";
const char* kWakeRoute = "POST /zv/device/wake/";

// Joins n copies of a step with commas for use inside a JSON array: steps("a", 3) gives a,a,a. The
// comma goes in front of every copy but the first, so the caller adds its own before a further
// step.
std::string steps(const std::string& step, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) {
        out += (i > 0 ? "," : "") + step;
    }
    return out;
}

class WSSessionWakeUpTest : public FakePrinterTest {
protected:
    // Counts exact matches of method and path whatever listener took the request, so a try over
    // HTTPS and one over HTTP count alike.
    size_t count(const std::string& method, const std::string& path) {
        size_t n = 0;
        for (const auto& request : printer_.requests()) {
            n += request.method == method && request.path == path;
        }
        return n;
    }
};

// The timing is left alone, because the first check already finds the printer online and the call
// returns without submitting or polling.
TEST_F(WSSessionWakeUpTest, AnAwakePrinterGetsNoWakeRequest) {
    startPrinter(script(route(kDiscoveryRoute, kOnline)));
    qmowsSession session(address(), 2000000, 8080);
    EXPECT_TRUE(session.wakeUp(60000));
    EXPECT_EQ(count("GET", kDiscoveryPath), 1u);
    EXPECT_EQ(count("POST", "/zv/device/wake/"), 0u);
}

TEST_F(WSSessionWakeUpTest, AcceptedRequestThenThePrinterComesUp) {
    // The sleeping check, four polls still asleep, then up.
    startPrinter(script(std::string("\"") + kDiscoveryRoute + "\": [" + steps(kAsleep, 5) + "," + kOnline +
                        "]," + route(kWakeRoute, R"({"status": 202, "body": ""})")));
    qmowsSession session(address(), 2000000, 8080);
    session.setWakeTiming({20, 20000, 20});
    LogCapture capture;
    // Seven discovery requests meet only six scripted replies: five asleep and one online. The
    // first check takes one, five polls take the rest, and the final check relies on the last
    // reply being served again.
    EXPECT_TRUE(session.wakeUp(60000));
    EXPECT_EQ(count("POST", "/zv/device/wake/"), 1u);
    // One sleeping check, five polls until up, one final check.
    EXPECT_EQ(count("GET", kDiscoveryPath), 7u);
    EXPECT_TRUE(
        capture.contains("Wake up submitted. Waiting until printer is woken up or timeout is reached."));
    EXPECT_TRUE(capture.contains("Printer is now woken up"));
    const auto requests = printer_.requests();
    for (const auto& request : requests) {
        // The discovery GETs are in the same list and carry no wake body, so they are passed over.
        if (request.method != "POST") {
            continue;
        }
        EXPECT_EQ(request.listener, "https");
        EXPECT_EQ(request.body, "<?xml version=\"1.0\" encoding=\"UTF - 8\"?>");
        // The spaces inside the encoding name are part of what is sent: with them the text has 40
        // characters, without them it would have 38. Tidying the declaration would change the
        // request.
        EXPECT_EQ(request.body.size(), 40u);
        EXPECT_EQ(request.header("Content-Type"), "text/xml;charset=utf-8");
    }
}

TEST_F(WSSessionWakeUpTest, RefusedRequestsWithinTheSubmitLimit) {
    startPrinter(
        script(route(kDiscoveryRoute, kAsleep) + "," + route(kWakeRoute, R"({"status": 500, "body": ""})")));
    qmowsSession session(address(), 2000000, 8080);
    session.setWakeTiming({100, 1000, 100});
    LogCapture capture;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(session.wakeUp(60000));
    // Taken before the printer's records are searched, so only wakeUp itself is timed.
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_LT(took, std::chrono::seconds(3));
    // With a step of 100 within a limit of 1000 about ten tries fit; asking for five leaves room
    // for a slow machine and still proves that a refused request is repeated.
    EXPECT_GE(count("POST", "/zv/device/wake/"), 5u);
    const auto lines = linesWith(capture.take(), "Wake up request was not successfully submitted.");
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0].first, kLogError);
    EXPECT_EQ(count("GET", kDiscoveryPath), 1u) << "no wait phase";
}

TEST_F(WSSessionWakeUpTest, StopEndsTheWaitAtOnce) {
    startPrinter(
        script(route(kDiscoveryRoute, kAsleep) + "," + route(kWakeRoute, R"({"status": 200, "body": ""})")));
    qmowsSession session(address(), 2000000, 8080);
    LogCapture capture;
    // Starts as true, so the false checked at the end must have been written by wakeUp.
    bool result = true;
    // Written by the waker thread and read only after join, which orders the two accesses, so no
    // lock is needed.
    std::chrono::steady_clock::time_point returned;
    std::thread waker([&] {
        result = session.wakeUp(60000);
        returned = std::chrono::steady_clock::now();
    });
    // Into the wait phase: the wake request is in and the polls run.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // Three GETs are the first check plus two polls, so the wait phase has begun. The deadline
    // keeps the loop from running forever if polling never starts.
    while (count("GET", kDiscoveryPath) < 3 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // Read before stop is called, so the 300 ms limit covers the stop call as well as the waiter's
    // reaction.
    const auto stopped = std::chrono::steady_clock::now();
    session.stop();
    waker.join();
    EXPECT_FALSE(result);
    EXPECT_LT(returned - stopped, std::chrono::milliseconds(300));
    EXPECT_TRUE(capture.contains("Wake up interrupted. Not waiting for the printer to wake up."));
}

TEST_F(WSSessionWakeUpTest, OverPlainHttpTheWakeRequestGoesToPort80) {
    startPrinter(script(
        route(kDiscoveryRoute, kAsleep) + "," + route(kWakeRoute, R"({"status": 200, "body": ""})"), "off"));
    qmowsSession session(address(), 2000000, 8080);
    session.setWakeTiming({20, 20000, 20});
    // The wake request is accepted but the printer stays asleep, so false here comes from the
    // short time limit and not from a refused submit.
    EXPECT_FALSE(session.wakeUp(100));
    EXPECT_EQ(session.getProtocolState(), qmowsSession::HttpFallback);
    size_t posts = 0;
    for (const auto& request : printer_.requests()) {
        if (request.method == "POST") {
            ++posts;
            // The wake request has a listener of its own, apart from the "http" one on 8080. The
            // missing :8080 in the Host header shows that the fall-back port was not carried over.
            EXPECT_EQ(request.listener, "wake");
            EXPECT_EQ(request.header("Host").find(":8080"), std::string::npos) << request.header("Host");
        }
    }
    // Without this count the checks inside the loop would pass even if no POST had been sent.
    EXPECT_EQ(posts, 1u);
}

}  // namespace
