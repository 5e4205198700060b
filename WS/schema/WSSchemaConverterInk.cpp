// The schema converter's ink system and printhead conversions.
#include "WS/schema/WSSchemaConverter.h"

#include <cstdint>

#include "WS/schema/SchemaConversionSupport.h"
#include "printer/core/ColorText.h"

using schemaconversion::bitAfter;
using schemaconversion::fromTable;
using schemaconversion::notValid;
using schemaconversion::unlisted;
using schemaconversion::valid;

// ---- ink system ----

namespace {

// Codes 0..last of a schema list counted from one below zero; others assert.
template <class E>
OptionalEnum<E> shiftedByOne(int code, int last, const char* message, const std::string& printer) {
    // Both ends are checked before the shift, since the code arrives as a plain int cast from a
    // schema enum and may hold a number outside the list. The upper limit is inclusive: last is
    // the final listed code itself, not a count.
    if (code < 0 || code > last) {
        // __LINE__ expands here, inside the shared helper, so the ink agent and colour conversions
        // both report the same line. Only the message tells them apart.
        unlisted(__LINE__, message, printer);
        // Successful conversions give -1 to last - 1, so -2 lies just below that range and cannot
        // be confused with the result for any listed code.
        return OptionalEnum<E>(-2);
    }
    // Code 0 becomes -1, code 1 becomes 0 and last becomes last - 1. This holds only while the
    // model's enum keeps the schema's order without gaps.
    return OptionalEnum<E>(code - 1);
}

// Indexed by schema code: 0 gives InkGroupMissing and 12 gives InkGroupReady. Position is the only
// link to the schema, so inserting or reordering an entry silently changes the meaning of every
// code after it.
const int32_t kGroupUserStatus[] = {InkGroupMissing,      InkGroupReseat,     InkGroupReplaceAction,
                                    InkGroupSafeStopCiss, InkGroupOutOfAgent, InkGroupExpired,
                                    InkGroupVeryLow,      InkGroupLow,        InkGroupWarning,
                                    InkGroupNonZv,        InkGroupAltered,    InkGroupRecirculationIncomplete,
                                    InkGroupReady};

// Positional like the group table, but with its own order: here InkCartridgeAltered (13) comes
// before InkCartridgeNonZv (14), while the group table has NonZv at 9 and Altered at 10. Neither
// list can be derived from the other.
const int32_t kSupplyUserStatus[] = {InkCartridgeReplacementInserted,
                                     InkCartridgeReplacementChecking,
                                     InkCartridgeReplacementMissing,
                                     InkCartridgeMissing,
                                     InkCartridgeReseat,
                                     InkCartridgeIncorrect,
                                     InkCartridgeIncompatible,
                                     InkCartridgeReplaceAction,
                                     InkCartridgeSafeStopCiss,
                                     InkCartridgeOutOfAgent,
                                     InkCartridgeExpired,
                                     InkCartridgeVeryLowLevel,
                                     InkCartridgeLowLevel,
                                     InkCartridgeAltered,
                                     InkCartridgeNonZv,
                                     InkCartridgeBlocked,
                                     InkCartridgeRecirculationIncomplete,
                                     InkCartridgeEndOfLife,
                                     InkCartridgeAlmostEndOfLife,
                                     InkCartridgeReady};

// Code 0 selects the supply and code 1 the reservoir.
const int32_t kSupplyType[] = {Tolvane::IInkSystemTypes::SupplyTypeSupply,
                               Tolvane::IInkSystemTypes::SupplyTypeReservoir};

// Shared by the group and the cartridge status conversions, so the text alone does not show which
// of the two met the unlisted code.
const char kInkUserStatusMessage[] =
    "Error: fromSchemaToTL in the Web Service system, not valid user reported "
    "status for inks";

}  // namespace

// The ink agent list runs in the same order as the model's, offset by one, so arithmetic replaces
// a table. An agent added to the schema after the current last one needs the limit below moved,
// and a matching model value one lower.
OptionalEnum<InkAgentType> qmowsConverter::fromSchemaToTL(soap20::qmows2ns__InkAgentTypeValues code,
                                                          const std::string& printer) {
    return shiftedByOne<InkAgentType>(
        static_cast<int>(code), soap20::qmows2ns__InkAgentTypeValues__scratch,
        "Error: fromSchemaToTL in the Web Service system "
        "(qmows2ns__InkAgentTypeValues type), not valid inkAgentType for ink system",
        printer);
}

// Same offset rule as the ink agents, with chromatic_green as the highest accepted colour. A code
// beyond it yields -2 rather than a neighbouring colour.
OptionalEnum<ITolvane::Color> qmowsConverter::fromSchemaToTL(soap20::qmows2ns__ColorValues code,
                                                             const std::string& printer) {
    return shiftedByOne<ITolvane::Color>(static_cast<int>(code),
                                         soap20::qmows2ns__ColorValues__chromatic_green,
                                         "Error: fromSchemaToTL in the Web Service system "
                                         "(qmows2ns__ColorValues type), not valid type for color",
                                         printer);
}

// Goes through a table because the group status codes are matched to model values one by one, not
// by a fixed offset.
OptionalEnum<InkGroupUserReportedStatus> qmowsConverter::fromSchemaToTL(
    soap20::qmows2ns__InkSupplyGroupUserReportedStatusValues code, const std::string& printer) {
    return fromTable<InkGroupUserReportedStatus>(static_cast<int>(code), kGroupUserStatus,
                                                 kInkUserStatusMessage, printer);
}

OptionalEnum<InkCartridgeUserReportedStatus> qmowsConverter::fromSchemaToTL(
    soap20::qmows2ns__InkSupplyUserReportedStatusValues code, const std::string& printer) {
    return fromTable<InkCartridgeUserReportedStatus>(static_cast<int>(code), kSupplyUserStatus,
                                                     kInkUserStatusMessage, printer);
}

// The severity mapping is kept in WebServiceHost and only forwarded here, so a change to it
// belongs there and reaches this converter as well.
OptionalEnum<ISeverityUserReportedStatus::SeverityUserReportedStatus> qmowsConverter::fromSchemaToTL(
    soap20::qmows2ns__SeverityUserReportedStatusValues code, const std::string& printer) {
    return WebServiceHost::fromSchemaToTL(code, printer);
}

OptionalEnum<Tolvane::IInkSystemTypes::SupplyType> qmowsConverter::fromSchemaToTL(
    soap20::qmows2ns__InkSupplyTypeValues code, const std::string& printer) {
    return fromTable<Tolvane::IInkSystemTypes::SupplyType>(
        static_cast<int>(code), kSupplyType,
        "Error: fromSchemaToTL not valid qmows2ns__InkSupplyTypeValues value.", printer);
}

// Text form of the severity conversion. The soap context and the text pointer are passed on
// unexamined, so the handling of a null or unknown text is decided by WebServiceHost.
OptionalEnum<ISeverityUserReportedStatus::SeverityUserReportedStatus>
qmowsConverter::getSeverityUserReportedStatus(struct soap* soap, const std::string* text,
                                              const std::string& printer) {
    return WebServiceHost::getSeverityUserReportedStatus(soap, text, printer);
}

// ---- printheads ----

namespace {

// The model's bit of each user-status code, in the schema's order.
const int kPrintheadUserStatusBit[] = {11, 1, 2, 12, 3, 4, 5, 6, 7, 8, 13, 9, 10};

}  // namespace

// The result is a status set rather than a single enum value, and one call converts one flag.
// ServicingRequired is handed over as the last listed code, so it has to follow the schema if
// flags are appended.
PrintheadStatusSet qmowsConverter::fromSchemaToTL(soap20::qmows2ns__PrintheadStatusFlagValues code,
                                                  const std::string& printer) {
    return bitAfter<PrintheadStatusSet>(
        static_cast<int>(code), soap20::qmows2ns__PrintheadStatusFlagValues__ServicingRequired,
        "Error: fromSchemaToTL in the Web Service system, not valid status for print heads status system",
        printer);
}

PrintheadDetailedStatusSet qmowsConverter::fromSchemaToTL(
    soap20::qmows2ns__PrintheadDetailedStatusFlagValues code, const std::string& printer) {
    return bitAfter<PrintheadDetailedStatusSet>(
        static_cast<int>(code), soap20::qmows2ns__PrintheadDetailedStatusFlagValues__WrongSlot,
        "Error: fromSchemaToTL in the Web Service system, not valid detailed status for print heads status "
        "system",
        printer);
}

// Unlike the other printhead flags, these codes do not follow the model's bit order, so each bit
// is looked up in kPrintheadUserStatusBit.
PrintheadUserReportedStatusSet qmowsConverter::fromSchemaToTL(
    soap20::qmows2ns__PrintheadUserReportedStatusValues code, const std::string& printer) {
    const int index = static_cast<int>(code);
    // The limit comes from the table's size, so the lookup stays in bounds if entries are added or
    // removed. With 13 entries, codes 0 to 12 pass.
    if (index < 0 ||
        index >= static_cast<int>(sizeof kPrintheadUserStatusBit / sizeof kPrintheadUserStatusBit[0])) {
        unlisted(__LINE__,
                 "Error: fromSchemaToTL in the Web Service system, not valid user status for print heads",
                 printer);
        // Bit 0 appears nowhere in the table, so this set stays distinct from the result of every
        // listed code.
        return PrintheadUserReportedStatusSet(uint64_t{1});
    }
    // Code 0 maps to bit 11, giving 2048, and code 1 to bit 1, giving 2. The 64-bit one keeps the
    // shift in the set's full width instead of int.
    return PrintheadUserReportedStatusSet(uint64_t{1} << kPrintheadUserStatusBit[index]);
}

PrintheadSlotStatusSet qmowsConverter::fromSchemaToTL(soap20::qmows2ns__PrintheadSlotStatusFlagValues code,
                                                      const std::string& printer) {
    return bitAfter<PrintheadSlotStatusSet>(
        static_cast<int>(code), soap20::qmows2ns__PrintheadSlotStatusFlagValues__InReplacement,
        "Error: fromSchemaToTL in the Web Service system, not valid slot status for print heads", printer);
}

// Shifts upward, the opposite direction to the ink agent and colour codes: schema code 0 becomes
// model value 1.
OptionalEnum<PrintheadHealthStatus> qmowsConverter::fromSchemaToTL(
    soap20::qmows2ns__PrintheadHealthStatusValues code, const std::string& printer) {
    const int index = static_cast<int>(code);
    if (index < 0 || index > soap20::qmows2ns__PrintheadHealthStatusValues__Altered) {
        unlisted(__LINE__,
                 "Error: fromSchemaToTL in the Web Service system, not valid print head status health",
                 printer);
        // An unlisted code is returned through valid just like a listed one, so callers recognise
        // it by the PrintheadHealthUnknownByTLH value, not by a special number such as the -2 used
        // for inks.
        return valid<PrintheadHealthStatus>(PrintheadHealthUnknownByTLH);
    }
    return valid<PrintheadHealthStatus>(index + 1);
}

// ---- ink system, first generation ----

namespace {

// Several codes share one result: 3, 4, 5 and 6 all become InkGroupWarning. The mapping therefore
// cannot be reversed, and the repeated entries must stay to keep later codes in position, such as
// 9 for InkGroupSafeStopCiss.
const int32_t kGroupFlagStatus[] = {InkGroupReady,   InkGroupLow,         InkGroupVeryLow, InkGroupWarning,
                                    InkGroupWarning, InkGroupWarning,     InkGroupWarning, InkGroupNonZv,
                                    InkGroupAltered, InkGroupSafeStopCiss};

// Also many to one: codes 0, 6 and 14 count as ready, and 2, 3, 9, 10 and 13 all as incorrect.
// Removing a duplicate would shift every code behind it.
const int32_t kSupplyFlagStatus[] = {
    InkCartridgeReady,       InkCartridgeMissing,   InkCartridgeIncorrect, InkCartridgeIncorrect,
    InkCartridgeLowLevel,    InkCartridgeReseat,    InkCartridgeReady,     InkCartridgeVeryLowLevel,
    InkCartridgeExpired,     InkCartridgeIncorrect, InkCartridgeIncorrect, InkCartridgeNonZv,
    InkCartridgeAltered,     InkCartridgeIncorrect, InkCartridgeReady,     InkCartridgeReplacementChecking,
    InkCartridgeSafeStopCiss};

}  // namespace

// Returns the model's text for the agent instead of an enum. The SchemaCode wrapper carries the
// schema type in its template argument, which selects this overload, while the number is read from
// its value member.
std::string qmowsConverter::fromSchemaToTL(SchemaCode<soap10::qmowsns20__InkAgentType> code,
                                           const std::string& printer) {
    if (code.value < 0 || code.value > soap10::qmowsns20__InkAgentType__Glossing) {
        unlisted(__LINE__, notValid("inkAgentType for ink system"), printer);
        return toString(InkAgentUndefined, "");
    }
    // The range check above must come first, because the cast itself checks nothing. Code 1
    // becomes agent 0, and code 0 becomes -1, which is passed to toString as it is.
    return toString(static_cast<InkAgentType>(code.value - 1), "");
}

// Follows the same steps as the agent text: check the range, subtract one, then name the result.
// Codes past DigitalBlue2 are reported and give the text of ColorUnknownByTLH.
std::string qmowsConverter::fromSchemaToTL(SchemaCode<soap10::qmowsns15__Color> code,
                                           const std::string& printer) {
    if (code.value < 0 || code.value > soap10::qmowsns15__Color__DigitalBlue2) {
        unlisted(__LINE__, notValid("type for color"), printer);
        return ITolvane::toString(ITolvane::ColorUnknownByTLH, "");
    }
    return ITolvane::toString(static_cast<ITolvane::Color>(code.value - 1), "");
}

// Produces the same model enum as the newer group status conversion but from a different code
// list, so it needs its own table: code 0 is ready here and missing there.
OptionalEnum<InkGroupUserReportedStatus> qmowsConverter::fromSchemaToTL(
    SchemaCode<soap10::qmowsns20__UserReportedSlotGroupStatusFlag> code, const std::string& printer) {
    return fromTable<InkGroupUserReportedStatus>(
        code.value, kGroupFlagStatus, notValid("group user reported status for ink groups"), printer);
}

// Gives the same enum as the newer cartridge conversion, though with fewer distinctions, since
// kSupplyFlagStatus folds several codes into one status.
OptionalEnum<InkCartridgeUserReportedStatus> qmowsConverter::fromSchemaToTL(
    SchemaCode<soap10::qmowsns20__UserReportedStatusFlag> code, const std::string& printer) {
    return fromTable<InkCartridgeUserReportedStatus>(code.value, kSupplyFlagStatus,
                                                     notValid("status for user"), printer);
}
