/*
 * Checks the socket that discovery sends from, by opening it in a network namespace with known
 * addresses and asking the kernel for the resulting options and name. The fixture builds a veth
 * pair first, and each test then runs its code inside that namespace. The tests also pin what
 * happens on failure: a multicast option that cannot be set is logged and tolerated, while an
 * unsupported family or a closed firewall yields no socket. A returned descriptor belongs to the
 * test, which closes it.
 */
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>

#include "iolib/discovery_socket.h"
#include "support/HighDescriptors.h"
#include "support/IolibLogCapture.h"
#include "support/NetworkNamespace.h"
#include "support/RecordingFirewall.h"

namespace {

const char kRule[] = "ZV SLP Printer Discovery";

// The port stays zero, which lets the kernel choose a free one at bind time.
sockaddr_in inet4(const char* text) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    inet_pton(AF_INET, text, &address.sin_addr);
    return address;
}

std::string text4(const sockaddr_in& address) {
    char text[INET_ADDRSTRLEN] = {};
    inet_ntop(AF_INET, &address.sin_addr, text, sizeof(text));
    return text;
}

// Asks the kernel for the bound name, the one place where an automatically chosen port can be
// read.
sockaddr_in boundAddress(int fd) {
    sockaddr_in address{};
    socklen_t length = sizeof(address);
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    return address;
}

// Network namespaces belong to threads, so the path goes through `thread-self`; `/proc/net` would
// follow the process's main thread and could show another namespace.
std::string groups() {
    std::ifstream file("/proc/thread-self/net/igmp");
    std::stringstream content;
    content << file.rdbuf();
    return content.str();
}

class DiscoverySocketTest : public ::testing::Test {
protected:
    // The namespace is created here and not in a constructor, so that the requirement check comes
    // first. A fatal failure in SetUp keeps the test body from running.
    void SetUp() override {
        ZVTL_REQUIRE_NETNS();
        ns_ = std::make_unique<NetworkNamespace>("ds");
        ASSERT_TRUE(ns_->addVeth("zds0", "zds1"));
        ASSERT_TRUE(ns_->addAddress("zds0", "192.0.2.1/24"));
        ASSERT_TRUE(ns_->addAddress("zds0", "fd00:db8::1/64"));
        ASSERT_TRUE(ns_->waitFor("zds0"));
    }

    std::unique_ptr<NetworkNamespace> ns_;
};

// The socket only sends to a multicast group and receives unicast replies, so it needs the TTL and
// outgoing interface but no membership. The membership list is therefore compared before and after
// opening, while the socket is still open, since closing it would drop any membership.
TEST_F(DiscoverySocketTest, Ipv4SocketSendsMulticastFromItsAddressAndJoinsNoGroup) {
    ns_->run([] {
        const std::string before = groups();
        const sockaddr_in local = inet4("192.0.2.1");
        const int fd = iolib::open_discovery_socket(reinterpret_cast<const sockaddr*>(&local), 4, 358400,
                                                    nullptr, kRule);
        ASSERT_NE(fd, iolib::INVALID_SOCKET);
        int ttl = 0;
        socklen_t length = sizeof(ttl);
        ASSERT_EQ(getsockopt(fd, IPPROTO_IP, IP_MULTICAST_TTL, &ttl, &length), 0);
        EXPECT_EQ(ttl, 4);
        in_addr interface {};
        length = sizeof(interface);
        ASSERT_EQ(getsockopt(fd, IPPROTO_IP, IP_MULTICAST_IF, &interface, &length), 0);
        char text[INET_ADDRSTRLEN] = {};
        inet_ntop(AF_INET, &interface, text, sizeof(text));
        EXPECT_STREQ(text, "192.0.2.1");
        const sockaddr_in bound = boundAddress(fd);
        EXPECT_EQ(text4(bound), "192.0.2.1");
        // The local address asked for port 0, so a nonzero port shows that the socket is already
        // bound.
        EXPECT_NE(bound.sin_port, 0);
        EXPECT_EQ(groups(), before);
        close(fd);
    });
}

TEST_F(DiscoverySocketTest, Ipv6SocketIsKeptWhenItsInterfaceRefusesMulticast) {
    ns_->run([] {
        IolibLogCapture log;
        sockaddr_in6 local{};
        local.sin6_family = AF_INET6;
        inet_pton(AF_INET6, "fd00:db8::1", &local.sin6_addr);
        // The address itself is global and can still be bound. It is the multicast setup for this
        // interface that fails, and that costs a log entry, not the socket.
        local.sin6_scope_id = 9999;  // no such interface
        const int fd = iolib::open_discovery_socket(reinterpret_cast<const sockaddr*>(&local), 4, 1048576,
                                                    nullptr, "ZV WSD Printer Discovery");
        EXPECT_NE(fd, iolib::INVALID_SOCKET);
        EXPECT_TRUE(log.has("cannot set socket options")) << log.dump();
        if (fd != iolib::INVALID_SOCKET) {
            close(fd);
        }

        sockaddr unix{};
        unix.sa_family = AF_UNIX;
        EXPECT_EQ(iolib::open_discovery_socket(&unix, 4, 1024, nullptr, kRule), iolib::INVALID_SOCKET);
        EXPECT_TRUE(log.has("unsupported sockaddr af '1'")) << log.dump();
    });
}

// Unicast replies are asked for first. If they are allowed, the port is never touched; if not, the
// port is opened for the bound address; if that fails too, the socket is closed and the call
// fails. The rows follow these three paths, for example unicast refused and port granted gives one
// port call and a valid socket.
TEST_F(DiscoverySocketTest, FirewallOpensThePortOnlyWhenUnicastRepliesCannotBeAllowed) {
    ns_->run([] {
        struct Case {
            bool unicast;
            bool port;
            size_t portCalls;
            bool socket;
        };
        const Case cases[] = {{true, true, 0, true}, {false, true, 1, true}, {false, false, 1, false}};
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << "unicast " << c.unicast << " port " << c.port);
            IolibLogCapture log;
            RecordingFirewall firewall;
            firewall.unicastAnswer = c.unicast;
            firewall.portAnswer = c.port;
            // Counted before the call, so that an equal count after a failure proves the new
            // socket was closed.
            const size_t descriptors = HighDescriptors::openCount();
            const sockaddr_in local = inet4("192.0.2.1");
            const int fd = iolib::open_discovery_socket(reinterpret_cast<const sockaddr*>(&local), 4, 358400,
                                                        &firewall, kRule);
            ASSERT_EQ(firewall.unicastCalls.size(), 1u);
            EXPECT_EQ(firewall.unicastCalls[0], kRule);
            // Fatal because `portCalls[0]` is read further down when one call is expected.
            ASSERT_EQ(firewall.portCalls.size(), c.portCalls);
            if (c.socket) {
                ASSERT_NE(fd, iolib::INVALID_SOCKET);
            } else {
                EXPECT_EQ(fd, iolib::INVALID_SOCKET);
                EXPECT_TRUE(log.has("cannot open firewall")) << log.dump();
                EXPECT_EQ(HighDescriptors::openCount(), descriptors) << "the socket was left open";
            }
            if (c.portCalls == 1) {
                const auto& call = firewall.portCalls[0];
                EXPECT_EQ(call.name, kRule);
                EXPECT_TRUE(call.reservedWasNull);
                EXPECT_EQ(call.protocol, 17);
                EXPECT_TRUE(call.open);
                const auto& address = reinterpret_cast<const sockaddr_in&>(call.address);
                EXPECT_EQ(text4(address), "192.0.2.1");
                // The firewall receives the real port, so it can be asked only after the bind.
                EXPECT_NE(address.sin_port, 0);
                if (fd != iolib::INVALID_SOCKET) {
                    // Both ports are in network byte order and are compared as they are.
                    EXPECT_EQ(address.sin_port, boundAddress(fd).sin_port);
                }
            }
            if (fd != iolib::INVALID_SOCKET) {
                close(fd);
            }
        }
    });
}

// The factory gives null here, a value `open_discovery_socket` accepts as having no firewall to
// ask, as the tests above do.
TEST(FirewallTest, ThereIsNoHostFirewallToChange) {
    EXPECT_EQ(iolib::core::create_firewall(), nullptr);
}

}  // namespace
