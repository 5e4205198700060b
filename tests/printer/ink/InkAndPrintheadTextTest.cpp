/*
 * Checks the texts that ink and printhead status values turn into, and for colours the way back
 * from text to value. Single values go through lookup tables, with an empty string for a value
 * that has no entry. Bit sets join the names of their set bits with a bar, lowest bit first. In
 * each form an optional prefix is put before the names.
 */
#include <gtest/gtest.h>

#include <string>

#include "printer/core/ColorText.h"
#include "printer/ink/IInkSystemTypes.h"
#include "printer/ink/PrintheadTypes.h"

namespace {

struct EnumRow {
    // One plain function type for every enum, so that a single loop can run rows of different
    // tables. The wrappers below cast the number to their enum, which selects the matching
    // toString overload.
    std::string (*text)(int32_t, const std::string&);
    int32_t value;
    const char* name;  // "" for a value outside the table
};

std::string supplyType(int32_t v, const std::string& p) {
    return toString(static_cast<Tolvane::IInkSystemTypes::SupplyType>(v), p);
}
std::string agent(int32_t v, const std::string& p) {
    return toString(static_cast<InkAgentType>(v), p);
}
std::string cartridge(int32_t v, const std::string& p) {
    return toString(static_cast<InkCartridgeUserReportedStatus>(v), p);
}
std::string group(int32_t v, const std::string& p) {
    return toString(static_cast<InkGroupUserReportedStatus>(v), p);
}
std::string health(int32_t v, const std::string& p) {
    return toString(static_cast<PrintheadHealthStatus>(v), p);
}

TEST(InkTextTest, TablesNameTheirValuesAndNothingElse) {
    // The rows sit at the edges of each table: a first and a last value plus the neighbour just
    // outside, such as agent values -2 and 6 against -3 and 7.
    const EnumRow rows[] = {
        {supplyType, 0, "Unknown By TLH"},
        {supplyType, 2, "Reservoir"},
        {supplyType, 3, ""},
        {agent, -2, "Unknown By TLH"},
        {agent, -1, "undefined"},
        {agent, 0, "marking"},
        {agent, 6, "scratch"},
        {agent, 7, ""},
        {agent, -3, ""},
        {cartridge, 0, "Unknown By TLH"},
        {cartridge, 9, "Cartridge out of agent"},
        {cartridge, 14, "non zv"},
        {cartridge, 20, "Almost end of life"},
        {cartridge, 21, ""},
        {group, 1, "Group reseat"},
        {group, 9, "Group non zv"},
        {group, 13, "Group recirculation incomplete"},
        {group, 14, ""},
        {health, 0, "Unknown By TLH"},
        {health, 3, "Trelquin"},
        {health, 6, "Altered"},
        {health, 7, ""},
    };
    for (const EnumRow& row : rows) {
        SCOPED_TRACE(std::to_string(row.value) + " " + row.name);
        EXPECT_EQ(row.text(row.value, ""), row.name);
        // A prefix stands before a name, never alone.
        EXPECT_EQ(row.text(row.value, "P:"), *row.name ? std::string("P:") + row.name : std::string());
    }
}

TEST(InkTextTest, ValidFlaggedValuesRenderWhetherValidOrNot) {
    // The flag says false, yet 11 still renders as its name.
    EXPECT_EQ((OptionalEnum<InkGroupUserReportedStatus>(false, 11).toString("")), "Group ready");
    EXPECT_EQ((OptionalEnum<InkCartridgeUserReportedStatus>(true, 3).toString("")), "Missing");
    // Unlike the bare enum, whose unknown values give an empty text, the wrapper falls back to the
    // unknown name for 9.
    EXPECT_EQ(OptionalEnum<PrintheadHealthStatus>(9).toString(""), "Unknown By TLH");  // out of range
    EXPECT_EQ((OptionalEnum<Tolvane::IInkSystemTypes::SupplyType>(true, 1).toString("")), "Supply");
}

TEST(InkTextTest, ColourNamesParseExactlyWithTheirPrefix) {
    // Starts with an invalid flag and a value of 99, so a successful parse must visibly set both.
    OptionalEnum<ITolvane::Color> colour(false, 99);
    EXPECT_EQ(ITolvane::toString(ITolvane::ColorCyan, "ink."), "ink.cyan");
    EXPECT_TRUE(ITolvane::fromString(colour, "ink.cyan", "ink."));
    EXPECT_TRUE(colour.valid);
    EXPECT_EQ(colour.value, 4);
    // Matching is case-sensitive, and a failed parse leaves the value from the previous success in
    // place.
    EXPECT_FALSE(ITolvane::fromString(colour, "Cyan", ""));
    EXPECT_EQ(colour.value, 4);
    EXPECT_TRUE(ITolvane::fromString(colour, "Unknown By TLH", ""));
    EXPECT_EQ(colour.value, -2);
    EXPECT_EQ(ITolvane::toString(static_cast<ITolvane::Color>(33), "x"), "");
}

TEST(PrintheadTextTest, SetsJoinTheirBitNamesFromBitZero) {
    EXPECT_EQ(PrintheadSlotStatusSet(0).toString(""), "");
    EXPECT_EQ(PrintheadSlotStatusSet(0x6).toString(""), "Present|In replacement");
    EXPECT_EQ(PrintheadSlotStatusSet(0x6).toString("s."), "s.Present|s.In replacement");
    // 0x42 sets bits 1 and 6, and 0x81 below sets bits 0 and 7, so the names come out in bit
    // order.
    EXPECT_EQ(PrintheadStatusSet(0x42).toString(""), "Unknown|Non-ZV");
    EXPECT_EQ(PrintheadStatusSet(0x81).toString(""), "Unknown By TLH|ServicingRequired");
    // The higher bit is written first in the expression, but bit 15 still comes out before bit 25.
    EXPECT_EQ(PrintheadDetailedStatusSet((1u << 25) | (1u << 15)).toString(""),
              "Not responding extremely low|WrongSlot");
    EXPECT_EQ(PrintheadUserReportedStatusSet((1u << 12) | (1u << 13)).toString(""), "MISMATCH|Altered");
    // Bits above a table are dropped; the set flag is not consulted.
    PrintheadSlotStatusSet unset;
    unset.bits = 0x2;
    EXPECT_EQ(unset.toString(""), "Present");
    // Bit 3 lies above the slot table, so the text is empty, with no placeholder or stray
    // separator.
    EXPECT_EQ(PrintheadSlotStatusSet(0x8).toString(""), "");
}

}  // namespace
