// The maintenance and paper-list conversions: states keep the model's
// numbers, the filter and cartridge sets turn one flag into one value, the
// flag-tested sets refuse a set never read, the export result moves up one.
#include <gtest/gtest.h>

#include <cstdint>

#include "vrelkit/PrinterVrel/core/TLHconverter.h"
#include "vrelkit/core/ConversionRow.h"

namespace {

template <class Set>
Set unreadSet() {
    Set set;
    set.bits = 0x3;
    return set;
}

TEST_P(ConversionTest, GivesTheClientValue) {
    expectConversion(GetParam());
}

using Tolvane::IPrinterMaintenanceTypes;

INSTANTIATE_TEST_SUITE_P(
    Maintenance, ConversionTest,
    ::testing::Values(
        ConversionRow{"cartridge: Full gives 8",
                      [] { return int64_t(TLHconverter::fromTLToVrel(MaintenanceCartridgeStatus(8))); }, 8,
                      ""},
        ConversionRow{"cartridge: Ready and Full give 1",
                      [] { return int64_t(TLHconverter::fromTLToVrel(MaintenanceCartridgeStatus(2 | 8))); },
                      1, formattedAssertText("Error: TLHconverter, not valid MaintenanceCartridgeStatus")},
        ConversionRow{"cartridge: the unknown flag alone gives 1",
                      [] { return int64_t(TLHconverter::fromTLToVrel(MaintenanceCartridgeStatus(1))); }, 1,
                      formattedAssertText("Error: TLHconverter, not valid MaintenanceCartridgeStatus")},
        ConversionRow{"filter: AlmostFull gives 2",
                      [] { return int64_t(TLHconverter::fromTLToVrel(FilterStatusSet(4))); }, 2, ""},
        ConversionRow{"filter: Bad Inserted and AlmostFull give 0",
                      [] { return int64_t(TLHconverter::fromTLToVrel(FilterStatusSet(2 | 4))); }, 0,
                      formattedAssertText("Error: TLHconverter, not valid IFilter")},
        ConversionRow{"filter: a bit beyond int32 does not wrap onto a row",
                      [] {
                          FilterStatusSet set(1);
                          set.bits = (uint64_t{1} << 32) | 1;
                          return int64_t(TLHconverter::fromTLToVrel(set));
                      },
                      0, formattedAssertText("Error: TLHconverter, not valid IFilter")},
        ConversionRow{"preventive kit: never read gives 0",
                      [] { return int64_t(TLHconverter::fromTLToVrel(unreadSet<PMK_Status>())); }, 0,
                      formattedAssertText("Invalid value of PMK_Status")},
        ConversionRow{"preventive kit: all bits give 15",
                      [] { return int64_t(TLHconverter::fromTLToVrel(PMK_Status(~uint64_t{0}))); }, 15, ""},
        ConversionRow{"preventive kit: empty and read gives 0 silently",
                      [] { return int64_t(TLHconverter::fromTLToVrel(PMK_Status(0))); }, 0, ""},
        ConversionRow{
            "wiper: bits 0-9 kept",
            [] { return int64_t(TLHconverter::fromTLToVrel(IPrinterMaintenanceTypes::WiperStatus(0xFFFF))); },
            0x3FF, ""},
        ConversionRow{"liquid tank: never read gives 0",
                      [] {
                          return int64_t(TLHconverter::fromTLToVrel(
                              unreadSet<IPrinterMaintenanceTypes::LiquidTankStatus>()));
                      },
                      0, formattedAssertText("Invalid value of IPrinterMaintenanceTypes::LiquidTankStatus")},
        ConversionRow{"waste collector state: 7 unlisted",
                      [] {
                          return int64_t(TLHconverter::fromTLToVrel(
                              OptionalEnum<IPrinterMaintenanceTypes::WasteCollectorState>(true, 7)));
                      },
                      0,
                      formattedAssertText("Invalid value of IPrinterMaintenanceTypes::WasteCollectorState")},
        ConversionRow{"export result: 6 gives 7",
                      [] { return int64_t(TLHconverter::fromTLToVrel(IPaperListStatus::ExportRefused)); }, 7,
                      ""},
        ConversionRow{"export result: 0 gives 1",
                      [] { return int64_t(TLHconverter::fromTLToVrel(IPaperListStatus::ExportBusy)); }, 1,
                      ""},
        ConversionRow{"export result: 7 gives 0",
                      [] {
                          return int64_t(
                              TLHconverter::fromTLToVrel(static_cast<IPaperListStatus::ExportResult>(7)));
                      },
                      0, formattedAssertText("Invalid value of IPaperListStatus::ExportResult")},
        ConversionRow{
            "import status: 5 unlisted",
            [] { return int64_t(TLHconverter::fromTLToVrel(static_cast<PaperPresetImportStatus>(5))); }, 0,
            formattedAssertText("Invalid value of IPaperListStatusVrel::ImportStatus")}),
    rowName);

}  // namespace
