// First contact with a printer: however many kinds of context connect to it
// (the polling trees, each on-demand kind), one after the other or all at
// once, the first verified handshake is the only full one and every later
// connection resumes its session; a printer restarted with another
// certificate gets a full, verified handshake and never a resumption.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "WS/transport/ConnectionCache.h"
#include "WS/transport/SoapSessionHolder.h"
#include "ws/support/WsRetrievalTestSupport.h"

using WebServiceHost::qmowsSession;

namespace {

const qmowsSession::HolderKind kKinds[] = {qmowsSession::PaperListHolder, qmowsSession::CategoriesHolder,
                                           qmowsSession::JobQueuesHolder, qmowsSession::JobsHolder,
                                           qmowsSession::AlertsHolder};

std::string script(const std::string& connection) {
    return R"({"https": "on", "http": "on", "connection": ")" + connection + R"(", "routes": {)" +
           route(kDiscoveryRoute, R"({"file": "discovery2.xml"})") + "}}";
}

class WSFirstContactHandshakeTest : public RetrievalTest {
protected:
    // The Discovery through the polling context: true when it was read.
    static bool readTree(qmowsSession& session) {
        int type = 0;
        const bool read =
            session.getTree(kDiscoveryPath, type, "Discovery", nullptr, "flavor=brevan") != nullptr;
        session.cleanTreeContext();
        return read;
    }
    // The Discovery through one on-demand kind.
    static bool readKind(qmowsSession& session, qmowsSession::HolderKind kind) {
        int type = 0;
        const bool read = session.getHolderTree(kind, kDiscoveryPath, type, "Discovery") != nullptr;
        session.holder(kind).releaseSession();
        return read;
    }

    void expectOneFullHandshake(size_t atLeast) {
        EXPECT_EQ(printer_.handshakes("full"), 1u);
        EXPECT_EQ(printer_.handshakes("resumed"), printer_.handshakes("ok") - 1);
        EXPECT_GE(printer_.handshakes("ok"), atLeast) << "a connection per kind";
    }
};

// Keep-alive or closing, one kind after the other.
TEST_F(WSFirstContactHandshakeTest, EveryKindAfterTheFirstResumes) {
    for (const char* connection : {"keep-alive", "close"}) {
        SCOPED_TRACE(connection);
        startPrinter(script(connection));
        qmowsSession session(address(), 2000000, 8080);
        ASSERT_TRUE(readTree(session));
        for (qmowsSession::HolderKind kind : kKinds) {
            EXPECT_TRUE(readKind(session, kind)) << kind;
        }
        expectOneFullHandshake(1 + sizeof kKinds / sizeof kKinds[0]);
    }
}

// Every kind connecting at the same moment to a printer never met: the
// others wait for the first handshake's session instead of making their own.
TEST_F(WSFirstContactHandshakeTest, KindsConnectingAtOnceMakeOneFullHandshake) {
    for (const char* connection : {"keep-alive", "close"}) {
        SCOPED_TRACE(connection);
        startPrinter(script(connection));
        qmowsSession session(address(), 2000000, 8080);
        const int threads = 1 + sizeof kKinds / sizeof kKinds[0];
        std::atomic<int> started{0};
        std::atomic<int> failures{0};
        std::vector<std::thread> running;
        for (int i = 0; i < threads; ++i) {
            running.emplace_back([&, i] {
                ++started;
                while (started.load() < threads) {
                    std::this_thread::yield();
                }
                failures += !(i == 0 ? readTree(session) : readKind(session, kKinds[i - 1]));
            });
        }
        for (std::thread& t : running) {
            t.join();
        }
        EXPECT_EQ(failures.load(), 0);
        expectOneFullHandshake(static_cast<size_t>(threads));
    }
}

// The printer restarts (its sessions die with it) with its own certificate
// or another one: the kept session is offered, never accepted, and the full
// handshake verifies the certificate now shown; a refused one drops the
// session, so the next contact is a full handshake again.
TEST_F(WSFirstContactHandshakeTest, ARestartedPrinterGetsAFullVerifiedHandshake) {
    struct Case {
        const char* cert;
        bool accepted;
    };
    const Case cases[] = {{"server", true}, {"other", false}, {"rogue", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cert);
        startPrinter(script("close"));
        qmowsSession session(address(), 2000000, 8080);
        ASSERT_TRUE(readTree(session));
        ASSERT_TRUE(readKind(session, qmowsSession::PaperListHolder));
        ASSERT_EQ(printer_.handshakes("resumed"), 1u);

        startPrinter(script("close"), c.cert);
        LogCapture capture(kLogError);
        EXPECT_EQ(readKind(session, qmowsSession::AlertsHolder), c.accepted);
        EXPECT_TRUE(waitForHandshakes(c.accepted ? "full" : "fail", 1));
        EXPECT_EQ(printer_.handshakes("resumed"), 0u);
        EXPECT_EQ(session.connections().keptSessions(), c.accepted ? 1u : 0u);
        if (!c.accepted) {
            EXPECT_TRUE(printer_.requests().empty());
            startPrinter(script("close"));
            EXPECT_TRUE(readKind(session, qmowsSession::AlertsHolder));
            EXPECT_EQ(printer_.handshakes("full"), 1u);
        }
    }
}

}  // namespace
