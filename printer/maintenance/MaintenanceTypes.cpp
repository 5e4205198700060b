/*
 * Turns maintenance states and status sets into text through constant tables. A state table pairs
 * numeric values with names and goes to enumToString; a set table lists names by bit position and
 * goes to the bits helpers, which give a list or a single string. The caller's prefix is passed on
 * unchanged.
 */
#include "printer/maintenance/MaintenanceTypes.h"

#include "printer/core/EnumText.h"

namespace {

const EnumName kCartridgeStateNames[] = {
    {0, FallbackText::kUnKnownbyTLH}, {1, "Ready"}, {2, "AlmostFull"}, {3, "Full"}, {4, "Error"},
};

const EnumName kAirflowsKitStateNames[] = {
    {0, FallbackText::kUnKnownbyTLH},
    {1, "Ready"},
    {2, "AlmostEndOfLife"},
    {3, "EndOfLife"},
    {4, "NotInstalled"},
    {5, "BadStatus"},
};

// Numbers have a meaning per kind: 2 is Full here but AlmostFull for a cartridge, so these tables
// cannot be swapped.
const EnumName kFilterStateNames[] = {
    {0, FallbackText::kUnKnownbyTLH},
    {1, "Ok"},
    {2, "Full"},
    {3, "Error"},
};

const EnumName kLiquidTankStateNames[] = {
    {0, FallbackText::kUnKnownbyTLH},
    {1, "Ok"},
    {2, "VeryLow"},
    {3, "Empty"},
    {4, "Error"},
    {5, "NotPresent"},
};

// Slot n names flag 1 << n, so 0x10 is slot 4, "Bad Inserted". The order must follow the flags,
// and the length the width of the set, here 6.
const char* const kCartridgeStatusBits[] = {
    FallbackText::kUnknwonByTlh, "Ready", "AlmostFull", "Full", "Bad Inserted", "Unchecked",
};

const char* const kFilterStatusBits[] = {FallbackText::kUnknwonByTlh, "Bad Inserted", "AlmostFull"};

const char* const kPmkStatusBits[] = {FallbackText::kUnKnownbyTLH, "Ok", "AlmostExhausted", "Exhausted"};

}  // namespace

std::string toString(MaintenanceCartridgeState value, const std::string& prefix) {
    return enumToString(kCartridgeStateNames, value, prefix);
}

std::string toString(CondensateCollectorState value, const std::string& prefix) {
    // The cartridge table fits because both enums use the same numbers for the same texts. A value
    // added to only one of them needs separate tables.
    return enumToString(kCartridgeStateNames, value, prefix);
}

std::string toString(AirflowsKitState value, const std::string& prefix) {
    return enumToString(kAirflowsKitStateNames, value, prefix);
}

std::string toString(FilterState value, const std::string& prefix) {
    return enumToString(kFilterStateNames, value, prefix);
}

std::string toString(ILiquidTank::LiquidTankState value, const std::string& prefix) {
    return enumToString(kLiquidTankStateNames, value, prefix);
}

std::vector<std::string> toStringList(const MaintenanceCartridgeStatus& status, const std::string& prefix) {
    return bitsToStringList(kCartridgeStatusBits, status.bits, prefix);
}

std::string toString(const FilterStatusSet& status, const std::string& prefix) {
    return bitsToString(kFilterStatusBits, status.bits, nullptr, prefix);
}

std::vector<std::string> toStringList(const PMK_Status& status, const std::string& prefix) {
    return bitsToStringList(kPmkStatusBits, status.bits, prefix);
}

std::string toString(const PMK_Status& status, const std::string& prefix) {
    return bitsToString(kPmkStatusBits, status.bits, nullptr, prefix);
}
