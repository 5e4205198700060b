// Identifiers, states and status sets of printhead wipers, liquid tanks and
// waste collectors, with their texts. Value 0 of an enumeration and flag 0x1
// of a set mean that nothing is known.
#ifndef ZVTL_PRINTER_IPRINTERMAINTENANCETYPES_H
#define ZVTL_PRINTER_IPRINTERMAINTENANCETYPES_H

#include <cstdint>
#include <string>
#include <vector>

#include "printer/core/OptionalBitset.h"
#include "printer/core/OptionalEnum.h"

namespace Tolvane {

struct IPrinterMaintenanceTypes {
    enum WiperIdentifier : int32_t {
        WiperIdUnknownByTLH = 0,
        WiperId0 = 1,
        WiperId1 = 2,
        WiperId2 = 3,
        WiperId3 = 4,
    };

    enum WiperState : int32_t {
        WiperStateUnknownByTLH = 0,
        WiperStateReady = 1,
        WiperStateAlmostEmpty = 2,
        WiperStateEmpty = 3,
        WiperStateNotInstalled = 4,
        WiperStateBadStatus = 5,
    };

    enum LiquidType : int32_t {
        LiquidTypeUnknownByTlh = 0,
        LiquidTypeWater = 1,
        LiquidTypeDistilledWater = 2,
    };

    enum WasteCollectorState : int32_t {
        WasteCollectorStateUnknownByTLH = 0,
        WasteCollectorStateReady = 1,
        WasteCollectorStateAlmostFull = 2,
        WasteCollectorStateFull = 3,
        WasteCollectorStateNew = 4,
        WasteCollectorStateBadInserted = 5,
        WasteCollectorStateUnchecked = 6,
    };

    enum WasteCollectorIdentifier : int32_t {
        WasteCollectorIdUnknownByTLH = 0,
        WasteCollectorId0 = 1,
        WasteCollectorId1 = 2,
        WasteCollectorId2 = 3,
        WasteCollectorId3 = 4,
    };

    // 0x1 unknown, 0x2 working, 0x4 unchecked, 0x8 new, 0x10 bad inserted,
    // 0x20 not installed, 0x40 almost empty, 0x80 empty, 0x100 "Unknown" as
    // the printer reports it, 0x200 bad status.
    struct WiperStatus : OptionalBitset<10> {
        using OptionalBitset<10>::OptionalBitset;
    };

    // 0x1 unknown, 0x2 bad inserted, 0x4 leakage, 0x8 hardware error.
    struct LiquidTankStatus : OptionalBitset<4> {
        using OptionalBitset<4>::OptionalBitset;
    };
};

std::string toString(IPrinterMaintenanceTypes::WiperIdentifier value, const std::string& prefix);
std::string toString(IPrinterMaintenanceTypes::WiperState value, const std::string& prefix);
std::string toString(IPrinterMaintenanceTypes::LiquidType value, const std::string& prefix);
std::string toString(IPrinterMaintenanceTypes::WasteCollectorState value, const std::string& prefix);
std::string toString(IPrinterMaintenanceTypes::WasteCollectorIdentifier value, const std::string& prefix);

// Exact, case-sensitive match of prefix + "UnKnownbyTLH", "Wiper0" .. "Wiper3";
// false and out untouched otherwise.
bool fromString(OptionalEnum<IPrinterMaintenanceTypes::WiperIdentifier>& out, const std::string& text,
                const std::string& prefix);

std::vector<std::string> toStringList(const IPrinterMaintenanceTypes::WiperStatus& status,
                                      const std::string& prefix);
std::vector<std::string> toStringList(const IPrinterMaintenanceTypes::LiquidTankStatus& status,
                                      const std::string& prefix);

}  // namespace Tolvane

template <>
struct OptionalEnumRange<Tolvane::IPrinterMaintenanceTypes::WiperIdentifier> {
    static constexpr int32_t low = 0, high = 4;
};
template <>
struct OptionalEnumRange<Tolvane::IPrinterMaintenanceTypes::WiperState> {
    static constexpr int32_t low = 0, high = 5;
};
template <>
struct OptionalEnumRange<Tolvane::IPrinterMaintenanceTypes::LiquidType> {
    static constexpr int32_t low = 0, high = 2;
};
template <>
struct OptionalEnumRange<Tolvane::IPrinterMaintenanceTypes::WasteCollectorState> {
    static constexpr int32_t low = 0, high = 6;
};
template <>
struct OptionalEnumRange<Tolvane::IPrinterMaintenanceTypes::WasteCollectorIdentifier> {
    static constexpr int32_t low = 0, high = 4;
};

#endif
