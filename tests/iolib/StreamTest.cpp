/*
 * Drives iolib streams over real sockets and checks the result codes for each state a stream can
 * meet: not yet open, open, silent peer, closed peer, reset connection and oversized datagram. The
 * tests that open a stream run in a network namespace of their own. streamTo returns a closed
 * stream, so open comes before any transfer. Server handlers run on a second thread, so a test
 * joins it before relying on what the handler did. Timeouts are in microseconds.
 */
#include <gtest/gtest.h>
#include <signal.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "iolib/StreamFixtures.h"
#include "iolib/socket_stream.h"
#include "support/HighDescriptors.h"
#include "support/NetworkNamespace.h"

namespace {

using iolib::ref;
using Clock = std::chrono::steady_clock;

TEST(StreamTest, SocketAddressOfNoOrOverlongLengthGivesNoStream) {
    sockaddr_storage address{};
    // Port 9 is never contacted, because no stream in this test is opened.
    const sockaddr_in peer = loopback(9);
    std::memcpy(&address, &peer, sizeof(peer));
    EXPECT_EQ(iolib::create_socket_stream(&address, 0, false), nullptr);
    EXPECT_EQ(iolib::create_socket_stream(&address, 129, true), nullptr);
    EXPECT_EQ(iolib::create_socket_stream(nullptr, sizeof(address), false), nullptr);
    // 128 is the size of sockaddr_storage on Linux and the longest length taken; 129 above is
    // refused.
    ref<iolib::stream> made = ref<iolib::stream>::adopt(iolib::create_socket_stream(&address, 128, false));
    EXPECT_TRUE(made);
    EXPECT_EQ(made->is_open(), iolib::E_FAIL);
}

TEST(StreamTest, OperationsFollowTheStreamsOpenState) {
    ZVTL_REQUIRE_NETNS();
    NetworkNamespace ns("st");
    ns.run([] {
        TcpServer server;
        // Starts at 99 so that the 0 expected at the end can only come from drain.
        size_t received = 99;
        server.serve([&](int fd) { received = drain(fd, 2000); });
        ref<iolib::stream> stream = streamTo(server.port());
        ASSERT_TRUE(stream);
        char byte = 'x';
        // Before open, transfers and even close are refused with E_UNEXPECTED, while is_open
        // answers E_FAIL for the same state.
        EXPECT_EQ(stream->send(&byte, 1, nullptr, kSecond), iolib::E_UNEXPECTED);
        EXPECT_EQ(stream->recv(&byte, 1, nullptr, kSecond), iolib::E_UNEXPECTED);
        EXPECT_EQ(stream->close(false, kSecond), iolib::E_UNEXPECTED);

        ASSERT_EQ(stream->open(kSecond), iolib::S_OK);
        EXPECT_EQ(stream->is_open(), iolib::S_OK);
        // A second open is refused without harming the connection, which the calls below go on
        // using.
        EXPECT_EQ(stream->open(kSecond), iolib::E_UNEXPECTED);
        uint32_t sent = 7;
        // Zero bytes is a success that must put nothing on the wire; the server's count confirms
        // it after the join.
        EXPECT_EQ(stream->send(&byte, 0, &sent, kSecond), iolib::S_OK);
        EXPECT_EQ(stream->send(nullptr, 1, &sent, kSecond), iolib::E_INVALIDARG);
        EXPECT_EQ(stream->flush(), iolib::S_OK);
        EXPECT_EQ(stream->ioctl(1, nullptr, 4, nullptr, 0, nullptr, 0), iolib::E_INVALIDARG);
        EXPECT_EQ(stream->close(false, kSecond), iolib::S_OK);
        EXPECT_EQ(stream->is_open(), iolib::E_FAIL);
        EXPECT_EQ(stream->send(&byte, 1, nullptr, kSecond), iolib::E_UNEXPECTED);
        // Forcing does not help on a stream that is already closed.
        EXPECT_EQ(stream->close(true, kSecond), iolib::E_UNEXPECTED);
        // The handler thread writes received, so it may be read only after this join.
        server.join();
        EXPECT_EQ(received, 0u) << "a send of 0 bytes sent something";
    });
}

TEST(StreamTest, ReceiveFromASilentPeerTimesOutOnTime) {
    ZVTL_REQUIRE_NETNS();
    NetworkNamespace ns("to");
    // A descriptor above 1023 does not fit into an fd_set, so a wait built on select would fail in
    // the second pass.
    for (const bool high : {false, true}) {
        SCOPED_TRACE(high ? "socket above 1023" : "low socket");
        ns.run([high] {
            TcpServer server;
            // Keeps the connection open without sending, for far longer than the 50 ms timeout, so
            // that the receive ends by time and not by a close.
            server.serve([](int fd) { drain(fd, 3000); });
            // Must be filled before the stream is opened, so that the stream's socket gets a high
            // number.
            std::unique_ptr<HighDescriptors> filler;
            if (high) {
                filler = std::make_unique<HighDescriptors>();
                ASSERT_TRUE(filler->enough());
            }
            ref<iolib::stream> stream = streamTo(server.port());
            ASSERT_TRUE(stream);
            ASSERT_EQ(stream->open(kSecond), iolib::S_OK);
            char buffer[16];
            // A nonzero start shows that a timeout sets the count to 0.
            uint32_t received = 5;
            const auto start = Clock::now();
            EXPECT_EQ(stream->recv(buffer, sizeof(buffer), &received, 50000), iolib::E_TIMEDOUT);
            const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start);
            EXPECT_EQ(received, 0u);
            // 50000 microseconds are 50 ms: returning sooner means it did not wait, and the upper
            // bound leaves 100 ms for scheduling.
            EXPECT_GE(elapsed.count(), 50);
            EXPECT_LT(elapsed.count(), 150);
            // Lets drain see the end of the connection, so the server's destructor need not sit
            // out the 3 seconds.
            stream->close(false, kSecond);
        });
    }
}

TEST(StreamTest, PeerThatClosesEndsReceivingWithWhatCameBefore) {
    ZVTL_REQUIRE_NETNS();
    NetworkNamespace ns("pc");
    ns.run([] {
        struct Case {
            std::string before;
            iolib::HRESULT result;
        };
        // A close with nothing before it gives E_ABORT and a count of 0; bytes that came before
        // the close are still delivered with S_OK.
        for (const Case& c : {Case{"", iolib::E_ABORT}, Case{"hello", iolib::S_OK}}) {
            TcpServer server;
            server.serve([&](int fd) { ::send(fd, c.before.data(), c.before.size(), MSG_NOSIGNAL); });
            ref<iolib::stream> stream = streamTo(server.port());
            ASSERT_TRUE(stream);
            ASSERT_EQ(stream->open(kSecond), iolib::S_OK);
            std::stringbuf copy;
            // The second buffer gets a copy of what is received.
            ASSERT_EQ(stream->dump(nullptr, &copy), iolib::S_OK);
            // After the join the peer has sent its bytes and closed, so the receive meets both.
            server.join();
            char buffer[64] = {};
            uint32_t received = 99;
            EXPECT_EQ(stream->recv(buffer, sizeof(buffer), &received, kSecond), c.result) << c.before;
            EXPECT_EQ(received, c.before.size());
            EXPECT_EQ(std::string(buffer, received), c.before);
            EXPECT_EQ(copy.str(), c.before);
        }
    });
}

// At namespace scope because a signal handler must be a lambda without captures.
std::atomic<int> pipeSignals{0};

TEST(StreamTest, SendingAfterAResetFailsWithoutASignal) {
    ZVTL_REQUIRE_NETNS();
    NetworkNamespace ns("rs");
    struct sigaction counting {};
    // Counts instead of dying: the default action of SIGPIPE would end the test process.
    counting.sa_handler = [](int) { pipeSignals.fetch_add(1); };
    struct sigaction previous {};
    ASSERT_EQ(sigaction(SIGPIPE, &counting, &previous), 0);
    ns.run([] {
        std::atomic<bool> opened{false};
        TcpServer server;
        // Resets the connection once the client has it open.
        server.serve([&](int fd) {
            // Waits for the client, at most 5 seconds, so that the reset cannot hit while open is
            // still running.
            const auto start = Clock::now();
            while (!opened && Clock::now() - start < std::chrono::seconds(5)) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            // Linger on with zero seconds makes the close that follows the handler send a reset
            // instead of an orderly end.
            const linger reset{1, 0};
            setsockopt(fd, SOL_SOCKET, SO_LINGER, &reset, sizeof(reset));
        });
        ref<iolib::stream> stream = streamTo(server.port());
        ASSERT_TRUE(stream);
        const iolib::HRESULT open = stream->open(kSecond);
        // Set before the assertion, so that a failed open also releases the waiting server thread.
        opened = true;
        ASSERT_EQ(open, iolib::S_OK);
        server.join();
        iolib::HRESULT result = iolib::S_OK;
        // A send may still succeed until the reset has been noticed, so it is tried up to 50
        // times, 10 ms apart.
        for (int attempt = 0; attempt < 50 && result == iolib::S_OK; ++attempt) {
            result = stream->send("data", 4, nullptr, kSecond);
            if (result == iolib::S_OK) {
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
        }
        EXPECT_EQ(result, iolib::E_FAIL);
        // Writing again after the failure is what classically raises SIGPIPE.
        EXPECT_EQ(stream->send("data", 4, nullptr, kSecond), iolib::E_FAIL);
    });
    // An assertion inside the lambda leaves only the lambda, so the old handler is put back in
    // that case too.
    sigaction(SIGPIPE, &previous, nullptr);
    EXPECT_EQ(pipeSignals.load(), 0);
}

TEST(StreamTest, DatagramStreamSendsAtMostOneLargestMessage) {
    ZVTL_REQUIRE_NETNS();
    NetworkNamespace ns("dg");
    ns.run([] {
        struct Case {
            int32_t family;
            uint32_t largest;
        };
        // One byte more than the larger limit, enough for the oversized send of both families.
        const std::vector<char> message(65528, 'm');
        // A length field of 65535 less 8 bytes of UDP header gives 65527; IPv4 also counts its
        // 20-byte header and gives 65507.
        for (const Case& c : {Case{iolib::af_inet, 65507}, Case{iolib::af_inet6, 65527}}) {
            SCOPED_TRACE(c.largest);
            const bool v6 = c.family == iolib::af_inet6;
            const int receiver = ::socket(v6 ? AF_INET6 : AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
            sockaddr_storage local{};
            if (v6) {
                auto& in6 = reinterpret_cast<sockaddr_in6&>(local);
                in6.sin6_family = AF_INET6;
                in6.sin6_addr = in6addr_loopback;
            } else {
                reinterpret_cast<sockaddr_in&>(local) = loopback(0);
            }
            ASSERT_EQ(::bind(receiver, reinterpret_cast<const sockaddr*>(&local),
                             v6 ? sizeof(sockaddr_in6) : sizeof(sockaddr_in)),
                      0);
            // Room for a whole datagram of about 64 KB, which waits unread until both sends are
            // done.
            const int size = 1 << 20;
            setsockopt(receiver, SOL_SOCKET, SO_RCVBUF, &size, sizeof(size));
            sockaddr_storage bound{};
            socklen_t length = sizeof(bound);
            getsockname(receiver, reinterpret_cast<sockaddr*>(&bound), &length);
            // The port sits at the same offset in sockaddr_in and sockaddr_in6, so one read serves
            // both families.
            const uint16_t port = ntohs(reinterpret_cast<const sockaddr_in&>(bound).sin_port);

            // Flag 1 asks for a datagram stream.
            ref<iolib::stream> stream = streamTo(port, 1, c.family);
            ASSERT_TRUE(stream);
            ASSERT_EQ(stream->open(kSecond), iolib::S_OK);
            uint32_t sent = 0;
            EXPECT_EQ(stream->send(message.data(), c.largest, &sent, kSecond), iolib::S_OK);
            EXPECT_EQ(sent, c.largest);
            EXPECT_EQ(stream->send(message.data(), c.largest + 1, &sent, kSecond), iolib::E_FAIL);
            // Larger than either limit, so a truncated read cannot pass for the right size.
            std::vector<char> got(70000);
            EXPECT_EQ(::recv(receiver, got.data(), got.size(), MSG_DONTWAIT),
                      static_cast<ssize_t>(c.largest));
            // Nothing more may be waiting: the oversized message must be refused whole, not split
            // or cut to fit.
            EXPECT_EQ(::recv(receiver, got.data(), got.size(), MSG_DONTWAIT), -1)
                << "a second datagram arrived";
            ::close(receiver);
        }

        // Port 161 always gets a datagram stream.
        ref<iolib::stream> snmp = streamTo(161);
        ASSERT_TRUE(snmp);
        // Opens with no listener on the port, as a datagram socket needs none.
        ASSERT_EQ(snmp->open(kSecond), iolib::S_OK);
        uint32_t sent = 0;
        // 65508 is one over the IPv4 limit, so the datagram rule holds although no flag was
        // passed.
        EXPECT_EQ(snmp->send(message.data(), 65508, &sent, kSecond), iolib::E_FAIL);
    });
}

}  // namespace
