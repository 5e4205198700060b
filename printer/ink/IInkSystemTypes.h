// Enumerations of the ink system: the kind of supply a slot takes, the ink
// agent of a slot or group, and the user-reported states of a supply and of
// a supply group, with their texts.
#ifndef ZVTL_PRINTER_IINKSYSTEMTYPES_H
#define ZVTL_PRINTER_IINKSYSTEMTYPES_H

#include <cstdint>
#include <string>

#include "printer/core/OptionalEnum.h"

namespace Tolvane {

struct IInkSystemTypes {
    enum SupplyType : int32_t {
        SupplyTypeUnknownByTLH = 0,
        SupplyTypeSupply = 1,
        SupplyTypeReservoir = 2,
    };
};

// "Unknown By TLH", "Supply", "Reservoir".
std::string toString(IInkSystemTypes::SupplyType value, const std::string& prefix);

}  // namespace Tolvane

enum InkAgentType : int32_t {
    InkAgentUnknownByTLH = -2,
    InkAgentUndefined = -1,
    InkAgentMarking = 0,
    InkAgentFixing = 1,
    InkAgentGlossing = 2,
    InkAgentFusing = 3,
    InkAgentDetailing = 4,
    InkAgentPrimer = 5,
    InkAgentScratch = 6,
};

// The user-reported status of one ink supply.
enum InkCartridgeUserReportedStatus : int32_t {
    InkCartridgeUnknownByTLH = 0,
    InkCartridgeReplacementInserted = 1,
    InkCartridgeReplacementChecking = 2,
    InkCartridgeMissing = 3,
    InkCartridgeReseat = 4,
    InkCartridgeIncorrect = 5,
    InkCartridgeIncompatible = 6,
    InkCartridgeReplaceAction = 7,
    InkCartridgeSafeStopCiss = 8,
    InkCartridgeOutOfAgent = 9,
    InkCartridgeExpired = 10,
    InkCartridgeVeryLowLevel = 11,
    InkCartridgeLowLevel = 12,
    InkCartridgeAltered = 13,
    InkCartridgeNonZv = 14,
    InkCartridgeBlocked = 15,
    InkCartridgeReady = 16,
    InkCartridgeReplacementMissing = 17,
    InkCartridgeRecirculationIncomplete = 18,
    InkCartridgeEndOfLife = 19,
    InkCartridgeAlmostEndOfLife = 20,
};

// The user-reported status of a supply group as a whole.
enum InkGroupUserReportedStatus : int32_t {
    InkGroupUnknownByTLH = 0,
    InkGroupReseat = 1,
    InkGroupReplaceAction = 2,
    InkGroupSafeStopCiss = 3,
    InkGroupOutOfAgent = 4,
    InkGroupExpired = 5,
    InkGroupVeryLow = 6,
    InkGroupLow = 7,
    InkGroupWarning = 8,
    InkGroupNonZv = 9,
    InkGroupAltered = 10,
    InkGroupReady = 11,
    InkGroupMissing = 12,
    InkGroupRecirculationIncomplete = 13,
};

std::string toString(InkAgentType value, const std::string& prefix);
std::string toString(InkCartridgeUserReportedStatus value, const std::string& prefix);
std::string toString(InkGroupUserReportedStatus value, const std::string& prefix);

template <>
struct OptionalEnumRange<Tolvane::IInkSystemTypes::SupplyType> {
    static constexpr int32_t low = Tolvane::IInkSystemTypes::SupplyTypeUnknownByTLH;
    static constexpr int32_t high = Tolvane::IInkSystemTypes::SupplyTypeReservoir;
};

template <>
struct OptionalEnumRange<InkAgentType> {
    static constexpr int32_t low = InkAgentUnknownByTLH;
    static constexpr int32_t high = InkAgentScratch;
};

template <>
struct OptionalEnumRange<InkCartridgeUserReportedStatus> {
    static constexpr int32_t low = InkCartridgeUnknownByTLH;
    static constexpr int32_t high = InkCartridgeAlmostEndOfLife;
};

template <>
struct OptionalEnumRange<InkGroupUserReportedStatus> {
    static constexpr int32_t low = InkGroupUnknownByTLH;
    static constexpr int32_t high = InkGroupRecirculationIncomplete;
};

#endif
