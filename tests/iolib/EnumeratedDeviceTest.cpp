/*
 * Checks how one discovery response becomes a device: its identity texts, display name and list of
 * addresses. The device is built from an owner enumeration, the response and an optional sender
 * address, and a device id string can also be parsed into it directly. The sender goes to the
 * front of the address list, and duplicates are dropped as addresses are added. No network is
 * used, as the responses are filled in by hand.
 */
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>

#include <string>

#include "iolib/address_family.h"
#include "iolib/basic_enumeration.h"
#include "iolib/inet_address.h"
#include "iolib/netdevice_enumerated.h"

namespace {

// Serves as the owner a device needs, with a `start` that succeeds without doing anything.
class StillEnumeration : public iolib::impl::basic_enumeration {
public:
    StillEnumeration() : basic_enumeration(0) {}
    iolib::HRESULT start() override { return iolib::S_OK; }
};

sockaddr_in sender4(const char* text) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    inet_pton(AF_INET, text, &address.sin_addr);
    return address;
}

// Turns null into a visible text, since a `std::string` cannot be made from null. A missing field
// thus differs from an empty one and can be compared with the same macro.
std::string text(const char* field) {
    return field != nullptr ? field : "<null>";
}

// Pairs are split at semicolons and trailing blanks are cut, so `Y  ` becomes `Y`. A description
// is only a fallback for the model: `MDL:A;DES:D` gives A and `DES:D;MODEL:B` gives B, whichever
// comes first. Keys are case-sensitive, so `mdl:a` leaves the model null, and an entry without a
// colon is passed over.
TEST(EnumeratedDeviceTest, DeviceIdKeysFillTheIdentityTexts) {
    struct Case {
        const char* id;
        const char* manufacturer;
        const char* model;
        const char* serial;
        const char* firmware;
    };
    const Case cases[] = {
        {"MFG:X;MDL:Y  ;SN:Z", "X", "Y", "Z", nullptr},
        {"DES:D", nullptr, "D", nullptr, nullptr},
        {"MDL:A;DES:D", nullptr, "A", nullptr, nullptr},
        {"DES:D;MODEL:B", nullptr, "B", nullptr, nullptr},
        {"mdl:a;no colon;MANUFACTURER:M;SERN:1;SN:2;FWVER:F", "M", nullptr, "2", "F"},
        {"COMMAND SET:PCL;FIRMWARE:;DESCRIPTION:", nullptr, nullptr, nullptr, ""},
    };
    StillEnumeration owner;
    // The owner lives on the stack. This extra reference keeps the count above zero when devices
    // add and release theirs, since a counted object deletes itself at zero.
    owner.addref();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        iolib::impl::netdevice_enumerated device(owner, iolib::core::discovery_response{}, nullptr);
        std::string id = c.id;
        device.parse_device_id(id);
        EXPECT_EQ(text(device.manufacturer()), text(c.manufacturer));
        EXPECT_EQ(text(device.model()), text(c.model));
        EXPECT_EQ(text(device.serial_number()), text(c.serial));
        EXPECT_EQ(text(device.firmware()), text(c.firmware));
    }
}

// The name is the model followed by the address or host and the serial number in parentheses;
// parts that are missing are left out. A missing model shows as `?`, so a serial alone gives `?
// (s/n:Q)`. The second device id supplies the model when the first is empty.
TEST(EnumeratedDeviceTest, DisplayNameAndAddressesComeFromTheResponse) {
    StillEnumeration owner;
    owner.addref();
    const sockaddr_in from = sender4("192.0.2.2");
    struct Case {
        const char* what;
        iolib::core::discovery_response response;
        const char* display;
    };
    iolib::core::discovery_response full;
    full.ipv4 = "192.0.2.2";
    full.device_ids[0] = "MDL:M;SN:S;";
    full.device_id_count = 1;
    iolib::core::discovery_response second;
    second.host_name = "h";
    second.device_ids[1] = "MDL:P2;";
    second.device_id_count = 2;
    iolib::core::discovery_response serialOnly;
    serialOnly.device_ids[0] = "SN:Q";
    serialOnly.device_id_count = 1;
    const Case cases[] = {
        {"model, address and serial", full, "M (192.0.2.2, s/n:S)"},
        {"nothing", iolib::core::discovery_response{}, "?"},
        {"second device id", second, "P2 (h)"},
        {"serial alone", serialOnly, "? (s/n:Q)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        iolib::impl::netdevice_enumerated device(owner, c.response, reinterpret_cast<const sockaddr*>(&from));
        EXPECT_STREQ(device.display_name(), c.display);
        EXPECT_STREQ(device.sender_text(), "192.0.2.2");
        // Index 0 is the sender even when the response names no address or only a host, so callers
        // can rely on it to reach the device.
        iolib::ref<iolib::address> first = iolib::ref<iolib::address>::adopt(device.address_at(0));
        ASSERT_TRUE(first);
        EXPECT_EQ(first->family(), iolib::af_inet);
        EXPECT_STREQ(first->text(), "192.0.2.2");
    }
    iolib::impl::netdevice_enumerated bare(owner, iolib::core::discovery_response{},
                                           reinterpret_cast<const sockaddr*>(&from));
    // With an empty response, the sender is the one address left.
    EXPECT_EQ(bare.address_count(), 1u);
}

// Four names go in and three stay: the two spellings of `fd00:db8::a` count as one address. The
// rule also holds for host names added later, so `PLOTTER1` does not join `Plotter1`.
TEST(EnumeratedDeviceTest, AddressesThatDifferOnlyInCaseAreKeptOnce) {
    StillEnumeration owner;
    owner.addref();
    iolib::core::discovery_response response;
    response.host_name = "Plotter1";
    response.ipv6[0] = "fd00:db8::A";
    response.ipv6[1] = "FD00:DB8::a";
    response.ipv6[2] = "fd00:db8::b";
    response.wsd_endpoint_id = "";
    iolib::impl::netdevice_enumerated device(owner, response, nullptr);
    EXPECT_EQ(device.address_count(), 3u) << "host name, fd00:db8::a, fd00:db8::b";
    device.add_address(iolib::create_address(iolib::af_hostname, "PLOTTER1"));
    EXPECT_EQ(device.address_count(), 3u);

    iolib::address_texts texts;
    // A preset value shows that filling overwrites just the kinds of address the device has. It
    // has no IPv4 address, so this text survives. With two IPv6 addresses the later one,
    // `fd00:db8::b`, ends up in the single field.
    texts.ipv4 = "kept";
    device.fill_address_texts(texts);
    EXPECT_EQ(texts.host_name, "Plotter1");
    EXPECT_EQ(texts.ipv4, "kept");
    EXPECT_EQ(texts.ipv6, "fd00:db8::b");
}

}  // namespace
