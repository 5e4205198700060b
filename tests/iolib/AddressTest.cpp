/*
 * Checks how address objects are built from text or from a socket address, how they print
 * themselves, and how they lead to endpoints. An address comes from a factory that answers null
 * for input it refuses. It can then be resolved to an endpoint, which hands an address back. Most
 * refusals are proved twice, by the null result and by the logged report, so the log capture has
 * to exist before the refused call. References matter throughout: factory results are wrapped by
 * the counting constructor, while results of `resolve` and `address` are adopted.
 */
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>

#include <cstring>
#include <string>

#include "iolib/address_family.h"
#include "iolib/endpoint.h"
#include "iolib/inet_address.h"
#include "iolib/sockaddr_text.h"
#include "iolib/socket_client.h"
#include "support/IolibLogCapture.h"
#include "support/NetworkNamespace.h"

namespace {

using iolib::ref;

// The constructor of `ref` adds a reference of its own, which suits the uncounted object the
// factory returns. A null result gives an empty `ref` that tests false, so callers can check
// refusals the same way.
ref<iolib::address> make(int32_t family, const char* text) {
    return ref<iolib::address>(iolib::create_address(family, text));
}

// One row of the table below. A refused input has null in both expected texts, but the loop looks
// at `text` alone to tell the two kinds apart.
struct AddressCase {
    int32_t family;
    const char* input;
    const char* text;  // null: no address
    const char* url;
};

// Input may be written loosely, while the stored text has one canonical form per family: hardware
// addresses lose their separators and become upper case, UUIDs lose their braces and become lower
// case, IPv6 is lower case. The URL is derived with escaping, so the percent sign of `fe80::1%4`
// becomes `%25` and the zone follows, giving `%254`. The varnok row takes eight bytes and keeps
// the first six, `001A2B3C4D5E`. The ethernet rows refuse five, seven and nine bytes, a non-hex
// digit and a trailing separator.
TEST(AddressTest, TextAndUrlOfEachFamily) {
    const AddressCase cases[] = {
        {iolib::af_inet, "10.1.2.3", "10.1.2.3", "tcp://10.1.2.3"},
        {iolib::af_inet, "10.1.2.3:427", "10.1.2.3:427", "tcp://10.1.2.3:427"},
        {iolib::af_inet6, "fe80::1%4", "fe80::1%4", "tcp://[fe80::1%254]"},
        {iolib::af_inet6, "[FF02::C]:3702", "[ff02::c]:3702", "tcp://[ff02::c]:3702"},
        {iolib::af_ethernet, "00-1a-2b-3c-4d-5e", "001A2B3C4D5E", "eth://001A2B3C4D5E"},
        {iolib::af_ethernet, "001A2B3C4D5E", "001A2B3C4D5E", "eth://001A2B3C4D5E"},
        {iolib::af_varnok, "00:1a:2b:3c:4d:5e:6f:70", "001A2B3C4D5E", "varnok://001A2B3C4D5E"},
        {iolib::af_wsd_uuid, "{6B29FC40-CA47-1067-B31D-00DD010662DA}", "6b29fc40-ca47-1067-b31d-00dd010662da",
         "wsd://6b29fc40-ca47-1067-b31d-00dd010662da"},
        {iolib::af_hostname, "printer-7", "printer-7", "tcp://printer-7"},
        {iolib::af_hostname, "my printer", "my printer", "tcp://my%20printer"},
        {iolib::af_ethernet, "00:1A:2B:3C:4D", nullptr, nullptr},
        {iolib::af_ethernet, "00:1A:2B:3C:4D:5E:6F", nullptr, nullptr},
        {iolib::af_ethernet, "00:1A:2B:3C:4D:5E:6F:70:81", nullptr, nullptr},
        {iolib::af_ethernet, "00:1A:2B:3C:4D:5G", nullptr, nullptr},
        {iolib::af_ethernet, "00:1A:2B:3C:4D:5E:", nullptr, nullptr},
        {iolib::af_wsd_uuid, "{6B29FC40-CA47-1067-B31D-00DD010662DA", nullptr, nullptr},
        {iolib::af_inet, "10.1.2", nullptr, nullptr},
        {iolib::af_inet, "10.1.2.3:65536", nullptr, nullptr},
        {iolib::af_inet6, "fe80::1%eth0", nullptr, nullptr},
        {iolib::af_inet6, "", nullptr, nullptr},
    };
    for (const auto& c : cases) {
        // Names the failing row in each failure message, since the expectations below share the
        // same lines for the whole table.
        SCOPED_TRACE(c.input);
        ref<iolib::address> address = make(c.family, c.input);
        if (c.text == nullptr) {
            EXPECT_FALSE(address);
            // A refused row has no object, so it must leave before the dereferences below.
            continue;
        }
        // Fatal on purpose: the next lines dereference the address.
        ASSERT_TRUE(address);
        EXPECT_EQ(address->family(), c.family);
        EXPECT_STREQ(address->text(), c.text);
        EXPECT_STREQ(address->url(), c.url);
    }
}

// A family can have a name without being usable for an inet address: 8 is printed as
// `af_localqueue` yet refused. An unsupported family and an unreadable text give different
// reports, and the second also quotes the text. `family_name` answers for numbers outside its
// range too, with separate names for an unknown value and a negative one.
TEST(AddressTest, RefusedTextsAndFamiliesAreReported) {
    IolibLogCapture log;
    EXPECT_FALSE(make(8, "anything"));
    EXPECT_TRUE(log.has("unsupported inet address type 'af_localqueue(8)'")) << log.dump();
    EXPECT_FALSE(make(iolib::af_ethernet, "00:1A"));
    EXPECT_TRUE(log.has("unrecognized inet address 'af_ethernet(5)' \"00:1A\"")) << log.dump();
    EXPECT_STREQ(iolib::family_name(42), "af_<unknown>");
    EXPECT_STREQ(iolib::family_name(-1), "af_invalid");
    EXPECT_STREQ(iolib::family_name(12), "af_usb_device");
}

// The family is read from the socket address itself, so the caller passes no separate one. The
// cases cover an IPv6 address with a scope, a hardware address laid out by hand, an unsupported
// family and a null pointer.
TEST(AddressTest, SocketAddressesMakeAddressesOfTheirFamily) {
    IolibLogCapture log;
    sockaddr_in6 in6{};
    in6.sin6_family = AF_INET6;
    ASSERT_EQ(inet_pton(AF_INET6, "fd00:db8::7", &in6.sin6_addr), 1);
    // The scope id becomes the zone suffix of the text, hence `%3` in the expected value.
    in6.sin6_scope_id = 3;
    ref<iolib::address> address(iolib::create_address(reinterpret_cast<const sockaddr*>(&in6)));
    ASSERT_TRUE(address);
    EXPECT_EQ(address->family(), iolib::af_inet6);
    EXPECT_STREQ(address->text(), "fd00:db8::7%3");

    // Hand-built socket address: the first two bytes read as family 33 on a little-endian host,
    // and the six hardware bytes start at offset 2. The remaining bytes are zero and do not appear
    // in the text.
    unsigned char hardware[14] = {33, 0, 0xAA, 0xBB, 0xCC, 0xDD, 0xEE, 0xFF};
    ref<iolib::address> mac(iolib::create_address(reinterpret_cast<const sockaddr*>(hardware)));
    ASSERT_TRUE(mac);
    EXPECT_EQ(mac->family(), iolib::af_ethernet);
    EXPECT_STREQ(mac->text(), "AABBCCDDEEFF");

    // AF_UNIX is 1 on Linux, which is the number quoted in both reports below.
    sockaddr unknown{};
    unknown.sa_family = AF_UNIX;
    EXPECT_EQ(iolib::create_address(&unknown), nullptr);
    EXPECT_TRUE(log.has("unsupported inet sockaddr af '1'")) << log.dump();
    EXPECT_EQ(iolib::create_address(nullptr), nullptr);

    char buffer[iolib::sockaddr_text_size];
    EXPECT_EQ(iolib::format_sockaddr(&unknown, buffer), nullptr);
    EXPECT_TRUE(log.has("unknown/invalid address - af -> '1'")) << log.dump();
}

// A positive result is the number of bytes written, such as 16 for a `sockaddr_in`. A
// `sockaddr_in6` takes 28 bytes, so the 20-byte buffer gives -1, as does having no buffer. Zero
// also means that no address was written, so a caller has to test for a positive length and not
// just for -1.
TEST(AddressTest, ParseSockaddrChecksItsBuffer) {
    unsigned char small[20];
    EXPECT_EQ(iolib::parse_sockaddr(AF_INET6, "fd00:db8::1", small, sizeof(small)), -1);
    EXPECT_EQ(iolib::parse_sockaddr(AF_INET6, "fd00:db8::1", nullptr, 0), -1);
    EXPECT_EQ(iolib::parse_sockaddr(AF_INET6, "", small, sizeof(small)), 0);
    EXPECT_EQ(iolib::parse_sockaddr(AF_INET, "192.0.2.1", small, sizeof(small)), 16);
    EXPECT_EQ(iolib::parse_sockaddr(36, "6b29fc40-ca47-1067-b31d-00dd010662da", small, sizeof(small)), 0);
    EXPECT_EQ(iolib::parse_sockaddr(99, "x", small, sizeof(small)), 0);
}

// Each address counts as one socket user from its creation to its destruction. The inner scope
// ends the last reference, and the count must then be back at its earlier value. Comparing with
// `before` keeps the test independent of other users that may be alive.
TEST(AddressTest, AddressesHoldASocketUserForTheirLife) {
    const int32_t before = iolib::core::socket_client::users();
    {
        ref<iolib::address> address = make(iolib::af_inet, "192.0.2.1");
        EXPECT_EQ(iolib::core::socket_client::users(), before + 1);
    }
    EXPECT_EQ(iolib::core::socket_client::users(), before);
}

// Resolution runs inside a namespace of its own, like every test that may
// reach the network.
TEST(AddressTest, ResolveGivesEndpointsOrReportsWhyNot) {
    ZVTL_REQUIRE_NETNS();
    NetworkNamespace ns("res");
    // A fatal assertion inside the lambda returns from the lambda only, not from the test body.
    ns.run([] {
        IolibLogCapture log;
        ref<iolib::address> local = make(iolib::af_hostname, "localhost");
        ASSERT_TRUE(local);
        // `resolve` and `endpoint->address()` return references already counted for the caller.
        // Adopting takes them over; the plain constructor would count once more and leak the
        // object.
        ref<iolib::endpoint> endpoint = ref<iolib::endpoint>::adopt(local->resolve(0));
        ASSERT_TRUE(endpoint);
        ref<iolib::address> resolved = ref<iolib::address>::adopt(endpoint->address());
        ASSERT_TRUE(resolved);
        EXPECT_EQ(resolved->family(), iolib::af_inet);
        EXPECT_STREQ(resolved->text(), "127.0.0.1");

        ref<iolib::address> inet = make(iolib::af_inet, "192.0.2.9");
        ref<iolib::endpoint> direct = ref<iolib::endpoint>::adopt(inet->resolve(0));
        ASSERT_TRUE(direct);
        // Resolving a numeric address gives an endpoint that hands back the very same object, so
        // the pointers are compared and not the texts.
        EXPECT_EQ(ref<iolib::address>::adopt(direct->address()).get(), inet.get());

        ref<iolib::address> mac = make(iolib::af_ethernet, "00-1a-2b-3c-4d-5e");
        EXPECT_EQ(mac->resolve(0), nullptr);
        EXPECT_TRUE(log.has("not implemented 'af_ethernet' inet resolution")) << log.dump();

        ref<iolib::address> wsd = make(iolib::af_wsd_uuid, "6b29fc40-ca47-1067-b31d-00dd010662da");
        EXPECT_EQ(wsd->resolve(0), nullptr);
        // A failed WSD resolution leaves two reports: one with the specific reason and a general
        // one naming the family and text.
        EXPECT_TRUE(
            log.has("cannot search for wsd device '6b29fc40-ca47-1067-b31d-00dd010662da': wsd not supported"))
            << log.dump();
        EXPECT_TRUE(log.has("cannot resolve 'af_wsd_uuid' \"6b29fc40-ca47-1067-b31d-00dd010662da\""))
            << log.dump();

        // The `.invalid` top-level domain is reserved and never resolves, so the failure does not
        // depend on the resolver in use.
        ref<iolib::address> nowhere = make(iolib::af_hostname, "no-such-host.invalid");
        EXPECT_EQ(nowhere->resolve(0), nullptr);
        EXPECT_TRUE(log.has("cannot resolve 'af_hostname' \"no-such-host.invalid\"")) << log.dump();
    });
}

// Subscribing fails in each case, but the reports tell the reasons apart: service 7 is
// unsupported, while 8080 is recognised and not implemented. The latter also gets a general report
// that the subscription could not be created. The first call fails with a null callback.
TEST(AddressTest, EventSubscriptionsAreRefusedWithAReport) {
    IolibLogCapture log;
    ref<iolib::address> inet = make(iolib::af_inet, "192.0.2.9");
    ref<iolib::endpoint> endpoint = ref<iolib::endpoint>::adopt(inet->resolve(0));
    ASSERT_TRUE(endpoint);
    const auto callback = [](void*) {};
    EXPECT_EQ(endpoint->subscribe_events(161, nullptr), nullptr);
    EXPECT_EQ(endpoint->subscribe_events(7, callback), nullptr);
    EXPECT_EQ(endpoint->subscribe_events(8080, callback), nullptr);
    EXPECT_TRUE(log.has("unsupported inet event service '7'")) << log.dump();
    EXPECT_TRUE(log.has("not implemented inet event service '8080'")) << log.dump();
    EXPECT_TRUE(log.has("cannot create inet events subscription for service '8080'")) << log.dump();
}

}  // namespace
