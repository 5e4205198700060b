// The schema converter's printer maintenance conversions.
#include "WS/schema/WSSchemaConverter.h"

#include <cstdint>

#include "WS/schema/SchemaConversionSupport.h"
#include "WS/schema/SchemaTextLookUp.h"
#include "printer/core/CoreLog.h"

using schemaconversion::bitAfter;
using schemaconversion::unlisted;
using schemaconversion::valid;

// ---- printer maintenance ----

namespace {

// Code n of 0..last gives n + 1; other codes report and give 0.
template <class E>
OptionalEnum<E> positionPlusOne(int code, int last, const char* message, const std::string& printer,
                                bool asAssertion = true) {
    // The limit last is included. With last = 2 the codes 0, 1 and 2 give 1, 2 and 3, while -1 and
    // 3 give 0. As listed codes start at 1, a result of 0 stands only for a code that was not
    // listed.
    if (code < 0 || code > last) {
        if (asAssertion) {
            // Every conversion that uses this template reports from this same line, so only the
            // message tells which enumeration was concerned. Each caller must pass a text of its
            // own.
            unlisted(__LINE__, message, printer);
        } else {
            // Callers that pass asAssertion as false get a plain error entry in the log instead;
            // the returned value is the same.
            logCore(message, printer, kLogError);
        }
        return valid<E>(0);
    }
    return valid<E>(code + 1);
}

}  // namespace

// The last enumerator of the schema type serves as the upper limit. If the schema gains a value
// behind it, the limit must be moved, or the new code is reported and returned as 0.
OptionalEnum<Tolvane::IPrinterMaintenanceTypes::LiquidType> qmowsConverter::fromSchemaToTL(
    soap20::qmows2ns__LiquidTypeValues code, const std::string& printer) {
    return positionPlusOne<Tolvane::IPrinterMaintenanceTypes::LiquidType>(
        static_cast<int>(code), soap20::qmows2ns__LiquidTypeValues__DistilledWater,
        "Error: fromSchemaToTL in the Web Service system, not valid liquid type", printer);
}

OptionalEnum<ILiquidTank::LiquidTankState> qmowsConverter::fromSchemaToTL(
    soap20::qmows2ns__LiquidTankStateValues code, const std::string& printer) {
    return positionPlusOne<ILiquidTank::LiquidTankState>(
        static_cast<int>(code), soap20::qmows2ns__LiquidTankStateValues__NotPresent,
        "Error: fromSchemaToTL in the Web Service system, not valid liquid tank state", printer);
}

// The result is a mask and not a single value, because a tank can show several flags at once. This
// overload converts one flag; getLiquidTankStatus joins them.
Tolvane::IPrinterMaintenanceTypes::LiquidTankStatus qmowsConverter::fromSchemaToTL(
    soap20::qmows2ns__LiquidTankStatusFlagValues code, const std::string& printer) {
    return bitAfter<Tolvane::IPrinterMaintenanceTypes::LiquidTankStatus>(
        static_cast<int>(code), soap20::qmows2ns__LiquidTankStatusFlagValues__HwError,
        "Error: fromSchemaToTL in the Web Service system, not valid liquid tank status", printer);
}

// The final false selects the plain log entry over the report through unlisted. The waste
// collector identifier below does the same, unlike the other enumerations in this file.
OptionalEnum<Tolvane::IPrinterMaintenanceTypes::WasteCollectorState> qmowsConverter::fromSchemaToTL(
    soap20::qmows2ns__WasteCollectorStateValues code, const std::string& printer) {
    return positionPlusOne<Tolvane::IPrinterMaintenanceTypes::WasteCollectorState>(
        static_cast<int>(code), soap20::qmows2ns__WasteCollectorStateValues__Unchecked,
        "Error: fromSchemaToTL in the Web Service system, not valid status for waste collector", printer,
        false);
}

OptionalEnum<Tolvane::IPrinterMaintenanceTypes::WasteCollectorIdentifier> qmowsConverter::fromSchemaToTL(
    soap20::qmows2ns__WasteCollectorIdentifierValues code, const std::string& printer) {
    return positionPlusOne<Tolvane::IPrinterMaintenanceTypes::WasteCollectorIdentifier>(
        static_cast<int>(code), soap20::qmows2ns__WasteCollectorIdentifierValues__WasteCollector3,
        "Error: fromSchemaToTL in the Web Service system, not valid status for waste identifier", printer,
        false);
}

// Goes from text to model value in two steps: lookUpSchemaCode turns the text into a schema code,
// then the overload for that code type maps it. A failed lookup gives 0, the same value as an
// unlisted code. The other getters that take a soap context are built the same way.
OptionalEnum<Tolvane::IPrinterMaintenanceTypes::LiquidType> qmowsConverter::getLiquidType(
    struct soap* soap, const std::string* text, const std::string& printer) {
    // Left without a value on purpose of the lookup, which fills it; it may be read only after
    // lookUpSchemaCode has returned true.
    soap20::qmows2ns__LiquidTypeValues code;
    if (!WebServiceHost::lookUpSchemaCode(soap, text, soap20::soap_s2qmows2ns__LiquidTypeValues, code)) {
        return valid<Tolvane::IPrinterMaintenanceTypes::LiquidType>(0);
    }
    return fromSchemaToTL(code, printer);
}

OptionalEnum<ILiquidTank::LiquidTankState> qmowsConverter::getLiquidTankState(struct soap* soap,
                                                                              const std::string* text,
                                                                              const std::string& printer) {
    soap20::qmows2ns__LiquidTankStateValues code;
    if (!WebServiceHost::lookUpSchemaCode(soap, text, soap20::soap_s2qmows2ns__LiquidTankStateValues, code)) {
        return valid<ILiquidTank::LiquidTankState>(0);
    }
    return fromSchemaToTL(code, printer);
}

OptionalEnum<Tolvane::IPrinterMaintenanceTypes::WasteCollectorState> qmowsConverter::getWasteCollectorStatus(
    struct soap* soap, const std::string* text, const std::string& printer) {
    // The missing text is caught before the lookup so that it gets its own message. A missing
    // text, a text that can't be read and a code out of range leave three different log entries
    // but all return 0.
    if (text == nullptr) {
        logCore("Error: getWasteCollectorStatus not valid value for a waste collector status", printer,
                kLogError);
        return valid<Tolvane::IPrinterMaintenanceTypes::WasteCollectorState>(0);
    }
    soap20::qmows2ns__WasteCollectorStateValues code;
    if (!WebServiceHost::lookUpSchemaCode(soap, text, soap20::soap_s2qmows2ns__WasteCollectorStateValues,
                                          code)) {
        logCore("Error: getWasteCollectorStatus: gSoap was unable to get the enumerated from value.", printer,
                kLogError);
        return valid<Tolvane::IPrinterMaintenanceTypes::WasteCollectorState>(0);
    }
    return fromSchemaToTL(code, printer);
}

OptionalEnum<Tolvane::IPrinterMaintenanceTypes::WasteCollectorIdentifier>
qmowsConverter::getWasteCollectorIdentifier(struct soap* soap, const std::string* text,
                                            const std::string& printer) {
    // Nothing is logged here when the lookup fails, in contrast to getWasteCollectorStatus; the
    // caller just gets 0.
    soap20::qmows2ns__WasteCollectorIdentifierValues code;
    if (!WebServiceHost::lookUpSchemaCode(soap, text, soap20::soap_s2qmows2ns__WasteCollectorIdentifierValues,
                                          code)) {
        return valid<Tolvane::IPrinterMaintenanceTypes::WasteCollectorIdentifier>(0);
    }
    return fromSchemaToTL(code, printer);
}

// Collects the flags of a list of texts into one mask. A null list and an empty list both give 0,
// meaning no flag at all, which differs from the mask 1 that a single unreadable text gives.
Tolvane::IPrinterMaintenanceTypes::LiquidTankStatus qmowsConverter::getLiquidTankStatus(
    struct soap* soap, const std::vector<std::string>* texts, const std::string& printer) {
    uint64_t bits = 0;
    if (texts != nullptr) {
        for (const std::string& text : *texts) {
            soap20::qmows2ns__LiquidTankStatusFlagValues code;
            // The bits are joined with OR, so order and repeats don't matter. A text that can't be
            // read sets bit 0 and the loop goes on, so the readable flags next to it are kept.
            bits |= WebServiceHost::lookUpSchemaCode(
                        soap, &text, soap20::soap_s2qmows2ns__LiquidTankStatusFlagValues, code)
                        ? fromSchemaToTL(code, printer).bits
                        : uint64_t{1};
        }
    }
    return Tolvane::IPrinterMaintenanceTypes::LiquidTankStatus(bits);
}

namespace {

// The position of text in names, or -1.
template <size_t N>
int indexOf(const char* const (&names)[N], const std::string& text) {
    // The comparison is exact, including case and spaces, and the first match wins. N is taken
    // from the array itself, so a table can grow without a separate count to keep in step.
    for (size_t i = 0; i < N; ++i) {
        if (text == names[i]) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// The position decides the bit in getCartridgeStatus, so new texts belong at the end. "Bad
// Inserted" has a space here, while the wiper table spells it without one; the texts must stay as
// they are to match.
const char* const kCartridgeStatusTexts[] = {"Ready", "AlmostFull", "Full", "Bad Inserted", "Unchecked"};
// "Unknown" is a listed text with its own bit, 8. It is not the same as a text missing from the
// table, which sets bit 0.
const char* const kWiperStatusTexts[] = {"Working",     "Unchecked", "New",     "BadInserted", "NotInstalled",
                                         "AlmostEmpty", "Empty",     "Unknown", "BadStatus"};
// The state is a single value, position plus one, while the status above is a mask. Texts such as
// "Empty" appear in both tables at different positions, so an index from one means nothing in the
// other.
const char* const kWiperStateTexts[] = {"Ready", "AlmostEmpty", "Empty", "NotInstalled", "BadStatus"};
const char* const kAirflowsKitStateTexts[] = {"Ready", "AlmostEndOfLife", "EndOfLife", "NotInstalled",
                                              "BadStatus"};

}  // namespace

OptionalEnum<MaintenanceCartridgeState> qmowsConverter::fromSchemaToTL(
    soap20::qmows2ns__MaintenanceCartridgeStateValues code, const std::string& printer) {
    return positionPlusOne<MaintenanceCartridgeState>(
        static_cast<int>(code), soap20::qmows2ns__MaintenanceCartridgeStateValues__Error,
        "Error: fromSchemaToTL in the Web Service system, not valid cartridge state", printer);
}

// The state comes through the schema lookup, but the status in the next method is matched against
// a table of texts in this file and needs no soap context.
OptionalEnum<MaintenanceCartridgeState> qmowsConverter::getCartridgeState(struct soap* soap,
                                                                          const std::string* text,
                                                                          const std::string& printer) {
    soap20::qmows2ns__MaintenanceCartridgeStateValues code;
    if (!WebServiceHost::lookUpSchemaCode(soap, text,
                                          soap20::soap_s2qmows2ns__MaintenanceCartridgeStateValues, code)) {
        return valid<MaintenanceCartridgeState>(0);
    }
    return fromSchemaToTL(code, printer);
}

// The printer name is left unnamed because nothing is reported here: an unmatched text only shows
// up as bit 0 in the mask.
MaintenanceCartridgeStatus qmowsConverter::getCartridgeStatus(const std::vector<std::string>* texts,
                                                              const std::string&) {
    uint64_t bits = 0;
    if (texts != nullptr) {
        for (const std::string& text : *texts) {
            const int index = indexOf(kCartridgeStatusTexts, text);
            // Listed texts start at bit 1. "AlmostFull" at position 1 gives 4 and "Unchecked" at
            // position 4 gives 32, so both together give 36. The 64-bit operand comes first so
            // that the shift is done in the width of the mask.
            bits |= index < 0 ? uint64_t{1} : uint64_t{1} << (index + 1);
        }
    }
    return MaintenanceCartridgeStatus(bits);
}

// Works like getCartridgeStatus, but an unmatched text is also reported, with the text itself in
// the message. "Working" and "Empty" give 2 + 128 = 130.
Tolvane::IPrinterMaintenanceTypes::WiperStatus qmowsConverter::getWiperStatus(
    const std::vector<std::string>* texts, const std::string& printer) {
    uint64_t bits = 0;
    if (texts != nullptr) {
        for (const std::string& text : *texts) {
            const int index = indexOf(kWiperStatusTexts, text);
            if (index < 0) {
                unlisted(__LINE__, "Error: Not valid wiper status: " + text, printer);
                bits |= 1;
            } else {
                bits |= uint64_t{1} << (index + 1);
            }
        }
    }
    return Tolvane::IPrinterMaintenanceTypes::WiperStatus(bits);
}

OptionalEnum<Tolvane::IPrinterMaintenanceTypes::WiperState> qmowsConverter::getWiperState(
    const std::string* text, const std::string& printer) {
    // The null test has to come before the text is read. A missing state is reported here, while
    // getAirflowsKitState accepts it without a word.
    if (text == nullptr) {
        unlisted(__LINE__, "Error: Not valid wiper state.", printer);
        return valid<Tolvane::IPrinterMaintenanceTypes::WiperState>(0);
    }
    const int index = indexOf(kWiperStateTexts, *text);
    if (index < 0) {
        unlisted(__LINE__, "Error: Not valid wiper state: " + *text, printer);
        return valid<Tolvane::IPrinterMaintenanceTypes::WiperState>(0);
    }
    // Position plus one keeps 0 free for missing or unmatched texts: "Ready" gives 1 and
    // "BadStatus" gives 5.
    return valid<Tolvane::IPrinterMaintenanceTypes::WiperState>(index + 1);
}

OptionalEnum<AirflowsKitState> qmowsConverter::getAirflowsKitState(const std::string* text,
                                                                   const std::string& printer) {
    // No text means no state, which is 0 without a report. Only a text that is present but not in
    // the table is reported, and it gives 0 as well.
    if (text == nullptr) {
        return valid<AirflowsKitState>(0);
    }
    const int index = indexOf(kAirflowsKitStateTexts, *text);
    if (index < 0) {
        unlisted(__LINE__,
                 "Error: fromSchemaToTL in the Web Service system, not valid state for airflows kit",
                 printer);
        return valid<AirflowsKitState>(0);
    }
    return valid<AirflowsKitState>(index + 1);
}

// Gives the mask for one flag of the preventive kit; getPreventiveKitStatus calls it for each text
// it can read.
PMK_Status qmowsConverter::fromSchemaToTL(soap20::qmows2ns__PMKStatusFlagValues code,
                                          const std::string& printer) {
    return bitAfter<PMK_Status>(
        static_cast<int>(code), soap20::qmows2ns__PMKStatusFlagValues__Exhausted,
        "Error: fromSchemaToTL in the Web Service system, not valid preventive kit pmk status", printer);
}

OptionalEnum<FilterState> qmowsConverter::fromSchemaToTL(soap20::qmows2ns__FilterStateValues code,
                                                         const std::string& printer) {
    return positionPlusOne<FilterState>(
        static_cast<int>(code), soap20::qmows2ns__FilterStateValues__Error,
        "Error: fromSchemaToTL in the Web Service system, not valid filter state", printer);
}

OptionalEnum<CondensateCollectorState> qmowsConverter::fromSchemaToTL(
    soap20::qmows2ns__CondensateCollectorStateValues code, const std::string& printer) {
    return positionPlusOne<CondensateCollectorState>(
        static_cast<int>(code), soap20::qmows2ns__CondensateCollectorStateValues__Error,
        "Error: fromSchemaToTL in the Web Service system, not valid status for condensate collector",
        printer);
}

// Follows getLiquidTankStatus: no list or an empty one gives 0, a text that can't be read sets bit
// 0, and the others add the bits of their code.
PMK_Status qmowsConverter::getPreventiveKitStatus(struct soap* soap, const std::vector<std::string>* texts,
                                                  const std::string& printer) {
    uint64_t bits = 0;
    if (texts != nullptr) {
        for (const std::string& text : *texts) {
            soap20::qmows2ns__PMKStatusFlagValues code;
            bits |= WebServiceHost::lookUpSchemaCode(soap, &text,
                                                     soap20::soap_s2qmows2ns__PMKStatusFlagValues, code)
                        ? fromSchemaToTL(code, printer).bits
                        : uint64_t{1};
        }
    }
    return PMK_Status(bits);
}

FilterStatusSet qmowsConverter::getFilterStatus(const std::vector<std::string>* texts, const std::string&) {
    // Only these two texts have a bit: "Bad Inserted" gives 2, "AlmostFull" gives 4, and both give
    // 6. Other texts set bit 0 and, as with the cartridge, are not reported.
    static const char* const kTexts[] = {"Bad Inserted", "AlmostFull"};
    uint64_t bits = 0;
    if (texts != nullptr) {
        for (const std::string& text : *texts) {
            const int index = indexOf(kTexts, text);
            bits |= index < 0 ? uint64_t{1} : uint64_t{1} << (index + 1);
        }
    }
    return FilterStatusSet(bits);
}

// A failed lookup gives 0 without a log entry from this method; a code that is read but out of
// range is reported by the overload it calls.
OptionalEnum<FilterState> qmowsConverter::getFilterState(struct soap* soap, const std::string* text,
                                                         const std::string& printer) {
    soap20::qmows2ns__FilterStateValues code;
    if (!WebServiceHost::lookUpSchemaCode(soap, text, soap20::soap_s2qmows2ns__FilterStateValues, code)) {
        return valid<FilterState>(0);
    }
    return fromSchemaToTL(code, printer);
}

// The result is 0 both for a failed lookup and for an unlisted code, so a caller can't tell them
// apart; listed states start at 1.
OptionalEnum<CondensateCollectorState> qmowsConverter::getCondensateCollectorState(
    struct soap* soap, const std::string* text, const std::string& printer) {
    soap20::qmows2ns__CondensateCollectorStateValues code;
    if (!WebServiceHost::lookUpSchemaCode(soap, text, soap20::soap_s2qmows2ns__CondensateCollectorStateValues,
                                          code)) {
        return valid<CondensateCollectorState>(0);
    }
    return fromSchemaToTL(code, printer);
}
