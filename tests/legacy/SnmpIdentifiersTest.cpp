// Identifiers, the session's target and the value rules, without an agent.
#include <gtest/gtest.h>

#include <string>

#include "legacy/OvOid.h"
#include "legacy/SNMPSession.h"
#include "legacy/Vb.h"
#include "support/LogCapture.h"
#include "support/TempRegistry.h"

namespace {

// The kind picks the leading arc and the ending. Kind 3 appends ".1" to the suffix, kind 1 appends
// ".0", and kind 2 appends nothing, so its suffix must already hold the full index. Any other kind
// tested gives an empty identifier.
TEST(OvOidTest, KindSelectsArc) {
    struct Row {
        int kind;
        std::string suffix;
        std::string dotted;
    } rows[] = {
        {3, "3.2.1.5", "1.3.6.1.2.1.25.3.2.1.5.1"},
        {2, "8.2.1.11.1.3", "1.3.6.1.2.1.43.8.2.1.11.1.3"},
        {1, "1.1.3.2", "1.3.6.1.4.1.32473.1.1.1.3.2.0"},
        {1, "1.4.1.3.3.9.17", "1.3.6.1.4.1.32473.1.1.4.1.3.3.9.17.0"},
        {4, "1.1.3.2", ""},
        {0, "3.2.1.5", ""},
        {-1, "", ""},
        // The suffix is not checked: what is not dotted numbers gives nothing.
        {2, "8..2", ""},
        {3, "x", ""},
        {2, "", ""},
    };
    for (const Row& row : rows) {
        Snmp_pp::OvOid id(row.kind, row.suffix);
        EXPECT_EQ(id.get_printable(), row.dotted) << row.kind << " " << row.suffix;
        EXPECT_EQ(id.empty(), row.dotted.empty());
    }
}

// 4294967295 is the largest 32-bit number and is kept; one more empties the whole identifier
// rather than wrapping to 0. A leading or trailing dot empties it too.
TEST(OidTest, ArcsAboveThirtyTwoBitsGiveEmpty) {
    EXPECT_EQ(Snmp_pp::Oid("1.3.4294967295").get_printable(), "1.3.4294967295");
    EXPECT_TRUE(Snmp_pp::Oid("1.3.4294967296").empty());
    EXPECT_TRUE(Snmp_pp::Oid(".1.3").empty());
    EXPECT_TRUE(Snmp_pp::Oid("1.3.").empty());
}

class SessionTargetTest : public TempRegistry {};

TEST_F(SessionTargetTest, PortTimeOutAndPeer) {
    struct Row {
        std::string address;
        uint64_t timeout;
        uint16_t port;
        uint64_t hundredths;
        std::string peer;
    } rows[] = {
        {"127.0.0.1", 250000, 1099, 25, "udp:127.0.0.1:1099"},
        {"localhost", 250000, 161, 25, "udp:127.0.0.1:161"},
        {"127.0.0.5", 100000, 161, 10, "udp:127.0.0.5:161"},
        // Below one hundredth the target still waits one hundredth per try.
        {"127.0.0.5", 9999, 161, 1, "udp:127.0.0.5:161"},
        {"127.0.0.5", 0, 161, 1, "udp:127.0.0.5:161"},
        {"::1", 250000, 161, 25, "udp6:[::1]:161"},
    };
    for (const Row& row : rows) {
        LegacyHost::SNMPSession session(row.address, row.timeout);
        const Snmp_pp::CTarget& target = session.getTarget();
        EXPECT_EQ(target.get_address().get_port(), row.port) << row.address;
        EXPECT_EQ(target.get_timeout(), row.hundredths) << row.address << " " << row.timeout;
        EXPECT_EQ(target.get_retry(), 1);
        EXPECT_EQ(target.get_version(), Snmp_pp::version1);
        EXPECT_EQ(target.get_address().peerName(), row.peer);
        EXPECT_EQ(session.getCreationStatus(), 0);
    }
}

TEST_F(SessionTargetTest, InvalidAddressIsLoggedAndRequestsFail) {
    // Must exist before the session, whose constructor writes the line looked for.
    LogCapture log;
    LegacyHost::SNMPSession session("", 100000);
    const std::vector<LogCapture::Line> lines = log.take();
    bool found = false;
    for (const auto& line : lines) {
        found = found ||
                (line.first == 2 && line.second.find("Invalid Address or DNS Name!!! ") != std::string::npos);
    }
    EXPECT_TRUE(found);
    // The session can still be used after a bad address: a request returns an error code, and the
    // error index stays 0, blaming no variable.
    Snmp_pp::Vb vb{Snmp_pp::OvOid(3, "3.2.1.5")};
    Snmp_pp::Pdu pdu(&vb, 1);
    EXPECT_NE(session.get(pdu), 0);
    EXPECT_EQ(pdu.get_error_index(), 0);
}

// Takes a std::string so that a value can hold any bytes, with its length given where an escape
// needs it.
Snmp_pp::Vb octets(const std::string& bytes) {
    Snmp_pp::Vb vb;
    vb.set_octets(bytes);
    return vb;
}

// The first two bytes are skipped without being checked, so "\x01\x02abc" gives "abc". One
// unprintable byte after them turns the whole value into hex, the first two included: "ABC\x01"
// gives "41 42 43 01". Line breaks count as printable, and an integer gives its decimal digits.
TEST(ValueTextTest, FromThirdByte) {
    Snmp_pp::Vb integer;
    integer.set_integer(42);
    struct Row {
        Snmp_pp::Vb vb;
        std::string text;
    } rows[] = {
        {octets("ABmodel"), "model"},
        {octets("AB"), ""},
        {octets("A"), ""},
        {octets(""), ""},
        {octets("AB\r\nx"), "\r\nx"},
        // Not printable from the third byte on: the hex rendering of all bytes.
        {octets(std::string("ABC\x01", 4)), "41 42 43 01"},
        {octets(std::string("\x01\x02"
                            "abc",
                            5)),
         "abc"},
        {octets(std::string("ab\xff", 3)), "61 62 FF"},
        {integer, "42"},
        {Snmp_pp::Vb(), ""},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(row.vb.valueText(), row.text);
    }
}

TEST(ValueTextTest, OctetBufferKeepsAtMost1023Bytes) {
    char buffer[Snmp_pp::Vb::kOctetBufferSize];
    size_t length = 0;
    // 2000 bytes are cut to 1023 and the call still succeeds, so a caller can't tell from the
    // result that bytes were dropped.
    ASSERT_TRUE(octets(std::string(2000, 'n')).copyOctets(buffer, length));
    EXPECT_EQ(length, 1023u);
    // Reading the buffer as a C string gives the same length, so the copy ends with a zero byte.
    EXPECT_EQ(std::string(buffer).size(), 1023u);
    Snmp_pp::Vb integer;
    integer.set_integer(1);
    // A value that is not an octet string is refused, not converted to text.
    EXPECT_FALSE(integer.copyOctets(buffer, length));
}

}  // namespace
