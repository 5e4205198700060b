// Kept connections and resumed TLS sessions against the fake printer: how
// many connections and full handshakes polls cost, a GET sent once more only
// when a kept connection was closed before any byte of its reply, POST and
// PUT never sent twice, the trust a session was verified with, the schemes
// kept apart, stop and disconnect on kept connections, and threads sharing a
// printer that closes its connections now and then.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "WS/transport/ConnectionCache.h"
#include "WS/transport/SoapSessionHolder.h"
#include "ws/support/WsRetrievalTestSupport.h"

using WebServiceHost::qmowsSession;

namespace {

const char* kStatusUri = "/QMOWebServices/TL/DeviceStatus.xml";
const std::string kStatusRoute = route(std::string("GET ") + kStatusUri, R"({"file": "devicestatus2.xml"})");
const std::string kDiscovery = R"({"file": "discovery2.xml"})";

// A script with the given connection switches in front of the routes.
std::string keptScript(const std::string& connection, const std::string& routes,
                       const std::string& https = "on", const std::string& http = "on") {
    return "{\"https\": \"" + https + "\", \"http\": \"" + http + "\", " + connection + ", \"routes\": {" +
           routes + "}}";
}
const std::string kKeepAlive = R"("connection": "keep-alive")";
const std::string kCloseEachReply = R"("connection": "close")";

class WSKeptConnectionTest : public RetrievalTest {
protected:
    // Ten polls of an unchanged printer with one status tree, on a model of
    // their own: the core lines and how often the device status was written.
    std::vector<std::string> pollTenTimes(int& statusWrites) {
        RecordingDeviceStatus deviceStatus;
        LogCapture capture;
        {
            qmowsRetrieval retrieval(address(), 2000000, 8080, true);
            retrieval.applyTreeMask(qmowsRetrieval::MaskDeviceStatus);
            retrieval.setDeviceStatusSetter(&deviceStatus);
            for (int i = 0; i < 10; ++i) {
                EXPECT_TRUE(retrieval.update(i == 0)) << "poll " << i;
            }
        }
        statusWrites = deviceStatus.deviceStatusWrites;
        return capture.texts();
    }

    // Waits (bounded) until the printer has logged n connection events.
    bool waitForConnections(const std::string& event, size_t n, const std::string& listener = "https") {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
        while (printer_.connections(event, listener) < n && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return printer_.connections(event, listener) == n;
    }

    // One poll's Discovery request; true when it was read.
    bool discoveryRead(qmowsSession& session) {
        int type = 0;
        const bool read =
            session.getTree(kDiscoveryPath, type, "Discovery", nullptr, "flavor=brevan") != nullptr;
        session.cleanTreeContext();
        return read;
    }
};

// Keep-alive or closing, ten polls read the same model and log the same
// lines; a keep-alive printer sees one connection and one full handshake, a
// closing one a connection per request, each after the first resumed.
TEST_F(WSKeptConnectionTest, PollsCostOneConnectionOrResumedHandshakes) {
    const std::string routes =
        bodies(kDiscoveryRoute, {discovery2({{"DeviceStatus", kStatusUri, 4}})}) + "," + kStatusRoute;
    std::vector<std::string> lines[2];
    int writes[2] = {0, 0};
    const std::string modes[2] = {kCloseEachReply, kKeepAlive};
    for (int m = 0; m < 2; ++m) {
        SCOPED_TRACE(modes[m]);
        startPrinter(keptScript(modes[m], routes));
        lines[m] = pollTenTimes(writes[m]);
        const size_t requests = printer_.requests().size();
        EXPECT_EQ(requests, 11u) << "ten Discovery reads and one device status";
        EXPECT_EQ(printer_.handshakes("full"), 1u);
        if (m == 0) {
            EXPECT_EQ(printer_.connections("open"), requests);
            EXPECT_EQ(printer_.handshakes("resumed"), requests - 1);
        } else {
            EXPECT_EQ(printer_.connections("open"), 1u);
            EXPECT_EQ(printer_.handshakes("resumed"), 0u);
        }
    }
    EXPECT_EQ(lines[0], lines[1]);
    EXPECT_EQ(writes[0], 1);
    EXPECT_EQ(writes[1], 1);
}

// A kept connection that the printer ends meanwhile: a GET whose reply never
// began is sent once more on a new connection without a word; once a byte of
// the reply has come, or when the new connection fails too, the request
// fails as it always has.
TEST_F(WSKeptConnectionTest, AGetIsSentAgainOnlyWhenNoByteOfItsReplyCame) {
    struct Case {
        const char* name;
        const char* second;  // the steps after the first reply
        bool answered;
        size_t requests;
        size_t connections;
    };
    const Case cases[] = {
        {"closed before the reply", R"({"close": true}, )", true, 3, 2},
        {"reset before the reply", R"({"reset": true}, )", true, 3, 2},
        {"closed again on the new connection", R"({"close": true}, {"close": true}, )", false, 3, 2},
        {"reset in the middle of the reply", R"({"file": "discovery2.xml", "reset_after": 60}, )", false, 2,
         1},
        {"closed in the middle of the reply", R"({"file": "discovery2.xml", "truncate_after": 60}, )", false,
         2, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        startPrinter(keptScript(kKeepAlive, "\"" + std::string(kDiscoveryRoute) + "\": [" + kDiscovery +
                                                ", " + c.second + kDiscovery + "]"));
        qmowsSession session(address(), 2000000, 8080);
        ASSERT_TRUE(discoveryRead(session));
        LogCapture capture(kLogError);
        EXPECT_EQ(discoveryRead(session), c.answered);
        // An error is logged with its "(ERROR  )" echo.
        EXPECT_EQ(capture.count("Error trying to get URI: "), c.answered ? 0u : 2u);
        EXPECT_EQ(printer_.requests().size(), c.requests);
        EXPECT_EQ(printer_.connections("open"), c.connections);
        EXPECT_EQ(session.getProtocolState(), qmowsSession::HttpsConfirmed);
    }
}

// A printer that closes connections idle for a while: the next poll takes a
// new connection, resuming the session, without an error line.
TEST_F(WSKeptConnectionTest, APrinterClosingIdleConnectionsIsReachedAgainQuietly) {
    startPrinter(keptScript(kKeepAlive + R"(, "idle_close": 0.1)", route(kDiscoveryRoute, kDiscovery)));
    qmowsSession session(address(), 2000000, 8080);
    LogCapture capture(kLogWarning);
    ASSERT_TRUE(discoveryRead(session));
    ASSERT_TRUE(waitForConnections("closed", 1));
    EXPECT_TRUE(discoveryRead(session));
    EXPECT_TRUE(discoveryRead(session));
    EXPECT_TRUE(capture.take().empty());
    EXPECT_EQ(printer_.connections("open"), 2u);
    EXPECT_EQ(printer_.handshakes("resumed"), 1u);
}

// POST and PUT go out once, on a connection of their own, whatever becomes of
// it; the GETs of the same session keep theirs.
TEST_F(WSKeptConnectionTest, PostAndPutAreNeverSentTwice) {
    struct Case {
        const char* name;
        const char* step;
        int postResult;
        int putResult;
    };
    const Case cases[] = {
        {"answered", R"({"status": 200, "body": ""})", 0, 0},
        {"closed before the reply", R"({"close": true})", -5, -5},
        {"reset before the reply", R"({"reset": true})", -5, -5},
    };
    const char* kJobPath = "/QMOWebServices/TL/JQ/JobQueueCollection/q1/jobs/j1";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const char* mode :
             {R"("connection": "close")", R"("connection": "keep-alive", "close_after": 1)",
              R"("connection": "keep-alive")"}) {
            SCOPED_TRACE(mode);
            startPrinter(keptScript(mode, route(kDiscoveryRoute, kDiscovery) + "," +
                                              route(std::string("POST ") + kJobPath, c.step) + "," +
                                              route(std::string("PUT ") + kJobPath, c.step)));
            qmowsSession session(address(), 2000000, 8080);
            ASSERT_TRUE(discoveryRead(session));
            std::string reply, replyType;
            EXPECT_EQ(
                session.http_post(kJobPath, "<a/>", "text/xml;charset=utf-8", reply, replyType, true, ""),
                c.postResult);
            EXPECT_EQ(session.http_put(kJobPath, "<b/>", "text/xml;charset=utf-8"), c.putResult);
            ASSERT_TRUE(discoveryRead(session));
            size_t posts = 0, puts = 0;
            for (const auto& request : printer_.requests()) {
                posts += request.method == "POST";
                puts += request.method == "PUT";
                if (request.method != "GET") {
                    EXPECT_EQ(request.header("Connection"), "close");
                }
            }
            EXPECT_EQ(posts, 1u);
            EXPECT_EQ(puts, 1u);
        }
    }
}

// A session is resumed only into the trust it was verified with: a printer
// whose certificate is now untrusted is refused on its next connection, and a
// changed "CAFile" makes the next handshake a full one.
TEST_F(WSKeptConnectionTest, ASessionIsResumedOnlyUnderTheTrustItWasVerifiedWith) {
    const std::string routes = route(kDiscoveryRoute, kDiscovery);
    startPrinter(keptScript(kCloseEachReply, routes));
    qmowsSession session(address(), 2000000, 8080);
    ASSERT_TRUE(discoveryRead(session));
    ASSERT_TRUE(discoveryRead(session));
    EXPECT_EQ(printer_.handshakes("resumed"), 1u);

    // The same CA under another name is another setting.
    const std::string copy = printer_.dir() + "/ca-copy.pem";
    std::filesystem::copy_file(printer_.caFile(), copy, std::filesystem::copy_options::overwrite_existing);
    ASSERT_TRUE(writeRegistryValue(registryKeyPath(), "CAFile", copy));
    ASSERT_TRUE(discoveryRead(session));
    EXPECT_EQ(printer_.handshakes("full"), 2u);
    EXPECT_EQ(printer_.handshakes("resumed"), 1u);

    // The printer would resume the session; the client does not offer it
    // under a trust the printer's certificate fails.
    ASSERT_TRUE(writeRegistryValue(registryKeyPath(), "CAFile", printer_.rogueCaFile()));
    LogCapture capture(kLogError);
    EXPECT_FALSE(discoveryRead(session));
    EXPECT_TRUE(waitForHandshakes("fail", 1));
    EXPECT_EQ(printer_.handshakes("resumed"), 1u);
    EXPECT_EQ(printer_.requests().size(), 3u);
    ASSERT_TRUE(writeRegistryValue(registryKeyPath(), "CAFile", copy));
    ASSERT_TRUE(discoveryRead(session));
    EXPECT_EQ(printer_.handshakes("full"), 3u) << "no session outlives a change of trust";

    // A printer that now shows an untrusted certificate is refused.
    startPrinter(keptScript(kCloseEachReply, routes), "rogue");
    EXPECT_FALSE(discoveryRead(session));
    EXPECT_TRUE(waitForHandshakes("fail", 1));
    EXPECT_EQ(printer_.handshakes("ok"), 0u);
    EXPECT_TRUE(printer_.requests().empty());
    EXPECT_EQ(session.getProtocolState(), qmowsSession::HttpsConfirmed) << "no fall-back once confirmed";
}

// Over the fall-back the session keeps its HTTP connection; nothing of it
// ever reaches the HTTPS port.
TEST_F(WSKeptConnectionTest, TheFallBackKeepsItsOwnConnection) {
    startPrinter(keptScript(kKeepAlive, route(kDiscoveryRoute, kDiscovery), "reset"));
    qmowsSession session(address(), 2000000, 8080);
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(discoveryRead(session));
    }
    EXPECT_EQ(session.getProtocolState(), qmowsSession::HttpFallback);
    EXPECT_EQ(printer_.connections("open", "http"), 1u);
    EXPECT_EQ(printer_.connections("open", "https"), 1u) << "the refused first try only";
    for (const auto& request : printer_.requests()) {
        EXPECT_EQ(request.listener, "http");
    }
}

// A kept connection serves only its own kind, scheme and port, only while the
// printer has not closed it, and nothing is kept once the cache is closed or
// for longer than the idle limit.
TEST(ConnectionCacheTest, AKeptConnectionServesOnlyItsOwnKindSchemeAndPort) {
    struct Case {
        const char* name;
        int kind;
        bool tls;
        int port;
        bool served;
    };
    const Case cases[] = {
        {"same kind, scheme and port", 1, false, 8080, true},
        {"another kind", 2, false, 8080, false},
        {"another port", 1, false, 80, false},
        {"another scheme", 1, true, 8080, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int fds[2];
        ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, fds), 0);
        ConnectionCache cache;
        cache.giveBack(
            1, false,
            std::unique_ptr<KeptConnection>(new KeptConnection(UniqueFd(fds[0]), nullptr, "p", 8080)));
        std::unique_ptr<KeptConnection> borrowed = cache.borrow(c.kind, c.tls, c.port);
        EXPECT_EQ(borrowed != nullptr, c.served);
        if (borrowed) {
            EXPECT_EQ(borrowed->fd(), fds[0]);
        }
        EXPECT_EQ(cache.keptConnections(), c.served ? 0u : 1u);
        ::close(fds[1]);
    }
}

TEST(ConnectionCacheTest, ClosedIdleOrShutConnectionsAreNotServed) {
    // Fills a cache with one connection for kind 1 and returns the peer end.
    auto keepOne = [](ConnectionCache& cache) {
        int fds[2];
        EXPECT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, fds), 0);
        cache.giveBack(
            1, false,
            std::unique_ptr<KeptConnection>(new KeptConnection(UniqueFd(fds[0]), nullptr, "p", 80)));
        return fds[1];
    };
    {
        SCOPED_TRACE("closed by the printer");
        ConnectionCache cache;
        ::close(keepOne(cache));
        EXPECT_EQ(cache.borrow(1, false, 80), nullptr);
    }
    {
        SCOPED_TRACE("sent something unasked");
        ConnectionCache cache;
        const int peer = keepOne(cache);
        ASSERT_EQ(::write(peer, "x", 1), 1);
        EXPECT_EQ(cache.borrow(1, false, 80), nullptr);
        ::close(peer);
    }
    {
        SCOPED_TRACE("idle for longer than the limit");
        ConnectionCache cache;
        cache.setIdleLimit(std::chrono::milliseconds(20));
        const int peer = keepOne(cache);
        std::this_thread::sleep_for(std::chrono::milliseconds(40));
        EXPECT_EQ(cache.borrow(2, false, 80), nullptr);
        EXPECT_EQ(cache.keptConnections(), 0u) << "swept at any borrow";
        char byte;
        EXPECT_EQ(::read(peer, &byte, 1), 0) << "and closed";
        ::close(peer);
    }
    {
        SCOPED_TRACE("after closeAll");
        ConnectionCache cache;
        const int peer = keepOne(cache);
        cache.closeAll();
        char byte;
        EXPECT_EQ(::read(peer, &byte, 1), 0);
        ::close(peer);
        const int later = keepOne(cache);
        EXPECT_EQ(cache.keptConnections(), 0u);
        EXPECT_EQ(::read(later, &byte, 1), 0);
        ::close(later);
    }
}

// stop() ends a request waiting on a kept connection at once, and a stopped
// session leaves none of its connections open; neither do idle kinds.
TEST_F(WSKeptConnectionTest, StopAndIdleLimitCloseKeptConnections) {
    // The polls' second request is answered after a second.
    startPrinter(keptScript(kKeepAlive, route(kDiscoveryRoute, kDiscovery) + ", \"" + kDiscoveryRoute +
                                            "?flavor=brevan\": [" + kDiscovery +
                                            ", {\"file\": \"discovery2.xml\", \"delay\": 1}]"));
    qmowsSession session(address(), 20000000, 8080);
    ASSERT_TRUE(discoveryRead(session));
    const qmowsSession::HolderKind kinds[] = {qmowsSession::PaperListHolder, qmowsSession::CategoriesHolder,
                                              qmowsSession::JobQueuesHolder, qmowsSession::JobsHolder,
                                              qmowsSession::AlertsHolder};
    for (qmowsSession::HolderKind kind : kinds) {
        int type = 0;
        EXPECT_NE(session.getHolderTree(kind, kDiscoveryPath, type, "Discovery"), nullptr);
        session.holder(kind).releaseSession();
    }
    EXPECT_EQ(printer_.connections("open"), 6u) << "one per kind";
    EXPECT_EQ(session.connections().keptConnections(), 6u);

    std::atomic<bool> done(false);
    std::thread poll([&] {
        EXPECT_FALSE(discoveryRead(session));
        done = true;
    });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    while (printer_.requests().size() < 7 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_EQ(printer_.requests().size(), 7u);
    const auto stopped = std::chrono::steady_clock::now();
    session.stop();
    poll.join();
    EXPECT_LT(std::chrono::steady_clock::now() - stopped, std::chrono::milliseconds(100));
    EXPECT_EQ(printer_.connections("open"), 6u) << "the request waited on its kept connection";
    EXPECT_TRUE(waitForConnections("peer-closed", 6)) << "the printer saw every connection close";
    EXPECT_EQ(session.connections().keptConnections(), 0u);
}

TEST_F(WSKeptConnectionTest, AKindUnusedForTheIdleLimitLosesItsConnection) {
    startPrinter(keptScript(kKeepAlive, route(kDiscoveryRoute, kDiscovery)));
    qmowsSession session(address(), 2000000, 8080);
    session.connections().setIdleLimit(std::chrono::milliseconds(300));
    int type = 0;
    EXPECT_NE(session.getHolderTree(qmowsSession::AlertsHolder, kDiscoveryPath, type, "Discovery"), nullptr);
    session.holder(qmowsSession::AlertsHolder).releaseSession();
    const auto start = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() - start < std::chrono::milliseconds(450)) {
        ASSERT_TRUE(discoveryRead(session));
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    EXPECT_TRUE(waitForConnections("peer-closed", 1)) << "the alerts connection, not the polling one";
    EXPECT_EQ(printer_.connections("open"), 2u);
}

// Client threads read on-demand trees while the updater polls, against a
// printer that closes connections after a few replies or when idle.
TEST_F(WSKeptConnectionTest, ThreadsShareThePrinterWhileItClosesConnections) {
    startPrinter(keptScript(kKeepAlive + R"(, "close_after": 3, "idle_close": 0.01)",
                            route(kDiscoveryRoute, kDiscovery)));
    qmowsSession session(address(), 2000000, 8080);
    std::atomic<int> failures(0);
    auto reader = [&](qmowsSession::HolderKind kind, int pauseMs) {
        for (int i = 0; i < 12; ++i) {
            int type = 0;
            failures += session.getHolderTree(kind, kDiscoveryPath, type, "Discovery") == nullptr;
            session.holder(kind).releaseSession();
            std::this_thread::sleep_for(std::chrono::milliseconds(pauseMs * (i % 3)));
        }
    };
    std::vector<std::thread> threads;
    threads.emplace_back(reader, qmowsSession::AlertsHolder, 7);
    threads.emplace_back(reader, qmowsSession::AlertsHolder, 5);
    threads.emplace_back(reader, qmowsSession::JobsHolder, 11);
    threads.emplace_back(reader, qmowsSession::PaperListHolder, 3);
    for (int i = 0; i < 12; ++i) {
        failures += !discoveryRead(session);
        std::this_thread::sleep_for(std::chrono::milliseconds(4 * (i % 4)));
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(failures.load(), 0);
    session.stop();
    EXPECT_EQ(session.connections().keptConnections(), 0u);
}

}  // namespace
