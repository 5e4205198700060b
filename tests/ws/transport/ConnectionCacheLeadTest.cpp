// The first handshake to a printer leads and the others wait for its
// session: a waiter goes on as soon as the leading handshake ends however it
// ends (its session kept or not resumable, its handshake failed, its
// connection closed, the cache closed), and one whose lead never ends gives
// up at its own deadline instead of hanging.
#include <gtest/gtest.h>
#include <openssl/ssl.h>

#include <chrono>
#include <functional>
#include <future>
#include <thread>

#include "WS/transport/ConnectionCache.h"
#include "WS/transport/UniqueSsl.h"

namespace {

using Clock = std::chrono::steady_clock;
const char kPeer[] = "127.0.0.2";
const int kPort = 443;

TEST(ConnectionCacheLeadTest, AWaiterGoesOnAsSoonAsTheLeadingHandshakeEnds) {
    struct Case {
        const char* name;
        std::function<void(ConnectionCache&, SSL*)> endLead;
    };
    const Case cases[] = {
        {"its session is not resumable", [](ConnectionCache& c, SSL* s) { c.keepSession(s, kPeer, kPort); }},
        {"its handshake failed", [](ConnectionCache& c, SSL*) { c.dropSession(kPeer, kPort); }},
        {"its connection closed", [](ConnectionCache& c, SSL* s) { c.endLead(s); }},
        {"the cache closed", [](ConnectionCache& c, SSL*) { c.closeAll(); }},
    };
    UniqueSslCtx ctx(SSL_CTX_new(TLS_client_method()));
    ASSERT_TRUE(ctx);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ConnectionCache cache;
        cache.useTrust("trust", ctx.get());
        UniqueSsl lead(SSL_new(ctx.get()));
        UniqueSsl waiter(SSL_new(ctx.get()));
        cache.resume(lead.get(), kPeer, kPort, Clock::now());
        std::future<void> waiting = std::async(std::launch::async, [&] {
            cache.resume(waiter.get(), kPeer, kPort, Clock::now() + std::chrono::seconds(20));
        });
        // Long enough for the waiter to be waiting; ending the lead before
        // would only make the case pass for another reason.
        EXPECT_EQ(waiting.wait_for(std::chrono::milliseconds(100)), std::future_status::timeout)
            << "a second connection waits for the leading handshake";
        c.endLead(cache, lead.get());
        EXPECT_EQ(waiting.wait_for(std::chrono::seconds(5)), std::future_status::ready);
    }
}

TEST(ConnectionCacheLeadTest, AWaiterWhoseLeadNeverEndsGivesUpAtItsDeadline) {
    UniqueSslCtx ctx(SSL_CTX_new(TLS_client_method()));
    ASSERT_TRUE(ctx);
    ConnectionCache cache;
    cache.useTrust("trust", ctx.get());
    UniqueSsl lead(SSL_new(ctx.get()));
    UniqueSsl waiter(SSL_new(ctx.get()));
    cache.resume(lead.get(), kPeer, kPort, Clock::now());
    const Clock::time_point start = Clock::now();
    cache.resume(waiter.get(), kPeer, kPort, start + std::chrono::milliseconds(200));
    const auto waited = Clock::now() - start;
    EXPECT_GE(waited, std::chrono::milliseconds(200));
    EXPECT_LT(waited, std::chrono::seconds(5));
    // Another address and port never waits for this lead.
    const Clock::time_point other = Clock::now();
    cache.resume(waiter.get(), kPeer, 8443, other + std::chrono::seconds(20));
    EXPECT_LT(Clock::now() - other, std::chrono::seconds(5));
}

}  // namespace
