// The maintenance and paper-list conversions, one table per operation:
// states and identifiers keep the model's numbers (first, interior and last
// listed value, then the first unlisted one with the fallback 0 and its
// formatted assertion); the filter and cartridge sets turn one flag into one
// value; the flag-tested sets keep their low bits and refuse a set never
// read; the export result moves up one.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "vrelkit/PrinterVrel/core/TLHconverter.h"
#include "vrelkit/core/ConversionRow.h"

namespace {

using Tolvane::IPrinterMaintenanceTypes;

// Model to client of a set whose set flag is false (never read).
template <class Set>
Convert unreadToClient() {
    // Only bits is written, so the set flag keeps the value a new Set starts with. The rows that
    // use this feed 0x3: had the set been read, its two low bits would be kept and give 3, so the
    // expected 0 together with the report shows that the flag decides and not an empty bit
    // pattern. Such a row carries this converter as its last member, in place of the one its table
    // is built with.
    return [](int64_t bits) {
        Set set;
        set.bits = static_cast<uint64_t>(bits);
        return static_cast<int64_t>(TLHconverter::fromTLToVrel(set));
    };
}

// The cast lets a row feed a number that no listed value has, such as 5, which comes back as 0
// with a report, while 2 and 4 come back unchanged. The result is widened to int64_t so that one
// row type can hold the numbers of every table.
int64_t importStatus(int64_t value) {
    return TLHconverter::fromTLToVrel(static_cast<PaperPresetImportStatus>(value));
}

// Client results sit one above the model's, 0 to 1 and 6 to 7, which keeps client 0 free for a
// value that is not listed: model 7 gives 0 and a report. Busy therefore cannot be mistaken for
// the fallback, as it could be if the numbers were kept.
int64_t exportResult(int64_t value) {
    return TLHconverter::fromTLToVrel(static_cast<IPaperListStatus::ExportResult>(value));
}

// Shared by the FilterState and FilterStatusSet tables, because both conversions report the same
// text. In the set table it matters more than the value: the flag of bit 0 and the fallback both
// give 0, so the report alone tells them apart. Bits 32 and 0 together would become 1 if cut to 32
// bits and pass silently as bit 0; the expected report rules that out.
const char kFilter[] = "Error: TLHconverter, not valid IFilter";
const char kCartridge[] = "Error: TLHconverter, not valid MaintenanceCartridgeStatus";

// Runs once per table given to the instantiation below. A row holds a title, the model value, the
// expected client value and, where needed, the expected report and a converter of its own; a row
// without a report stands for a conversion that has to stay silent.
TEST_P(ConversionTest, EveryRowGivesItsValueAndOnlyUnlistedValuesAssert) {
    expectTable(GetParam());
}

// Sets come in two manners, and a new table has to follow the one its conversion uses. Filter and
// cartridge sets accept one flag at a time: Ready with Full is 2 + 8 = 10, yet gives 1 and a
// report, since 1 is the cartridge set's fallback; a filter flag becomes its bit number, so bit 2
// gives 2. The other three sets are masked instead: all bits give 15 in the preventive kit, 0xFFFF
// gives 0x3FF in the wiper, and a bit above the mask vanishes without a report.
INSTANTIATE_TEST_SUITE_P(
    Maintenance, ConversionTest,
    ::testing::Values(
        table("CondensateCollectorState", toClient<CondensateCollectorState>(),
              {{"UnKnownbyTLH", 0, 0},
               {"AlmostFull", 2, 2},
               {"Error", 4, 4},
               {"first unlisted", 5, 0, formatted("Error: TLHconverter, not valid ICondensateCollector")}}),
        table("AirflowsKitState", toClient<AirflowsKitState>(),
              {{"UnKnownbyTLH", 0, 0},
               {"EndOfLife", 3, 3},
               {"BadStatus", 5, 5},
               {"first unlisted", 6, 0, formatted("Error: TLHconverter, not valid IAirflowsKit")}}),
        table("FilterState", toClient<FilterState>(),
              {{"UnKnownbyTLH", 0, 0},
               {"Full", 2, 2},
               {"Error", 3, 3},
               {"first unlisted", 4, 0, formatted(kFilter)}}),
        table("MaintenanceCartridgeState", toClient<MaintenanceCartridgeState>(),
              {{"UnKnownbyTLH", 0, 0},
               {"AlmostFull", 2, 2},
               {"Error", 4, 4},
               {"first unlisted", 5, 0,
                formatted("Error: TLHconverter, not valid MaintenanceCartridgeState")}}),
        table("LiquidType", toClient<IPrinterMaintenanceTypes::LiquidType>(),
              {{"UnknownByTlh", 0, 0},
               {"Water", 1, 1},
               {"DistilledWater", 2, 2},
               {"first unlisted", 3, 0, formatted("Invalid value of IPrinterMaintenanceTypes::LiquidType")}}),
        table("LiquidTankState", toClient<ILiquidTank::LiquidTankState>(),
              {{"UnKnownbyTLH", 0, 0},
               {"Empty", 3, 3},
               {"NotPresent", 5, 5},
               {"first unlisted", 6, 0, formatted("Invalid value of ILiquidTank::LiquidTankState")}}),
        table("WasteCollectorState", toClient<IPrinterMaintenanceTypes::WasteCollectorState>(),
              {{"UnKnownbyTLH", 0, 0},
               {"Full", 3, 3},
               {"Unchecked", 6, 6},
               {"first unlisted", 7, 0,
                formatted("Invalid value of IPrinterMaintenanceTypes::WasteCollectorState")}}),
        table("WasteCollectorIdentifier", toClient<IPrinterMaintenanceTypes::WasteCollectorIdentifier>(),
              {{"UnKnownbyTLH", 0, 0},
               {"WasteCollector1", 2, 2},
               {"WasteCollector3", 4, 4},
               {"first unlisted", 5, 0,
                formatted("Invalid value of IPrinterMaintenanceTypes::WasteCollectorIdentifier")}}),
        table("WiperIdentifier", toClient<IPrinterMaintenanceTypes::WiperIdentifier>(),
              {{"UnKnownbyTLH", 0, 0},
               {"Wiper1", 2, 2},
               {"Wiper3", 4, 4},
               {"first unlisted", 5, 0,
                formatted("Invalid value of IPrinterMaintenanceTypes::WiperIdentifier")}}),
        table("WiperState", toClient<IPrinterMaintenanceTypes::WiperState>(),
              {{"UnKnownbyTLH", 0, 0},
               {"Empty", 3, 3},
               {"BadStatus", 5, 5},
               {"first unlisted", 6, 0, formatted("IPrinterMaintenanceTypes::WiperState")}}),
        table("ImportStatus", importStatus,
              {{"0", 0, 0},
               {"2", 2, 2},
               {"4", 4, 4},
               {"first unlisted", 5, 0, formatted("Invalid value of IPaperListStatusVrel::ImportStatus")}}),
        table("ExportResult", exportResult,
              {{"busy, 0, gives 1", 0, 1},
               {"3 gives 4", 3, 4},
               {"refused, 6, gives 7", 6, 7},
               {"first unlisted gives 0", 7, 0,
                formatted("Invalid value of IPaperListStatus::ExportResult")}}),
        table("FilterStatusSet", setToClient<FilterStatusSet>(),
              {{"UnknwonByTlh gives 0", onlyBit(0), 0},
               {"Bad Inserted gives 1", onlyBit(1), 1},
               {"AlmostFull gives 2", onlyBit(2), 2},
               {"empty", 0, 0, formatted(kFilter)},
               {"Bad Inserted and AlmostFull give 0", onlyBit(1) | onlyBit(2), 0, formatted(kFilter)},
               {"first bit above the set", onlyBit(3), 0, formatted(kFilter)},
               {"a bit beyond int32 does not wrap onto a row", onlyBit(32) | onlyBit(0), 0,
                formatted(kFilter)}}),
        table("MaintenanceCartridgeStatus", setToClient<MaintenanceCartridgeStatus>(),
              {{"Ready", onlyBit(1), onlyBit(1)},
               {"Full gives 8", onlyBit(3), 8},
               {"Unchecked", onlyBit(5), onlyBit(5)},
               {"Ready and Full give 1", onlyBit(1) | onlyBit(3), 1, formatted(kCartridge)},
               {"the unknown flag alone gives 1", onlyBit(0), 1, formatted(kCartridge)},
               {"empty", 0, 1, formatted(kCartridge)},
               {"first bit above the set", onlyBit(6), 1, formatted(kCartridge)}}),
        table("PreventiveKitStatus", setToClient<PMK_Status>(),
              {{"UnKnownbyTLH", onlyBit(0), onlyBit(0)},
               {"AlmostExhausted", onlyBit(2), onlyBit(2)},
               {"Exhausted", onlyBit(3), onlyBit(3)},
               {"first bit above the set, silently", onlyBit(4), 0},
               {"all bits give 15", -1, 15},
               {"empty and read gives 0 silently", 0, 0},
               {"never read gives 0", 0x3, 0, formatted("Invalid value of PMK_Status"),
                unreadToClient<PMK_Status>()}}),
        table("LiquidTankStatus", setToClient<IPrinterMaintenanceTypes::LiquidTankStatus>(),
              {{"UnknwonByTlh", onlyBit(0), onlyBit(0)},
               {"Leakage", onlyBit(2), onlyBit(2)},
               {"HwError", onlyBit(3), onlyBit(3)},
               {"first bit above the set, silently", onlyBit(4), 0},
               {"empty and read gives 0 silently", 0, 0},
               {"never read gives 0", 0x3, 0,
                formatted("Invalid value of IPrinterMaintenanceTypes::LiquidTankStatus"),
                unreadToClient<IPrinterMaintenanceTypes::LiquidTankStatus>()}}),
        table("WiperStatus", setToClient<IPrinterMaintenanceTypes::WiperStatus>(),
              {{"UnknwonByTlh", onlyBit(0), onlyBit(0)},
               {"NotInstalled", onlyBit(5), onlyBit(5)},
               {"BadStatus", onlyBit(9), onlyBit(9)},
               {"first bit above the set, silently", onlyBit(10), 0},
               {"bits 0-9 kept", 0xFFFF, 0x3FF},
               {"never read gives 0", 0x3, 0,
                formatted("Invalid value of IPrinterMaintenanceTypes::WiperStatus"),
                unreadToClient<IPrinterMaintenanceTypes::WiperStatus>()}})),
    tableName);

}  // namespace
