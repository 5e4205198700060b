/*
 * Turns wiper, liquid and waste-collector values into text and, for wiper identifiers, text back
 * into a value. Enumerations go through tables of number and text pairs, which the toString
 * overloads hand to enumToString. The two flag sets go through plain arrays, which toStringList
 * hands to bitsToStringList together with the set's bits. The caller's prefix is passed on
 * unchanged, and the tables are constant, so the functions share no state that changes.
 */
#include "printer/maintenance/IPrinterMaintenanceTypes.h"

#include "printer/core/EnumText.h"

namespace {

// The texts count from 0 but the enumeration counts from 1, so value 1 is "Wiper0" and value 4 is
// "Wiper3". toString and fromString share this table: a changed text alters both what is written
// and what is accepted.
const EnumName kWiperIdentifierNames[] = {
    {0, FallbackText::kUnKnownbyTLH}, {1, "Wiper0"}, {2, "Wiper1"}, {3, "Wiper2"}, {4, "Wiper3"},
};

const EnumName kWiperStateNames[] = {
    {0, FallbackText::kUnKnownbyTLH},
    {1, "Ready"},
    {2, "AlmostEmpty"},
    {3, "Empty"},
    {4, "NotInstalled"},
    {5, "BadStatus"},
};

const EnumName kLiquidTypeNames[] = {
    {0, FallbackText::kUnknownByTlh},
    {1, "Water"},
    {2, "DistilledWater"},
};

const EnumName kWasteCollectorStateNames[] = {
    {0, FallbackText::kUnKnownbyTLH},
    {1, "Ready"},
    {2, "AlmostFull"},
    {3, "Full"},
    {4, "New"},
    {5, "BadInserted"},
    {6, "Unchecked"},
};

const EnumName kWasteCollectorIdentifierNames[] = {
    {0, FallbackText::kUnKnownbyTLH}, {1, "WasteCollector0"}, {2, "WasteCollector1"},
    {3, "WasteCollector2"},           {4, "WasteCollector3"},
};

// The position is the bit number, so the order must follow the flags of WiperStatus: 0x40 is bit 6
// and belongs to "AlmostEmpty". "Unknown" at bit 8 is a flag of its own, apart from the fallback
// text at bit 0.
const char* const kWiperStatusBits[] = {
    FallbackText::kUnknwonByTlh,
    "Working",
    "Unchecked",
    "New",
    "BadInserted",
    "NotInstalled",
    "AlmostEmpty",
    "Empty",
    "Unknown",
    "BadStatus",
};

// Also ordered by bit number, one text for each of the four bits: 0x4 is bit 2, "Leakage".
const char* const kLiquidTankStatusBits[] = {FallbackText::kUnknwonByTlh, "BadInserted", "Leakage",
                                             "HwError"};

}  // namespace

namespace Tolvane {

std::string toString(IPrinterMaintenanceTypes::WiperIdentifier value, const std::string& prefix) {
    return enumToString(kWiperIdentifierNames, value, prefix);
}

std::string toString(IPrinterMaintenanceTypes::WiperState value, const std::string& prefix) {
    return enumToString(kWiperStateNames, value, prefix);
}

std::string toString(IPrinterMaintenanceTypes::LiquidType value, const std::string& prefix) {
    return enumToString(kLiquidTypeNames, value, prefix);
}

std::string toString(IPrinterMaintenanceTypes::WasteCollectorState value, const std::string& prefix) {
    return enumToString(kWasteCollectorStateNames, value, prefix);
}

std::string toString(IPrinterMaintenanceTypes::WasteCollectorIdentifier value, const std::string& prefix) {
    return enumToString(kWasteCollectorIdentifierNames, value, prefix);
}

bool fromString(OptionalEnum<IPrinterMaintenanceTypes::WiperIdentifier>& out, const std::string& text,
                const std::string& prefix) {
    return enumFromString(kWiperIdentifierNames, 0, out, text, prefix);
}

std::vector<std::string> toStringList(const IPrinterMaintenanceTypes::WiperStatus& status,
                                      const std::string& prefix) {
    return bitsToStringList(kWiperStatusBits, status.bits, prefix);
}

std::vector<std::string> toStringList(const IPrinterMaintenanceTypes::LiquidTankStatus& status,
                                      const std::string& prefix) {
    return bitsToStringList(kLiquidTankStatusBits, status.bits, prefix);
}

}  // namespace Tolvane
