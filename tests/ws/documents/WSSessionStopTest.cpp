// Stopping a session ends the requests in flight at once (stalled in the TLS
// handshake or in the middle of a reply), quietly, and waits for them.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <string>
#include <thread>

#include "WS/documents/WSSession.h"
#include "WS/transport/SoapSessionHolder.h"
#include "ws/support/WsTestSupport.h"

using WebServiceHost::qmowsSession;
using Clock = std::chrono::steady_clock;

namespace {

// Ten seconds: far longer than any of these tests may take.
constexpr uint64_t kLongTimeout = 10000000;

// The shared pattern is a request on a second thread, a wait until it is stuck at the wanted
// point, then a stop from the test's thread.
class WSSessionStopTest : public FakePrinterTest {
protected:
    // Waits until the printer has recorded n requests (or n handshakes).
    bool waitForRequests(size_t n) {
        // The deadline of 5 s lies below the session's 10 s time-out, so a request that never
        // arrives makes the wait return false before the session itself would give up.
        const auto deadline = Clock::now() + std::chrono::seconds(5);
        while (Clock::now() < deadline) {
            if (printer_.requests().size() >= n) {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }

    // Stops the session and returns how long the request kept running after it.
    long stopAndTime(qmowsSession& session, std::future<void*>& request) {
        // The clock starts before the stop, so the result covers the stop's own waiting as well as
        // the end of the request. The future can be read only once; callers must not call get on
        // it again.
        const auto start = Clock::now();
        session.stop();
        EXPECT_EQ(request.get(), nullptr);
        return static_cast<long>(
            std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count());
    }

    // Reports the text of the first error line itself, because the caller's expectation would show
    // only true or false. Warnings and information lines are let through.
    static bool noErrorLine(const std::vector<LogCapture::Line>& lines) {
        for (const auto& line : lines) {
            if (line.first == kLogError) {
                ADD_FAILURE() << line.second;
                return false;
            }
        }
        return true;
    }
};

TEST_F(WSSessionStopTest, StopEndsAStalledReplyQuickly) {
    startPrinter(script(route(kDiscoveryRoute, R"({"file": "discovery2.xml", "stall_after": 40})")));
    LogCapture capture;
    qmowsSession session(address(), kLongTimeout, 8080);
    // The async policy forces a thread of its own; a deferred call would not start until get. The
    // future is declared after the session and the capture, so it is destroyed first, and its
    // destructor waits for the thread. An assertion that leaves the test early therefore cannot
    // destroy the session under a running request.
    std::future<void*> request = std::async(std::launch::async, [&session] {
        int type = 0;
        return session.getTree(kDiscoveryPath, type, "Discovery", nullptr, "flavor=brevan");
    });
    ASSERT_TRUE(waitForRequests(1));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));  // into the stalled body
    // The limit of 100 ms is a hundredth of the session's time-out, so a request that simply ran
    // out of time cannot pass.
    EXPECT_LT(stopAndTime(session, request), 100);

    auto lines = capture.take();
    EXPECT_TRUE(noErrorLine(lines));
    // The one request in flight must be counted when the stop closes the descriptors.
    EXPECT_EQ(
        linesWith(lines, "ConnectionManager::closePipeDescriptors: Number of pending connections = 1").size(),
        1u);
    // The woken request may be gone before the wait begins; it then logs nothing.
    EXPECT_LE(linesWith(lines, "ConnectionManager::wait: Number of pending connections = 1").size(), 1u);
    EXPECT_TRUE(linesWith(lines, "Time out reached").empty());
    // The reply header had arrived: the body read fails like a malformed reply
    // would, and the stop keeps it from being reported as an error.
    EXPECT_TRUE(linesWith(lines, "Error trying to get URI").empty());
}

TEST_F(WSSessionStopTest, StopEndsAStalledHeaderWithTheQuitLine) {
    startPrinter(script(route(kDiscoveryRoute, R"({"file": "discovery2.xml", "delay": 30})")));
    LogCapture capture;
    qmowsSession session(address(), kLongTimeout, 8080);
    std::future<void*> request = std::async(std::launch::async, [&session] {
        int type = 0;
        return session.getTree(kDiscoveryPath, type, "Discovery", nullptr, "flavor=brevan");
    });
    // The request has been recorded but its reply is held back, so the session is waiting for the
    // header when it is stopped. Unlike the stalled body, this wait ends with a line saying that
    // the application quit.
    ASSERT_TRUE(waitForRequests(1));
    EXPECT_LT(stopAndTime(session, request), 100);
    auto lines = capture.take();
    EXPECT_TRUE(noErrorLine(lines));
    // The line names the full URL, including the query that was passed as the fifth argument.
    auto quit = linesWith(
        lines, "qmowsSession::getDynamicTree - Application quit while performing a receive from https://" +
                   address() + "/QMOWebServices/TL/Discovery.xml?flavor=brevan");
    ASSERT_EQ(quit.size(), 2u);  // level 2 and its "(WARNING)" echo
    EXPECT_EQ(quit[0].first, kLogWarning);
}

TEST_F(WSSessionStopTest, StopEndsAStalledTlsHandshake) {
    startPrinter(script(route(kDiscoveryRoute, R"({"file": "discovery2.xml"})"), "stall"));
    LogCapture capture;
    qmowsSession session(address(), kLongTimeout, 8080);
    std::future<void*> request = std::async(std::launch::async, [&session] {
        int type = 0;
        return session.getTree(kDiscoveryPath, type, "Discovery");
    });
    // With the handshake unfinished no request is recorded yet, so this test waits for the stalled
    // handshake instead.
    ASSERT_TRUE(waitForHandshakes("stalled", 1));  // connected, handshake pending
    EXPECT_LT(stopAndTime(session, request), 100);
    auto lines = capture.take();
    EXPECT_TRUE(noErrorLine(lines));
    auto quit =
        linesWith(lines, "Application quit while performing an HTTPS connection to https://" + address());
    // During the connection phase the quit is logged at information level and appears once,
    // whereas the quit during a receive is a warning and appears twice.
    ASSERT_EQ(quit.size(), 1u);
    EXPECT_EQ(quit[0].first, kLogInfo);
    // The stopped session made no HTTP try.
    EXPECT_TRUE(printer_.requests().empty());
}

TEST_F(WSSessionStopTest, StopEndsAStalledConnect) {
    // The printer's queue is full: the connect neither completes nor fails.
    startPrinter(script(route(kDiscoveryRoute, R"({"file": "discovery2.xml"})"), "backlog"));
    LogCapture capture;
    qmowsSession session(address(), kLongTimeout, 8080);
    std::future<void*> request = std::async(std::launch::async, [&session] {
        int type = 0;
        return session.getTree(kDiscoveryPath, type, "Discovery");
    });
    // The printer sees neither a request nor a handshake here, so there is nothing to wait for.
    // The fixed pause gives the thread time to get into the connect.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_LT(stopAndTime(session, request), 100);
    auto lines = capture.take();
    EXPECT_TRUE(noErrorLine(lines));
    EXPECT_EQ(
        linesWith(lines, "Application quit while performing an HTTPS connection to https://" + address())
            .size(),
        1u);
    EXPECT_TRUE(printer_.requests().empty());
}

TEST_F(WSSessionStopTest, StopWaitsForTheHolderUser) {
    startPrinter(script(
        route("GET /QMOWebServices/TL/Paper/PaperList", R"({"file": "discovery2.xml", "delay": 30})")));
    LogCapture capture;
    qmowsSession session(address(), kLongTimeout, 8080);
    std::future<void*> request = std::async(std::launch::async, [&session] {
        int type = 0;
        // A holder's tree stays in use until the reader calls releaseSession, which it must do
        // even when the result is null. Without that call the stop would keep finding a reference.
        void* tree = session.getHolderTree(qmowsSession::PaperListHolder,
                                           "/QMOWebServices/TL/Paper/PaperList", type, "PaperList");
        // The reader still works on the result before it releases the holder.
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        session.holder(qmowsSession::PaperListHolder).releaseSession();
        return tree;
    });
    ASSERT_TRUE(waitForRequests(1));
    // The limit is 2 s and not 100 ms, because the reader deliberately keeps the holder for
    // another 200 ms after its request has ended. The stop has to wait for that too.
    const auto start = Clock::now();
    session.stop();
    EXPECT_EQ(request.get(), nullptr);
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(2));
    auto lines = capture.take();
    EXPECT_TRUE(noErrorLine(lines));
    EXPECT_EQ(
        linesWith(lines, "ConnectionManager::closePipeDescriptors: Number of pending connections = 1").size(),
        1u);
    EXPECT_LE(linesWith(lines, "ConnectionManager::wait: Number of pending connections = 1").size(), 1u);
    // The stop must notice the one reader that still holds the reference, and must see it released
    // without reaching its time-out.
    EXPECT_EQ(linesWith(lines, "Threads still using this instance. Counter of references = 1").size(), 1u);
    EXPECT_TRUE(linesWith(lines, "Time out reached").empty());
}

TEST_F(WSSessionStopTest, StopEndsAStalledPlainRequest) {
    startPrinter(script(route("GET /QMOWebServices/TL/PM/PackageManagerStatus.xml",
                              R"({"body": "<pkgm:PackageManagerStatus/>", "stall_after": 10})")));
    qmowsSession session(address(), kLongTimeout, 8080);
    std::future<int> request = std::async(std::launch::async, [&session] {
        std::string body, contentType;
        return session.http_get("/QMOWebServices/TL/PM/PackageManagerStatus.xml", body, contentType);
    });
    ASSERT_TRUE(waitForRequests(1));
    // The pause lets the request get from being recorded to reading the stalled body.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    const auto start = Clock::now();
    session.stop();
    // A plain request that is stopped while reading its reply gives -5, not the -3 of a failed
    // connection, since the connection had been made.
    EXPECT_EQ(request.get(), -5);
    EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(100));
}

TEST_F(WSSessionStopTest, StoppedSessionRefusesTreesAndWarnsOnSecondStop) {
    startPrinter(script(route(kDiscoveryRoute, R"({"file": "discovery2.xml"})")));
    LogCapture capture;
    qmowsSession session(address(), kLongTimeout, 8080);
    // With no request in flight the stop has nothing to wait for and logs nothing.
    session.stop();
    EXPECT_TRUE(capture.take().empty());
    int type = 0;
    // A stopped session stays stopped: the tree is refused before anything is sent, as the empty
    // request list shows.
    EXPECT_EQ(session.getTree(kDiscoveryPath, type, "Discovery"), nullptr);
    EXPECT_TRUE(printer_.requests().empty());
    // A second stop is tolerated and returns, but leaves a warning.
    session.stop();
    EXPECT_TRUE(capture.contains("qmowsSession::stop - WARNING isRunning signal was false!!!!"));
}

}  // namespace
