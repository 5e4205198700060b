// The maintenance and paper-list conversions: states and identifiers keep
// the model's numbers; the filter and cartridge sets turn one flag into one
// value; the preventive-kit, liquid-tank and wiper sets test their set flag.
#include "vrelkit/PrinterVrel/core/TLHconverter.h"

namespace TLHconverter {

namespace {

constexpr AssertForm kFormatted = AssertForm::Formatted;

// The model's number for 0..high, 0 after the assertion otherwise.
int32_t same(int32_t high, const char* message, int line, int32_t value) {
    // Deliberately not static, unlike the tables elsewhere: the bounds, message and line differ
    // per caller, and a static table would keep those of the first call for good.
    const ShiftTable t{0, high, 0, 0, message, kFormatted, line};
    return convert(t, value);
}

// The low bits of a set whose flag says it was read; 0 after the assertion
// for one that was not.
uint64_t flagged(bool set, uint64_t bits, unsigned count, const char* message, int line) {
    if (!set) {
        reportFailure(message, kFormatted, line);
        return 0;
    }
    return bits & ((uint64_t{1} << count) - 1);
}

}  // namespace

// The first argument is the highest valid state and must grow with the enum, otherwise a new state
// asserts and is sent as 0. __LINE__ is passed from here so that the report points at this
// conversion and not at the shared helper.
int32_t fromTLToVrel(OptionalEnum<CondensateCollectorState> value) {
    return same(4, "Error: TLHconverter, not valid ICondensateCollector", __LINE__, value.value);
}

int32_t fromTLToVrel(OptionalEnum<AirflowsKitState> value) {
    return same(5, "Error: TLHconverter, not valid IAirflowsKit", __LINE__, value.value);
}

int32_t fromTLToVrel(OptionalEnum<FilterState> value) {
    return same(3, "Error: TLHconverter, not valid IFilter", __LINE__, value.value);
}

int32_t fromTLToVrel(OptionalEnum<MaintenanceCartridgeState> value) {
    return same(4, "Error: TLHconverter, not valid MaintenanceCartridgeState", __LINE__, value.value);
}

int32_t fromTLToVrel(OptionalEnum<Tolvane::IPrinterMaintenanceTypes::LiquidType> value) {
    return same(2, "Invalid value of IPrinterMaintenanceTypes::LiquidType", __LINE__, value.value);
}

int32_t fromTLToVrel(OptionalEnum<ILiquidTank::LiquidTankState> value) {
    return same(5, "Invalid value of ILiquidTank::LiquidTankState", __LINE__, value.value);
}

int32_t fromTLToVrel(OptionalEnum<Tolvane::IPrinterMaintenanceTypes::WasteCollectorState> value) {
    return same(6, "Invalid value of IPrinterMaintenanceTypes::WasteCollectorState", __LINE__, value.value);
}

int32_t fromTLToVrel(OptionalEnum<Tolvane::IPrinterMaintenanceTypes::WasteCollectorIdentifier> value) {
    return same(4, "Invalid value of IPrinterMaintenanceTypes::WasteCollectorIdentifier", __LINE__,
                value.value);
}

int32_t fromTLToVrel(OptionalEnum<Tolvane::IPrinterMaintenanceTypes::WiperIdentifier> value) {
    return same(4, "Invalid value of IPrinterMaintenanceTypes::WiperIdentifier", __LINE__, value.value);
}

int32_t fromTLToVrel(OptionalEnum<Tolvane::IPrinterMaintenanceTypes::WiperState> value) {
    return same(5, "IPrinterMaintenanceTypes::WiperState", __LINE__, value.value);
}

// This enum arrives bare, without the OptionalEnum wrapper, hence the cast before the range test.
int32_t fromTLToVrel(PaperPresetImportStatus value) {
    return same(4, "Invalid value of IPaperListStatusVrel::ImportStatus", __LINE__,
                static_cast<int32_t>(value));
}

int32_t fromTLToVrel(IPaperListStatus::ExportResult value) {
    // Shifted up by one, so results 0..6 become 1..7 and 0 is left to mean an invalid value alone.
    static const ShiftTable t{0,          6,       1, 0, "Invalid value of IPaperListStatus::ExportResult",
                              kFormatted, __LINE__};
    return convert(t, static_cast<int32_t>(value));
}

// Exactly one flag is expected: 1, 2 and 4 become 0, 1 and 2. An empty set or a combination such
// as 3 has no row, so it asserts and gives 0, the same number as flag 1.
int32_t fromTLToVrel(const FilterStatusSet& set) {
    static const EnumPair pairs[] = {{1, 0}, {2, 1}, {4, 2}};
    static const PairTable t{pairs, 3, 0, "Error: TLHconverter, not valid IFilter", kFormatted, __LINE__};
    // Compared as a whole: a value beyond int32 must not wrap onto a row.
    return convert(t, set.bits > 4 ? -1 : static_cast<int32_t>(set.bits));
}

uint64_t fromTLToVrel(const MaintenanceCartridgeStatus& set) {
    const uint64_t bits = set.bits;
    // Clearing the lowest set bit leaves zero only for a single flag: 8 & 7 is 0, but 6 & 5 is 4.
    // The lower bound also shuts out 0, which would pass that test.
    const bool oneOfBits1To5 = bits >= 2 && bits <= 32 && (bits & (bits - 1)) == 0;
    if (!oneOfBits1To5) {
        reportFailure("Error: TLHconverter, not valid MaintenanceCartridgeStatus", kFormatted, __LINE__);
        // 1 lies outside the accepted 2..32, so a result of 1 always means that the set was
        // refused.
        return 1;
    }
    return bits;
}

uint64_t fromTLToVrel(const PMK_Status& set) {
    // Four bits are kept, so the mask is 0xF.
    return flagged(set.set, set.bits, 4, "Invalid value of PMK_Status", __LINE__);
}

uint64_t fromTLToVrel(const Tolvane::IPrinterMaintenanceTypes::LiquidTankStatus& set) {
    return flagged(set.set, set.bits, 4, "Invalid value of IPrinterMaintenanceTypes::LiquidTankStatus",
                   __LINE__);
}

uint64_t fromTLToVrel(const Tolvane::IPrinterMaintenanceTypes::WiperStatus& set) {
    // Ten bits are kept here, a mask of 0x3FF.
    return flagged(set.set, set.bits, 10, "Invalid value of IPrinterMaintenanceTypes::WiperStatus", __LINE__);
}

}  // namespace TLHconverter
