/*
 * Runs whole discovery passes against simulated printers on the far side of a test network. An
 * enumerator is given a time-out, `start` opens one socket per usable local address and sends the
 * requests, and `first` and the walker then collect answers until the time is up. The tests pin
 * the limits of a pass: its duration, the number of sockets watched, the number of devices kept,
 * and what happens to refused answers. The responder must be running before `start`, because the
 * requests go out there.
 */
#include <gtest/gtest.h>
#include <net/if.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <set>
#include <string>
#include <vector>

#include "iolib/device_walker.h"
#include "iolib/enumerator.h"
#include "iolib/network_enumerator.h"
#include "iolib/slp_discovery.h"
#include "support/DiscoveryNetwork.h"
#include "support/DiscoveryPrinters.h"
#include "support/DiscoveryResponder.h"
#include "support/IolibLogCapture.h"

namespace {

using Clock = std::chrono::steady_clock;

// Plain copies of what a test compares, so results can be checked after the enumerator and its
// devices are gone.
struct Found {
    std::string sender;
    std::string model;
    std::string host;
};

// Every device of one pass, in chain order.
std::vector<Found> walk(iolib::enumerator& enumerator) {
    std::vector<Found> out;
    // Fetching devices is what reads the sockets, so this loop can block until the pass ends; a
    // null device marks the end.
    for (iolib::device_walker walker(enumerator.first()); walker.get() != nullptr; walker.advance()) {
        iolib::device* device = walker.get();
        iolib::address_texts texts;
        device->fill_address_texts(texts);
        iolib::ref<iolib::address> first = iolib::ref<iolib::address>::adopt(device->address_at(0));
        out.push_back(
            {first ? first->text() : "", device->model() != nullptr ? device->model() : "", texts.host_name});
    }
    return out;
}

// The factory returns a counted reference, so it is adopted. The time-out is in microseconds:
// 300000 is 0.3 s.
iolib::ref<iolib::enumerator> makeEnumerator(uint32_t timeout_us) {
    auto made = iolib::ref<iolib::enumerator>::adopt(iolib::create_network_enumerator());
    made->set_timeout(timeout_us);
    return made;
}

// Two answers shared by several tests, one per protocol, with different models so that a result
// shows which protocol found it.
const std::string kSlpPrinter =
    slpPrinter("192.0.2.2", "(x-zv-hn=plotter1),(x-zv-p1=MFG:ZV;MDL:ZV-1;SN:S1;)");
const std::string kWsdPrinter =
    wsdPrinter("fd00:db8::2", "<z:IPv6Address>fd00:db8::2</z:IPv6Address><p:DeviceId>MDL:ZV-2;</p:DeviceId>");

// Each protocol runs over its own IP version and the results land in one list. The sender leads
// the address list of each device, and the IPv6 sender carries the index of the interface it was
// heard on. The requests recorded by the responder are examined afterwards, covering both passes.
TEST(NetworkEnumerationTest, SlpOnIpv4AndWsdOnIpv6EachGiveADeviceWithItsSenderFirst) {
    ZVTL_REQUIRE_NETNS();
    DiscoveryNetwork net;
    ASSERT_TRUE(net.ok());
    DiscoveryResponder responder(net.peer.name(), DiscoveryNetwork::peerDevice,
                                 printers({kSlpPrinter, kWsdPrinter}));
    ASSERT_TRUE(responder.ok());
    std::vector<Found> found;
    unsigned index = 0;
    net.client.run([&] {
        // Interface indexes are per namespace, so this has to be read inside the client's.
        index = if_nametoindex(DiscoveryNetwork::clientDevice);
        auto enumerator = makeEnumerator(300000);
        ASSERT_EQ(enumerator->start(), iolib::S_OK);
        found = walk(*enumerator.get());
        ASSERT_EQ(enumerator->start(), iolib::S_OK);  // a second pass sends new requests
        walk(*enumerator.get());
    });
    ASSERT_EQ(found.size(), 2u);
    // The two protocols answer independently and may arrive in either order, hence the comparison
    // as a set.
    std::set<std::string> senders;
    for (const Found& f : found) {
        senders.insert(f.sender + " " + f.model);
    }
    EXPECT_EQ(senders,
              (std::set<std::string>{"192.0.2.2 ZV-1", "fd00:db8::2%" + std::to_string(index) + " ZV-2"}));

    std::vector<std::string> xids;
    size_t probes = 0;
    size_t legacy = 0;
    for (const auto& request : responder.requests()) {
        EXPECT_EQ(request.hops, 4) << request.protocol;
        if (request.protocol == "slp") {
            EXPECT_EQ(request.source, "192.0.2.1");
            ASSERT_EQ(request.bytes.size(), 44u);
            EXPECT_EQ(request.bytes.substr(16, 24), "service:x-zvnp-discover:");
            // Bytes 10 and 11 hold the transaction id, collected here to compare the two passes.
            xids.push_back(request.bytes.substr(10, 2));
        } else {
            EXPECT_EQ(request.source, "fd00:db8::1");
            // The comparison adds 1 or 0. The blank after `Probe` matters: without it the text
            // would also match the start of `ProbeRequest` and count both kinds.
            probes += request.bytes.find("<disc:Probe ") != std::string::npos;
            legacy += request.bytes.find("<disc:ProbeRequest ") != std::string::npos;
        }
    }
    // Two passes with one IPv4 address make two SLP requests. Each pass also sends both kinds of
    // probe from the IPv6 address, which gives the twos below.
    ASSERT_EQ(xids.size(), 2u);
    // A new id per pass allows an answer to be told from one meant for an earlier request.
    EXPECT_NE(xids[0], xids[1]);
    EXPECT_NE(xids[0], std::string(2, '\0'));
    EXPECT_EQ(probes, 2u);
    EXPECT_EQ(legacy, 2u);
}

TEST(NetworkEnumerationTest, CollectWithoutTimeNeverWaitsAndFirstWaitsTheTimeOutForSilence) {
    ZVTL_REQUIRE_NETNS();
    DiscoveryNetwork net;
    ASSERT_TRUE(net.ok());
    net.client.run([&] {
        auto enumerator = makeEnumerator(300000);
        ASSERT_EQ(enumerator->start(), iolib::S_OK);
        // The current pass is not part of the enumerator interface, so the cast reaches the
        // concrete class to call `collect` directly.
        auto* pass = static_cast<iolib::impl::network_enumerator*>(enumerator.get())->current();
        auto begin = Clock::now();
        // With a wait of zero the sockets are only polled, and 50 ms is ample room for that.
        EXPECT_EQ(pass->collect(0), nullptr);
        EXPECT_LT(Clock::now() - begin, std::chrono::milliseconds(50));
        begin = Clock::now();
        EXPECT_EQ(enumerator->first(), nullptr);
        const auto waited = Clock::now() - begin;
        // The time-out is 300 ms; the bounds leave 100 ms on either side for timer precision and
        // for the time already spent since `start`.
        EXPECT_GE(waited, std::chrono::milliseconds(200));
        EXPECT_LE(waited, std::chrono::milliseconds(400));
    });
}

// A second `start` replaces the current pass, yet a walker still holds its device from the first.
// The device must keep its texts and display name usable, although the new pass has found nothing.
TEST(NetworkEnumerationTest, HeldDeviceOutlivesTheNextStart) {
    ZVTL_REQUIRE_NETNS();
    DiscoveryNetwork net;
    ASSERT_TRUE(net.ok());
    DiscoveryResponder responder(
        net.peer.name(), DiscoveryNetwork::peerDevice,
        printers({slpPrinter("192.0.2.2", "(x-zv-hn=plotter1)", R"("passes": [1])")}));
    ASSERT_TRUE(responder.ok());
    net.client.run([&] {
        auto enumerator = makeEnumerator(300000);
        ASSERT_EQ(enumerator->start(), iolib::S_OK);
        iolib::device_walker held(enumerator->first());
        ASSERT_NE(held.get(), nullptr);
        ASSERT_EQ(enumerator->start(), iolib::S_OK);
        EXPECT_EQ(enumerator->first(), nullptr);  // the printer answers the first pass only
        iolib::address_texts texts;
        held.get()->fill_address_texts(texts);
        EXPECT_EQ(texts.host_name, "plotter1");
        EXPECT_STREQ(held.get()->display_name(), "plotter1");
    });
}

// All 70 sockets are opened, but a pass waits on the first 64, so six addresses never yield a
// device. Each answer carries the requester's address as its host name; 64 different hosts show
// that the devices come from 64 different sockets and not from repeated answers on fewer.
TEST(NetworkEnumerationTest, OnlyTheFirst64SocketsAreWatched) {
    ZVTL_REQUIRE_NETNS();
    DiscoveryNetwork::Options options;
    // Without an IPv6 address no WSD socket is opened, so the socket count is the number of IPv4
    // addresses.
    options.clientIpv6 = false;
    DiscoveryNetwork net(options);
    ASSERT_TRUE(net.ok());
    for (int n = 10; n < 79; ++n) {  // with 192.0.2.1, 70 addresses
        ASSERT_TRUE(
            net.client.addAddress(DiscoveryNetwork::clientDevice, "192.0.2." + std::to_string(n) + "/24"));
    }
    DiscoveryResponder responder(net.peer.name(), DiscoveryNetwork::peerDevice,
                                 printers({slpPrinter("192.0.2.2", "(x-zv-hn={requester})")}));
    ASSERT_TRUE(responder.ok());
    std::vector<Found> found;
    size_t sockets = 0;
    net.client.run([&] {
        auto enumerator = makeEnumerator(500000);
        ASSERT_EQ(enumerator->start(), iolib::S_OK);
        sockets = static_cast<iolib::impl::network_enumerator*>(enumerator.get())->current()->socket_count();
        found = walk(*enumerator.get());
    });
    EXPECT_EQ(sockets, 70u);
    std::set<std::string> hosts;
    for (const Found& f : found) {
        hosts.insert(f.host);
    }
    EXPECT_EQ(found.size(), 64u);
    EXPECT_EQ(hosts.size(), 64u);
}

// A printer that answers the first request with a sustained flood: a pass
// must stop reading at its time-out plus one second, keep at most 1024
// devices, and say once that it dropped the rest.
TEST(NetworkEnumerationTest, AFloodOfAnswersEndsThePassOnTimeWithBoundedDevices) {
    ZVTL_REQUIRE_NETNS();
    struct Case {
        const char* name;
        int count;
        int perSecond;  // 2.5 s and 3 s of answers
        uint32_t timeoutUs;
        bool full;
    };
    // The first row reads for at most 0.3 + 1 = 1.3 s, and at 4000 answers a second 1024 are there
    // after about 0.26 s, so the device limit is hit. The second reads for at most 0.1 + 1 = 1.1
    // s, about 550 answers at 500 a second, so time ends it first.
    const Case cases[] = {{"10000 answers, more than a pass keeps", 10000, 4000, 300000, true},
                          {"1500 answers, slower than the pass's room", 1500, 500, 100000, false}};
    const auto drop = "more than 1024 responses in one pass; further ones are dropped";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DiscoveryNetwork net;
        ASSERT_TRUE(net.ok());
        const std::string flood = R"("passes": [1], "flood": {"count": )" + std::to_string(c.count) +
                                  R"(, "per_second": )" + std::to_string(c.perSecond) + "}";
        DiscoveryResponder responder(net.peer.name(), DiscoveryNetwork::peerDevice,
                                     printers({slpPrinter("192.0.2.2", "(x-zv-p1=MDL:ZV-1;)", flood)}));
        ASSERT_TRUE(responder.ok());
        IolibLogCapture log(2);
        size_t devices = 0;
        std::chrono::milliseconds took{0};
        net.client.run([&] {
            auto enumerator = makeEnumerator(c.timeoutUs);
            // Taken before `start`, so the measured time covers sending as well as collecting.
            const auto begin = Clock::now();
            ASSERT_EQ(enumerator->start(), iolib::S_OK);
            devices = walk(*enumerator.get()).size();
            took = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - begin);
        });
        // Above the longest reading time of 1.3 s, but well below the 2.5 s and 3 s for which the
        // floods last.
        EXPECT_LT(took.count(), 1500);
        const size_t room = iolib::impl::network_enumeration::max_devices;
        if (c.full) {
            EXPECT_EQ(devices, room);
        } else {
            EXPECT_LT(devices, room);
            EXPECT_GT(devices, 100u) << "the answers within the reading time are read";
        }
        // One report for the whole pass, however many answers were dropped; none when the limit
        // was not reached.
        EXPECT_EQ(log.count(drop), c.full ? 1u : 0u) << log.dump();
    }
}

// Responses the protocol refuses arrive first, the printer's some 100 ms
// later: the pass passes over the refused ones and still finds the printer.
TEST(NetworkEnumerationTest, RefusedResponsesDoNotEndThePassBeforeTheNextOne) {
    ZVTL_REQUIRE_NETNS();
    // Three answers at 20 a second are 50 ms apart, so the last comes about 100 ms after the
    // first.
    const std::string three = R"("flood": {"count": 3, "per_second": 20})";
    struct Case {
        const char* name;
        std::vector<std::string> printers;
        const char* refused;
        const char* model;
    };
    const Case cases[] = {
        {"SLP",
         {slpPrinter("192.0.2.2", "(x-zv-p1=MDL:ZV-9;)", R"("error": 5, )" + three), kSlpPrinter},
         "unexpected SLP response - error",
         "ZV-1"},
        {"WS-Discovery",
         {R"({"protocol": "wsd", "source": "fd00:db8::2", "template": "garbage", )" + three + "}",
          kWsdPrinter},
         "unexpected WSD response - invalid",
         "ZV-2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DiscoveryNetwork net;
        ASSERT_TRUE(net.ok());
        DiscoveryResponder responder(net.peer.name(), DiscoveryNetwork::peerDevice, printers(c.printers));
        ASSERT_TRUE(responder.ok());
        IolibLogCapture log(3);
        std::vector<Found> found;
        net.client.run([&] {
            // One second is far longer than the refused answers take, so missing the printer would
            // mean the pass had given up on a refused one.
            auto enumerator = makeEnumerator(1000000);
            ASSERT_EQ(enumerator->start(), iolib::S_OK);
            found = walk(*enumerator.get());
        });
        ASSERT_EQ(found.size(), 1u);
        EXPECT_EQ(found[0].model, c.model);
        // Each refused answer is reported separately, which also proves that all three were read.
        EXPECT_EQ(log.count(c.refused), 3u) << log.dump();
    }
}

// Runs a command through `ip netns exec` and waits for it. The result is the command's exit
// status, 127 if `ip` could not be run, or -1 if the child did not exit normally.
int inNamespace(const std::string& name, const std::vector<std::string>& argv) {
    const pid_t child = fork();
    if (child == 0) {
        // `execvp` wants pointers to non-const characters but does not change them. The strings
        // outlive the call, and the array must end in a null pointer.
        std::vector<char*> args = {const_cast<char*>("ip"), const_cast<char*>("netns"),
                                   const_cast<char*>("exec"), const_cast<char*>(name.c_str())};
        for (const auto& arg : argv) {
            args.push_back(const_cast<char*>(arg.c_str()));
        }
        args.push_back(nullptr);
        execvp("ip", args.data());
        // Reached only if the exec failed. `_exit` leaves without running the exit handlers and
        // stream flushes the child copied from the test process.
        _exit(127);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(NetworkEnumerationTest, AnAddressWhoseSocketCannotOpenIsSkipped) {
    ZVTL_REQUIRE_NETNS();
    DiscoveryNetwork net;
    ASSERT_TRUE(net.ok());
    // Duplicate address detection waits this long after its probe. At 60 s the new address is sure
    // to be tentative for the whole test.
    ASSERT_EQ(
        inNamespace(net.client.name(), {"sysctl", "-q", "-w",
                                        "net.ipv6.neigh." + std::string(DiscoveryNetwork::clientDevice) +
                                            ".retrans_time_ms=60000"}),
        0);
    // Duplicate address detection keeps the address tentative: binding to it fails.
    ASSERT_TRUE(net.client.ipIn({"addr", "add", "fd00:db8::7/64", "dev", DiscoveryNetwork::clientDevice}));
    DiscoveryResponder responder(net.peer.name(), DiscoveryNetwork::peerDevice,
                                 printers({kSlpPrinter, kWsdPrinter}));
    ASSERT_TRUE(responder.ok());
    std::vector<Found> found;
    size_t sockets = 0;
    net.client.run([&] {
        auto enumerator = makeEnumerator(300000);
        ASSERT_EQ(enumerator->start(), iolib::S_OK);
        sockets = static_cast<iolib::impl::network_enumerator*>(enumerator.get())->current()->socket_count();
        found = walk(*enumerator.get());
    });
    EXPECT_EQ(sockets, 2u);
    EXPECT_EQ(found.size(), 2u);
}

// A fresh namespace has no adapter with a usable address, so there is nothing to send from and
// `start` reports failure. Calling `first` afterwards is still allowed and gives null.
TEST(NetworkEnumerationTest, StartFailsWithoutAUsableAddress) {
    ZVTL_REQUIRE_NETNS();
    NetworkNamespace alone("de");
    alone.run([] {
        auto enumerator = makeEnumerator(300000);
        EXPECT_EQ(enumerator->start(), iolib::E_FAIL);
        EXPECT_EQ(enumerator->first(), nullptr);
    });
}

}  // namespace
