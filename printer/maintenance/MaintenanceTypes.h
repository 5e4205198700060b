// States and status sets of maintenance cartridges, condensate collectors,
// airflows kits, filters, liquid tanks and preventive maintenance kits, with
// their texts. Value 0 of a state and flag 0x1 of a set mean unknown.
#ifndef ZVTL_PRINTER_MAINTENANCETYPES_H
#define ZVTL_PRINTER_MAINTENANCETYPES_H

#include <cstdint>
#include <string>
#include <vector>

#include "printer/core/OptionalBitset.h"
#include "printer/core/OptionalEnum.h"

enum MaintenanceCartridgeState : int32_t {
    MaintenanceCartridgeStateUnknownByTLH = 0,
    MaintenanceCartridgeStateReady = 1,
    MaintenanceCartridgeStateAlmostFull = 2,
    MaintenanceCartridgeStateFull = 3,
    MaintenanceCartridgeStateError = 4,
};

// The same values, and texts, as MaintenanceCartridgeState.
enum CondensateCollectorState : int32_t {
    CondensateCollectorStateUnknownByTLH = 0,
    CondensateCollectorStateReady = 1,
    CondensateCollectorStateAlmostFull = 2,
    CondensateCollectorStateFull = 3,
    CondensateCollectorStateError = 4,
};

enum AirflowsKitState : int32_t {
    AirflowsKitStateUnknownByTLH = 0,
    AirflowsKitStateReady = 1,
    AirflowsKitStateAlmostEndOfLife = 2,
    AirflowsKitStateEndOfLife = 3,
    AirflowsKitStateNotInstalled = 4,
    AirflowsKitStateBadStatus = 5,
};

enum FilterState : int32_t {
    FilterStateUnknownByTLH = 0,
    FilterStateOk = 1,
    FilterStateFull = 2,
    FilterStateError = 3,
};

struct ILiquidTank {
    enum LiquidTankState : int32_t {
        LiquidTankStateUnknownByTLH = 0,
        LiquidTankStateOk = 1,
        LiquidTankStateVeryLow = 2,
        LiquidTankStateEmpty = 3,
        LiquidTankStateError = 4,
        LiquidTankStateNotPresent = 5,
    };
};

// 0x1 undetermined, 0x2 ready, 0x4 almost full, 0x8 full, 0x10 bad
// inserted, 0x20 not checked.
struct MaintenanceCartridgeStatus : OptionalBitset<6> {
    using OptionalBitset<6>::OptionalBitset;
};

// 0x1 undetermined, 0x2 bad inserted, 0x4 almost full.
struct FilterStatusSet : OptionalBitset<3> {
    using OptionalBitset<3>::OptionalBitset;
};

// 0x1 unknown, 0x2 ok, 0x4 almost exhausted, 0x8 exhausted.
struct PMK_Status : OptionalBitset<4> {
    using OptionalBitset<4>::OptionalBitset;
};

std::string toString(MaintenanceCartridgeState value, const std::string& prefix);
std::string toString(CondensateCollectorState value, const std::string& prefix);
std::string toString(AirflowsKitState value, const std::string& prefix);
std::string toString(FilterState value, const std::string& prefix);
std::string toString(ILiquidTank::LiquidTankState value, const std::string& prefix);

std::vector<std::string> toStringList(const MaintenanceCartridgeStatus& status, const std::string& prefix);
std::string toString(const FilterStatusSet& status, const std::string& prefix);
std::vector<std::string> toStringList(const PMK_Status& status, const std::string& prefix);
std::string toString(const PMK_Status& status, const std::string& prefix);

template <>
struct OptionalEnumRange<MaintenanceCartridgeState> {
    static constexpr int32_t low = 0, high = 4;
};
template <>
struct OptionalEnumRange<CondensateCollectorState> {
    static constexpr int32_t low = 0, high = 4;
};
template <>
struct OptionalEnumRange<AirflowsKitState> {
    static constexpr int32_t low = 0, high = 5;
};
template <>
struct OptionalEnumRange<FilterState> {
    static constexpr int32_t low = 0, high = 3;
};
template <>
struct OptionalEnumRange<ILiquidTank::LiquidTankState> {
    static constexpr int32_t low = 0, high = 5;
};

#endif
