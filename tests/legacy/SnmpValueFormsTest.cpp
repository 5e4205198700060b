// The forms the net-snmp adapter gives an agent's values, fed through
// net-snmp's own value setter as its parser stores them: the readers' value
// text, integer reads and the printable form of each syntax.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "legacy/Snmp.h"

namespace {

std::string longBytes(int64_t value) {
    return std::string(reinterpret_cast<const char*>(&value), sizeof value);
}

TEST(SnmpValueFormsTest, EachSyntaxHasItsForm) {
    struct Case {
        const char* name;
        uint8_t type;
        std::string value;
        bool hasValue;
        bool isInteger;
        int32_t integer;
        std::string printable;
        std::string valueText;
    };
    const Case cases[] = {
        {"integer", 0x02, longBytes(-5), true, true, -5, "-5", "-5"},
        {"integer of the wrong size", 0x02, "\x01\x02\x03", false, false, 0, "", ""},
        {"text", 0x04, "xxZV Neva", true, false, 0, "xxZV Neva", "ZV Neva"},
        {"short text", 0x04, "xx", true, false, 0, "xx", ""},
        {"binary text", 0x04, std::string("\x41\x42\x01", 3), true, false, 0, "41 42 01", "41 42 01"},
        {"counter", 0x41, longBytes(7), true, false, 0, "7", "7"},
        {"address", 0x40, std::string("\x7f\x00\x00\x01", 4), true, false, 0, "127.0.0.1", "127.0.0.1"},
        {"null", 0x05, "", false, false, 0, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Snmp_pp::Vb vb = Snmp_pp::Snmp::binding(Snmp_pp::Oid("1.3.6.1.4.1.99999.1"), c.type, c.value);
        EXPECT_EQ(vb.get_oid().arcs(), Snmp_pp::Oid("1.3.6.1.4.1.99999.1").arcs());
        EXPECT_EQ(vb.has_value(), c.hasValue);
        int32_t integer = 0;
        EXPECT_EQ(vb.get_value(integer), c.isInteger);
        EXPECT_EQ(integer, c.integer);
        EXPECT_EQ(vb.get_printable_value(), c.printable);
        EXPECT_EQ(vb.valueText(), c.valueText);
    }
}

}  // namespace
