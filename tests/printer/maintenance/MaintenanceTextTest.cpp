/*
 * Checks the conversions between maintenance enums or flag sets and their texts. The first test
 * goes from raw numbers to names, the second parses wiper names back into a value, and the third
 * turns bits into a list of names or one joined string. The tests share no state and call the
 * conversions directly, without an element or a log.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "printer/maintenance/IPrinterMaintenanceTypes.h"
#include "printer/maintenance/MaintenanceTypes.h"

namespace {

using Tolvane::IPrinterMaintenanceTypes;
using Strings = std::vector<std::string>;

// Takes a raw number so that a row can also ask for values that have no name, such as 6 or -1.
template <class E>
std::string text(int32_t value, const std::string& prefix = "") {
    return toString(static_cast<E>(value), prefix);
}

TEST(MaintenanceTextTest, StateTablesWithTheirFallbacks) {
    struct Row {
        std::string actual;
        const char* expected;
    };
    // The number in an identifier's name is one below its value: 3 is Wiper2 and 4 is
    // WasteCollector3. A value outside the table gives an empty text and loses the prefix too, as
    // 9 with "p" shows.
    const Row rows[] = {
        {text<IPrinterMaintenanceTypes::WiperState>(0), "UnKnownbyTLH"},
        {text<IPrinterMaintenanceTypes::WiperState>(2), "AlmostEmpty"},
        {text<IPrinterMaintenanceTypes::WiperState>(6), ""},
        {text<FilterState>(1), "Ok"},
        {text<FilterState>(3), "Error"},
        {text<FilterState>(4), ""},
        {text<ILiquidTank::LiquidTankState>(5), "NotPresent"},
        {text<ILiquidTank::LiquidTankState>(6), ""},
        {text<AirflowsKitState>(2), "AlmostEndOfLife"},
        {text<AirflowsKitState>(-1), ""},
        {text<IPrinterMaintenanceTypes::WasteCollectorIdentifier>(4), "WasteCollector3"},
        {text<IPrinterMaintenanceTypes::WasteCollectorState>(5), "BadInserted"},
        {text<IPrinterMaintenanceTypes::WasteCollectorState>(7), ""},
        {text<IPrinterMaintenanceTypes::WiperIdentifier>(3), "Wiper2"},
        {text<IPrinterMaintenanceTypes::LiquidType>(0), "UnknownByTlh"},
        {text<IPrinterMaintenanceTypes::LiquidType>(2), "DistilledWater"},
        {text<MaintenanceCartridgeState>(4), "Error"},
        {text<MaintenanceCartridgeState>(5), ""},
        {text<CondensateCollectorState>(2), "AlmostFull"},
        {text<CondensateCollectorState>(0, "p"), "pUnKnownbyTLH"},
        {text<CondensateCollectorState>(9, "p"), ""},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(row.actual, row.expected);
    }
    // The valid flag is false here, yet the value alone decides the text.
    EXPECT_EQ((OptionalEnum<FilterState>(false, 2).toString("")), "Full");
}

TEST(MaintenanceTextTest, WiperIdentifierParsesExactly) {
    OptionalEnum<IPrinterMaintenanceTypes::WiperIdentifier> id(false, 0);
    EXPECT_TRUE(fromString(id, "Wiper3", ""));
    EXPECT_TRUE(id.valid);
    EXPECT_EQ(id.value, 4);
    // Another case, a number past the last name or a trailing space is enough for a refusal, and a
    // refused text must leave the earlier 4 in id.
    const char* rejected[] = {"wiper3", "Wiper4", "Wiper3 ", "", "UnknownByTLH"};
    for (const char* t : rejected) {
        EXPECT_FALSE(fromString(id, t, "")) << t;
        EXPECT_EQ(id.value, 4);
    }
    EXPECT_TRUE(fromString(id, "UnKnownbyTLH", ""));
    EXPECT_EQ(id.value, 0);
    EXPECT_TRUE(fromString(id, "w.Wiper0", "w."));
    EXPECT_EQ(id.value, 1);
}

TEST(MaintenanceTextTest, FlagSetsInBothForms) {
    // 0x301 sets bits 0, 8 and 9, and the names come lowest bit first.
    EXPECT_EQ(toStringList(IPrinterMaintenanceTypes::WiperStatus(0x301), ""),
              (Strings{"UnknwonByTlh", "Unknown", "BadStatus"}));
    EXPECT_TRUE(toStringList(IPrinterMaintenanceTypes::WiperStatus(0), "").empty());
    EXPECT_EQ(toStringList(IPrinterMaintenanceTypes::LiquidTankStatus(0xA), "t."),
              (Strings{"t.BadInserted", "t.HwError"}));
    EXPECT_EQ(toStringList(MaintenanceCartridgeStatus(0x31), ""),
              (Strings{"UnknwonByTlh", "Bad Inserted", "Unchecked"}));
    EXPECT_EQ(toString(FilterStatusSet(0x7), ""), "UnknwonByTlh|Bad Inserted|AlmostFull");
    EXPECT_EQ(toString(FilterStatusSet(0), ""), "");
    EXPECT_EQ(toString(PMK_Status(0x6), ""), "Ok|AlmostExhausted");
    // 0x9 sets bits 0 and 3; the prefix goes before each name, not just once at the front.
    EXPECT_EQ(toString(PMK_Status(0x9), "k."), "k.UnKnownbyTLH|k.Exhausted");
    EXPECT_EQ(toStringList(PMK_Status(0x8), ""), Strings{"Exhausted"});
    // Only the bits count, not the set flag.
    PMK_Status unset;
    unset.bits = 0x2;
    EXPECT_EQ(toString(unset, ""), "Ok");
}

}  // namespace
