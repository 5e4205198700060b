// The SOAP contexts, the connection manager and the session holders.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <string>
#include <thread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "WS/transport/ConnectionManager.h"
#include "WS/transport/SoapSession.h"
#include "WS/transport/SoapSessionHolder.h"
#include "printer/core/WsPathRules.h"
#include "stdsoap2.h"
#include "support/LogCapture.h"

namespace {

using Clock = std::chrono::steady_clock;

// A time out of a second or more is applied in whole seconds with the rest dropped, so 1999999
// becomes 1. Below a second the value goes in negated, which gSOAP reads as microseconds, so
// 999999 becomes -999999 instead of rounding down to 0, which would mean no limit at all.
TEST(SoapSessionTest, TimeOutsInWholeSecondsOrExactMicrosecondsBelowOne) {
    struct Case {
        uint64_t microseconds;
        int applied;
        bool logged;
    };
    const Case cases[] = {{10000000, 10, false},
                          {1000000, 1, false},
                          {1999999, 1, false},
                          {999999, -999999, true},
                          {1, -1, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.microseconds);
        // Opened before the session, because the lines under test are logged while it is
        // constructed.
        LogCapture capture;
        SoapSession session(c.microseconds);
        EXPECT_EQ(session.soap()->recv_timeout, c.applied);
        EXPECT_EQ(session.soap()->send_timeout, c.applied);
        EXPECT_EQ(session.soap()->connect_timeout, c.applied);
        auto lines = capture.take();
        if (c.logged) {
            // Fatal on purpose: the next lines index into the vector, which must not be empty.
            ASSERT_EQ(lines.size(), 2u);
            EXPECT_EQ(lines[0].first, kLogError);
            EXPECT_NE(lines[0].second.find("SoapSession::setTimeOut - Time out is 0!!!"), std::string::npos);
        } else {
            EXPECT_TRUE(lines.empty());
        }
    }
}

TEST(SoapSessionTest, SubSecondTimeOutStillEndsAStalledReceive) {
    // A listening socket that never answers.
    int server = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(server, 0);
    sockaddr_in a{};
    // The port stays 0, so the kernel picks a free one; getsockname reads it back for the URL.
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(server, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    // Nothing calls accept, but the kernel completes connections from the backlog. Connect and
    // send therefore succeed, and only the receive is left to stall.
    ASSERT_EQ(::listen(server, 4), 0);
    socklen_t length = sizeof a;
    ::getsockname(server, reinterpret_cast<sockaddr*>(&a), &length);
    const std::string url = "http://127.0.0.1:" + std::to_string(ntohs(a.sin_port)) + "/x";

    LogCapture capture;
    SoapSession session(300000);
    const auto start = Clock::now();
    ASSERT_EQ(soap_GET(session.soap(), url.c_str(), nullptr), SOAP_OK);
    // No reply byte arrives, so this call can only end through the 300000 microsecond receive
    // limit.
    EXPECT_NE(soap_begin_recv(session.soap()), SOAP_OK);
    const auto elapsed = Clock::now() - start;
    // The lower bound, a little under 300 ms, shows that the call really waited; the upper one
    // shows that the fraction of a second was not lost and turned into an endless wait.
    EXPECT_GE(elapsed, std::chrono::milliseconds(250));
    EXPECT_LT(elapsed, std::chrono::seconds(2));
    soap_closesock(session.soap());
    ::close(server);
}

// The groups are not plain ranges: 28 and 30 land in different ones, and 13 and 600 in none. The
// number is repeated in the text even when the group is unknown.
TEST(SoapSessionTest, ErrorTextClassifiesTheRuntimeCode) {
    const std::pair<int, const char*> cases[] = {
        {3, " (soap xml error = 3)"},       {52, " (soap xml error = 52)"},
        {-1, " (soap tcp error = -1)"},     {28, " (soap tcp error = 28)"},
        {17, " (soap http error = 17)"},    {404, " (soap http error = 404)"},
        {30, " (soap ssl error = 30)"},     {0, " (soap unknown error = 0)"},
        {13, " (soap unknown error = 13)"}, {600, " (soap unknown error = 600)"},
    };
    SoapSession session(1000000);
    for (const auto& c : cases) {
        // The code is set by hand, without a request, so one session can serve all the cases.
        session.soap()->error = c.first;
        EXPECT_EQ(session.getErrorText(), c.second);
    }
}

TEST(SoapSessionTest, CopiedContextKeepsItsOwnUserAgentPlugin) {
    SoapSession session(1000000);
    struct soap* copy = soap_copy(session.soap());
    ASSERT_NE(copy, nullptr);
    // soap_lookup_plugin returns the plugin's data. The copy must have data of its own, since each
    // context deletes its plugins' data when it is freed and a shared block would be deleted
    // twice.
    EXPECT_NE(soap_lookup_plugin(copy, "USER_AGENT_OVERRIDER"), nullptr);
    EXPECT_NE(soap_lookup_plugin(copy, "USER_AGENT_OVERRIDER"),
              soap_lookup_plugin(session.soap(), "USER_AGENT_OVERRIDER"));
    // soap_copy carries over the user pointer. Clearing it keeps anything that runs while the copy
    // is freed from reaching the session through it.
    copy->user = nullptr;
    soap_free(copy);
}

TEST(ConnectionManagerTest, RemoveOfAnUnknownContextIsLoggedAndIgnored) {
    LogCapture capture;
    ConnectionManager manager("p1");
    SoapSession listed(1000000);
    SoapSession other(1000000);
    manager.add(&listed);
    manager.remove(&other);
    // The failed removal must not lower the count, or a waiter could stop while the listed request
    // is still running.
    EXPECT_EQ(manager.pendingCount(), 1u);
    EXPECT_TRUE(capture.contains("ConnectionManager::remove: Soap instance not found !!"));
    manager.remove(&listed);
    EXPECT_EQ(manager.pendingCount(), 0u);
}

TEST(ConnectionManagerTest, WaitReturnsWhenTheLastRequestEnds) {
    LogCapture capture;
    ConnectionManager manager("p1");
    manager.wait();  // nothing pending: no line, no wait
    EXPECT_TRUE(capture.take().empty());
    SoapSession context(1000000);
    manager.add(&context);
    // This wakes the context but does not take it off the list: the count is still 1 when wait()
    // logs it below. Only remove() ends the wait.
    manager.closePipeDescriptors();
    EXPECT_TRUE(context.wasWoken());
    std::thread ending([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        manager.remove(&context);
    });
    const auto start = Clock::now();
    manager.wait();
    // Not fatal, like the checks in the other threaded tests: returning before join() would
    // destroy a joinable thread and terminate the program.
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(2));
    ending.join();
    auto texts = capture.texts();
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_NE(texts[0].find("ConnectionManager::closePipeDescriptors: Number of pending connections = 1"),
              std::string::npos);
    EXPECT_NE(texts[1].find("ConnectionManager::wait: Number of pending connections = 1"), std::string::npos);
}

TEST(SoapSessionHolderTest, UsersTakeTurns) {
    SoapSessionHolder holder("p1", 1000000);
    SoapSession* first = holder.acquireSession();
    ASSERT_NE(first, nullptr);
    std::atomic<bool> secondIn(false);
    std::thread second([&] {
        holder.acquireSession();
        secondIn = true;
        holder.releaseSession();
    });
    // Gives the second thread time to reach acquireSession() and block there.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_FALSE(secondIn.load());
    // The count takes in the user still waiting for its turn as well as the one inside.
    EXPECT_EQ(holder.userCount(), 2);
    holder.releaseSession();
    second.join();
    EXPECT_TRUE(secondIn.load());
    EXPECT_EQ(holder.userCount(), 0);
}

TEST(SoapSessionHolderTest, WaitSeesTheUserInsideAndNoTimeOut) {
    LogCapture capture;
    SoapSessionHolder holder("p1", 1000000);
    std::promise<void> inside;
    std::thread user([&] {
        holder.acquireSession();
        inside.set_value();
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        holder.releaseSession();
    });
    // Without this, wait() could run before the user has entered, find nobody and return without
    // the expected line.
    inside.get_future().wait();
    const auto start = Clock::now();
    holder.wait();
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(2));
    user.join();
    auto texts = capture.texts();
    // Exactly one line: the notice of the user inside, and no time out line after it.
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_NE(texts[0].find("Threads still using this instance. Counter of references = 1"),
              std::string::npos);
}

TEST(SoapSessionHolderTest, ManyQuickUsersNeverLeaveTheWaiterHanging) {
    // Releases racing the waiter: every wait returns as soon as the users
    // are gone, never after the 5 s limit.
    for (int round = 0; round < 20; ++round) {
        SoapSessionHolder holder("p1", 1000000);
        std::thread user([&] {
            for (int i = 0; i < 5; ++i) {
                holder.acquireSession();
                holder.releaseSession();
            }
        });
        LogCapture capture;
        // May run before, between or after the user's five turns, so the count it meets can be
        // zero or not.
        holder.wait();
        user.join();
        // With the thread joined nobody is left, so this wait has to return at once, whatever the
        // first one met.
        holder.wait();
        EXPECT_FALSE(capture.contains("Time out reached"));
    }
}

TEST(WsPathRulesTest, PrinterPaths) {
    const std::pair<const char*, bool> cases[] = {
        {"/QMOWebServices/TL/Discovery.xml", true},
        {"/a/b;nonce", true},
        {"/a@b", false},
        {"/x@127.0.0.3/ok", false},
        {"/ok@host:8080/y", false},
        {"/a//b", false},
        {"/a?q=x//y", true},
        {"/a?q=@", true},  // the query is checked with the whole URL
        {"/", true},
        {"", false},
        {"a/b", false},
        {"//host/a", false},
        {"/a b", false},
        {"/a\r\n", false},
        {"/a\x01", false},
        {"/a\x7f", false},
        {"https://h/a", false},
    };
    // The rules for '@' and '//' apply only before the '?': "/a//b" is refused, "/a?q=x//y"
    // passes.
    for (const auto& c : cases) {
        EXPECT_EQ(WsPathRules::isPrinterPath(c.first), c.second) << c.first;
    }
    // A sub path is the part after a slash, so it may be empty but must not begin with one.
    EXPECT_TRUE(WsPathRules::isPrinterSubPath("PaperList"));
    EXPECT_TRUE(WsPathRules::isPrinterSubPath(""));
    EXPECT_FALSE(WsPathRules::isPrinterSubPath("/x"));
    EXPECT_FALSE(WsPathRules::isPrinterSubPath("a b"));
    const std::pair<const char*, bool> urls[] = {
        {"https://10.0.0.1/export/1", true},
        {"http://10.0.0.1:8080/export/1?id=2", true},
        {"https://10.0.0.1", true},
        {"ftp://10.0.0.1/x", false},
        {"https://10.0.0.1/a\r\nX: y", false},
        {"https://10.0.0.10/x", false},
        {"https://10.0.0.2/x", false},
        {"https://u@10.0.0.1/x", false},
        {"https://10.0.0.1@10.0.0.2/x", false},
        {"https://10.0.0.1/x?y=@10.0.0.2/z", false},
        {"https://10.0.0.1:/x", false},
        {"https://10.0.0.1:80a/x", false},
        {"https://10.0.0.1.evil/x", false},
    };
    for (const auto& c : urls) {
        EXPECT_EQ(WsPathRules::isPrinterUrl(c.first, "10.0.0.1"), c.second) << c.first;
    }
    // An empty printer address matches no URL.
    EXPECT_FALSE(WsPathRules::isPrinterUrl("https://10.0.0.1/x", ""));
}

// Letters, digits and "-._~" pass unchanged; any other byte becomes '%' and two upper-case hex
// digits. "a b&c=d" gives "a%20b%26c%3Dd", and a two-byte UTF-8 character gives two escapes.
TEST(WsPathRulesTest, QueryValuesAreEncodedOutsideTheUnreservedSet) {
    const std::pair<const char*, const char*> cases[] = {
        {"0f8fad5b-d9cb-469f-a165-70867728950e", "0f8fad5b-d9cb-469f-a165-70867728950e"},
        {"A.z_~9", "A.z_~9"},
        {"a b&c=d", "a%20b%26c%3Dd"},
        {"x/y?#", "x%2Fy%3F%23"},
        {"\xC3\xA9\r\n", "%C3%A9%0D%0A"},
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(WsPathRules::encodeQueryValue(c.first), c.second);
    }
}

}  // namespace
