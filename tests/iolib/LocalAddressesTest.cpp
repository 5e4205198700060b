/*
 * Checks which of the machine's addresses are offered for discovery and how the returned list is
 * laid out and owned. Each test sets up adapters in its own namespace, then calls the function
 * inside it and walks the `addrinfo` chain. Adapters that must not count are given addresses of
 * their own, so a missing filter would show up as an extra entry. The list pointer is both input
 * and output: it must be null or a list from an earlier call.
 */
#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/if_tun.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "iolib/local_addresses.h"
#include "support/NetworkNamespace.h"

namespace {

struct Record {
    std::string text;
    uint32_t scope;
};

// Copies the chain into plain values and checks the form of each entry on the way. The copies stay
// valid after the list is freed.
std::vector<Record> records(const addrinfo* list) {
    std::vector<Record> out;
    for (const addrinfo* entry = list; entry != nullptr; entry = entry->ai_next) {
        EXPECT_EQ(entry->ai_flags, 0x400);
        EXPECT_EQ(entry->ai_canonname, nullptr);
        char text[INET6_ADDRSTRLEN] = {};
        if (entry->ai_family == AF_INET) {
            EXPECT_EQ(entry->ai_addrlen, sizeof(sockaddr_in));
            inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(entry->ai_addr)->sin_addr, text,
                      sizeof(text));
            // IPv4 socket addresses carry no scope, so zero stands in.
            out.push_back({text, 0});
        } else {
            EXPECT_EQ(entry->ai_family, AF_INET6);
            EXPECT_EQ(entry->ai_addrlen, sizeof(sockaddr_in6));
            const auto* in6 = reinterpret_cast<const sockaddr_in6*>(entry->ai_addr);
            inet_ntop(AF_INET6, &in6->sin6_addr, text, sizeof(text));
            out.push_back({text, in6->sin6_scope_id});
        }
        // The socket address follows its record in the same block.
        EXPECT_EQ(reinterpret_cast<const char*>(entry->ai_addr), reinterpret_cast<const char*>(entry + 1));
    }
    return out;
}

// A TUN device in the calling thread's namespace, running while open.
class TunDevice {
public:
    // Failures are added without ending the test, because the fatal assertion macros cannot be
    // used in a constructor.
    explicit TunDevice(const char* name) {
        fd_ = ::open("/dev/net/tun", O_RDWR | O_CLOEXEC);
        if (fd_ < 0) {
            ADD_FAILURE() << "cannot open /dev/net/tun";
            return;
        }
        ifreq request{};
        // Asks for a layer 3 device whose packets carry no extra header in front.
        request.ifr_flags = IFF_TUN | IFF_NO_PI;
        // The request is zeroed and one byte is left over, so a name of full length still ends in
        // a null.
        std::strncpy(request.ifr_name, name, IFNAMSIZ - 1);
        if (::ioctl(fd_, TUNSETIFF, &request) != 0) {
            ADD_FAILURE() << "TUNSETIFF failed";
        }
    }
    // The device was not made persistent, so closing its descriptor also removes it.
    ~TunDevice() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }

private:
    int fd_ = -1;
};

TEST(LocalAddressesTest, OnlyRoutableAddressesOfRunningAdaptersCount) {
    ZVTL_REQUIRE_NETNS();
    NetworkNamespace ns("la");
    ASSERT_TRUE(ns.addVeth("zup0", "zup1"));
    ASSERT_TRUE(ns.addAddress("zup0", "192.0.2.1/24"));
    ASSERT_TRUE(ns.addAddress("zup0", "fd00:db8::1/64"));
    ASSERT_TRUE(ns.addVeth("zdn0", "zdn1"));
    ASSERT_TRUE(ns.addAddress("zdn0", "198.51.100.5/24"));
    ASSERT_TRUE(ns.ipIn({"link", "set", "zdn0", "down"}));
    // Its peer stays up but without a carrier: up, not running.
    ASSERT_TRUE(ns.addAddress("zdn1", "198.51.100.6/24"));
    // Waits until the automatic link-local address exists. Otherwise its absence from the result
    // could be a matter of timing and not of the filter.
    ASSERT_TRUE(ns.waitFor("zup0", "fe80::"));
    ns.run([&] {
        TunDevice tun("ztun0");
        ASSERT_TRUE(ns.addAddress("ztun0", "203.0.113.1/24"));
        ASSERT_TRUE(ns.ipIn({"link", "set", "ztun0", "up"}));
        ASSERT_TRUE(ns.waitFor("ztun0"));

        const unsigned index = if_nametoindex("zup0");
        ASSERT_NE(index, 0u);
        addrinfo* list = nullptr;
        // An unlikely start value, so that a count the function never writes is noticed.
        uint32_t count = 99;
        ASSERT_EQ(iolib::get_local_addresses(&list, &count), 0);
        const std::vector<Record> got = records(list);
        EXPECT_EQ(count, got.size());
        ASSERT_EQ(got.size(), 2u);
        EXPECT_EQ(got[0].text, "192.0.2.1");
        EXPECT_EQ(got[1].text, "fd00:db8::1");
        // The scope id is the interface index even for this global address, which lets a socket be
        // tied to its adapter.
        EXPECT_EQ(got[1].scope, index);

        // A second call frees the first list itself.
        ASSERT_EQ(iolib::get_local_addresses(&list, &count), 0);
        EXPECT_EQ(count, 2u);
        // The caller owns the last list and releases it with `free`, not with `freeaddrinfo`.
        std::free(list);
    });
}

// Having no routable address is a success with a null list and a zero count, not an error. Callers
// must therefore look at the count as well as the result.
TEST(LocalAddressesTest, LinkLocalAddressesAloneGiveAnEmptyList) {
    ZVTL_REQUIRE_NETNS();
    NetworkNamespace ns("ll");
    ASSERT_TRUE(ns.addVeth("zll0", "zll1"));
    ASSERT_TRUE(ns.addAddress("zll0", "169.254.7.9/16"));
    ASSERT_TRUE(ns.addAddress("zll0", "fe80::5/64"));
    ASSERT_TRUE(ns.waitFor("zll0"));
    ns.run([] {
        addrinfo* list = nullptr;
        uint32_t count = 99;
        EXPECT_EQ(iolib::get_local_addresses(&list, &count), 0);
        EXPECT_EQ(list, nullptr);
        EXPECT_EQ(count, 0u);
    });
}

}  // namespace
