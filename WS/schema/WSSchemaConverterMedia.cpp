// The schema converter's media system and folder conversions.
#include "WS/schema/WSSchemaConverter.h"

#include <cstdint>

#include "WS/schema/SchemaConversionSupport.h"
#include "WS/schema/SchemaTextLookUp.h"
#include "printer/core/CoreLog.h"

using schemaconversion::fromTable;
using schemaconversion::notValid;
using schemaconversion::unlisted;
using schemaconversion::valid;

// ---- media system: drawers, input devices, overall state ----

namespace {

// Positions 1..last give their own bit, position 0 none; anything else
// asserts and gives bit 0.
template <size_t N>
OptionalBitset<N> flagBit(int code, int last, int line, const char* what, const std::string& printer) {
    // Position 0 has to be caught here: shifted like the others it would set bit 0, the mark for
    // an unlisted code, and "no status" could not be told from "unknown status".
    if (code == 0) {
        return OptionalBitset<N>(0);
    }
    // The bit number equals the position, so with last = 6 position 3 gives 8 and position 6 gives
    // 64. Callers must keep last below N, or the top bit falls outside the bitset. The one is
    // widened to 64 bits before the shift, so the shift does not depend on the width of int.
    if (code > 0 && code <= last) {
        return OptionalBitset<N>(uint64_t(1) << code);
    }
    // Codes below 0 or above last end here. The line comes from the caller's __LINE__, so the
    // report points to the conversion that failed and not to this shared helper.
    unlisted(line, notValid(what), printer);
    return OptionalBitset<N>(1);
}

// Positions 0..last give position + offset; anything else asserts and gives
// the fallback.
template <class E>
OptionalEnum<E> shifted(int code, int last, int offset, int32_t fallback, int line, const char* what,
                        const std::string& printer) {
    // The range is checked on the incoming position, before the offset is added. With last = 2 and
    // offset = 1, positions 0, 1 and 2 become 1, 2 and 3, while 3 is refused even though 3 is a
    // value the conversion can produce.
    if (code >= 0 && code <= last) {
        return valid<E>(code + offset);
    }
    unlisted(line, notValid(what), printer);
    // The fallback is already a model value, so the offset is not applied to it. The result is
    // built through valid just like a listed one, so callers recognise an unlisted code by the
    // fallback value itself.
    return valid<E>(fallback);
}

// The order of this list is data: getInputDeviceUserReportedStatus turns an entry's place, counted
// from 1, into the enum value, so "LeverLifted" is 1, "Ok" is 17 and "Unhooked" is 24. Inserting,
// removing or sorting entries would silently change the meaning of those after them.
const char* const kInputUserStatusTexts[] = {"LeverLifted",
                                             "Checking",
                                             "Initializing",
                                             "HardwareError",
                                             "BadMediaMovements",
                                             "ProduceBadLengthPlots",
                                             "InvalidLength",
                                             "IncorrectlyLoaded",
                                             "GenericError",
                                             "MediaLengthConsumed",
                                             "OutOfmedia",
                                             "NoMedia",
                                             "Uninstalled",
                                             "CalibrationPending",
                                             "AlmostOutOfMedia",
                                             "StandBy",
                                             "Ok",
                                             "Disabled",
                                             "NotInitialized",
                                             "EndOfRoll",
                                             "ComError",
                                             "Uncuttable",
                                             "Sensitive",
                                             "Unhooked"};

}  // namespace

// The enum converts to a plain int on the way into flagBit, so a value outside the named
// enumerators is still range checked. Positions 1 to 6 fill bits 1 to 6 of the seven, and bit 0 is
// left for unlisted codes.
OptionalBitset<7> qmowsConverter::fromSchemaToTL(soap20::qmows2ns__DrawerStatusFlagValues code,
                                                 const std::string& printer) {
    return flagBit<7>(code, 6, __LINE__, "status for drawer", printer);
}

// Here last is 27, so the positions use the full width of the 28 bits; the first generation's
// overload returns the same type but stops at position 15.
OptionalBitset<28> qmowsConverter::fromSchemaToTL(soap20::qmows2ns__InputDeviceStatusFlagValues code,
                                                  const std::string& printer) {
    return flagBit<28>(code, 27, __LINE__, "status for input device", printer);
}

// Positions 0 to 2 become model values 1 to 3. The first generation's overload uses the same
// limits and fallback, so both generations give equal results for equal positions.
OptionalEnum<IMediaSystemTypes::InstallationType> qmowsConverter::fromSchemaToTL(
    soap20::qmows2ns__MediaSystemInstallationTypeValues code, const std::string& printer) {
    return shifted<IMediaSystemTypes::InstallationType>(code, 2, 1,
                                                        IMediaSystemTypes::InstallationTypeUnknownByTLH,
                                                        __LINE__, "type for installation", printer);
}

OptionalEnum<IMediaSystemTypes::InputId> qmowsConverter::fromSchemaToTL(soap20::qmows2ns__InputIdValues code,
                                                                        const std::string& printer) {
    // The twelve positions 0 to 11 become ids 1 to 12, for example position 4 gives id 5.
    return shifted<IMediaSystemTypes::InputId>(code, 11, 1, IMediaSystemTypes::InputIdUnknownByTLH, __LINE__,
                                               "id for UI for input device", printer);
}

OptionalEnum<MediaSystemStatus> qmowsConverter::fromSchemaToTL(
    soap20::qmows2ns__MediaSystemStatusFlagValues code, const std::string& printer) {
    // Unlike the drawer and device statuses, this one yields a single enum value and not a bit,
    // although the schema type is named as flags: position 0 is a real status, model value 1, and
    // position 6 gives 7.
    return shifted<MediaSystemStatus>(code, 6, 1, MediaSystemStatusUnknownByTLH, __LINE__,
                                      "status for media system", printer);
}

OptionalEnum<IMediaSystemTypes::OutputDeviceType> qmowsConverter::fromSchemaToTL(
    soap20::qmows2ns__OutputDeviceTypeValues code, const std::string& printer) {
    // With offset 0 the schema position is the model value. Reordering either enum would therefore
    // change results without any error from the compiler.
    return shifted<IMediaSystemTypes::OutputDeviceType>(code, 4, 0,
                                                        IMediaSystemTypes::OutputDeviceTypeUnknownByTLH,
                                                        __LINE__, "type for output device", printer);
}

// Works on the raw text and needs no soap context, because it searches the local table and not the
// generated schema lookup.
OptionalEnum<InputDeviceUserReportedStatus> qmowsConverter::getInputDeviceUserReportedStatus(
    const std::string& text, const std::string& printer) {
    // Starts at 1 and rises in step with the loop, so a match at index i returns i + 1.
    int32_t value = 1;
    for (const char* known : kInputUserStatusTexts) {
        // The comparison is exact, case included, so a text that differs from its entry only in
        // case counts as unknown. An empty text matches no entry either.
        if (text == known) {
            return valid<InputDeviceUserReportedStatus>(value);
        }
        ++value;
    }
    // An unmatched text is written to the log and mapped to the unknown status, without going
    // through unlisted as the code conversions do. The caller still gets a usable enum value.
    logCore("Error: Invalid value for input device reported user status.", printer, 3);
    return valid<InputDeviceUserReportedStatus>(InputDeviceUserReportedStatusUnknownByTLH);
}

OptionalBitset<31> qmowsConverter::fromSchemaToTL(soap20::qmows2ns__OutputDeviceStatusFlagValues code,
                                                  const std::string& printer) {
    // Position 30 is the highest bit of the 31 and gives 1073741824.
    return flagBit<31>(code, 30, __LINE__, "status for output device", printer);
}

OptionalBitset<11> qmowsConverter::fromSchemaToTL(soap20::qmows2ns__OutbinStatusFlagValues code,
                                                  const std::string& printer) {
    // Ten real flags occupy bits 1 to 10, for example position 10 gives 1024; an unlisted code
    // gives 1.
    return flagBit<11>(code, 10, __LINE__, "status for output bin", printer);
}

OptionalEnum<IMediaSystemTypes::OutputId> qmowsConverter::fromSchemaToTL(
    soap20::qmows2ns__OutputIdValues code, const std::string& printer) {
    // The second generation's output positions run parallel to the model's ids, so adding 1 is
    // enough. The first generation orders them differently and goes through kOutputIds10 instead.
    return shifted<IMediaSystemTypes::OutputId>(code, 11, 1, IMediaSystemTypes::OutputIdUnknownByTLH,
                                                __LINE__, "id for UI for output device", printer);
}

OptionalEnum<IMediaSystemTypes::OutbinId> qmowsConverter::fromSchemaToTL(
    soap20::qmows2ns__OutbinIdValues code, const std::string& printer) {
    // Positions 0 to 7 become 1 to 8. The fallback is the "no value" id and not an "unknown" one
    // as for the input and output ids, so code that tests for unlisted bins must compare with
    // OutbinIdNoValue.
    return shifted<IMediaSystemTypes::OutbinId>(code, 7, 1, IMediaSystemTypes::OutbinIdNoValue, __LINE__,
                                                "id for UI for output bin", printer);
}

OptionalEnum<OutputDeviceUserReportedStatus> qmowsConverter::fromSchemaToTL(
    soap20::qmows2ns__OutputDeviceUserReportedStatusValues code, const std::string& printer) {
    // The 24 positions 0 to 23 become 1 to 24. The text version below ends in this overload, so
    // both routes share one numbering.
    return shifted<OutputDeviceUserReportedStatus>(code, 23, 1, OutputDeviceUserReportedStatusUnknownByTLH,
                                                   __LINE__, "user report status", printer);
}

// Converts in two steps: the generated lookup turns the text into a schema code, then the overload
// above turns the code into the model value.
OptionalEnum<OutputDeviceUserReportedStatus> qmowsConverter::getOutputDeviceUserReportedStatus(
    struct soap* soap, const std::string* text, const std::string& printer) {
    // Left without a value on purpose of the lookup to fill it; it is read only after the lookup
    // has reported success.
    soap20::qmows2ns__OutputDeviceUserReportedStatusValues code;
    // The null test must come first, since the second operand dereferences the pointer. An absent
    // text and a text the lookup does not accept take the same exit.
    if (text == nullptr || !WebServiceHost::lookUpSchemaText(
                               soap, *text, soap20::soap_s2qmows2ns__OutputDeviceUserReportedStatusValues,
                               soap20::soap_qmows2ns__OutputDeviceUserReportedStatusValues2s, code)) {
        // Returns the unknown status without calling unlisted, so an absent optional text is not
        // treated as a bad code.
        return valid<OutputDeviceUserReportedStatus>(OutputDeviceUserReportedStatusUnknownByTLH);
    }
    return fromSchemaToTL(code, printer);
}

OptionalEnum<IMediaSystemStatus::CuttingDeviceIdentifier> qmowsConverter::fromSchemaToTL(
    soap20::qmows2ns__CuttingDeviceIdentifierValues code, const std::string& printer) {
    // Just two positions are listed, 0 and 1, and they pass through unchanged; 2 already gives the
    // unknown identifier.
    return shifted<IMediaSystemStatus::CuttingDeviceIdentifier>(
        code, 1, 0, IMediaSystemStatus::CuttingDeviceIdentifierUnknownByTLH, __LINE__,
        "identifier for cutting device", printer);
}

OptionalEnum<IMediaSystemStatus::CuttingDeviceType> qmowsConverter::fromSchemaToTL(
    soap20::qmows2ns__CuttingDeviceTypeValues code, const std::string& printer) {
    // Positions 0 to 2 pass through unchanged.
    return shifted<IMediaSystemStatus::CuttingDeviceType>(code, 2, 0,
                                                          IMediaSystemStatus::CuttingDeviceTypeUnknownByTLH,
                                                          __LINE__, "type for cutting device", printer);
}

OptionalEnum<IMediaSystemStatus::CuttingDeviceState> qmowsConverter::fromSchemaToTL(
    soap20::qmows2ns__CuttingDeviceStateValues code, const std::string& printer) {
    // The same range as the device type, but a separate enum with its own fallback, so the two
    // results cannot be mixed up by the caller.
    return shifted<IMediaSystemStatus::CuttingDeviceState>(
        code, 2, 0, IMediaSystemStatus::CuttingDeviceStateUnknownByTLH, __LINE__,
        "device state for cutting device", printer);
}

OptionalEnum<IMediaSystemStatus::CutterModuleState> qmowsConverter::fromSchemaToTL(
    soap20::qmows2ns__CutterModuleStateValues code, const std::string& printer) {
    // The state of the cutter module is a single value; its status flags are converted separately
    // by the overload that returns a three-bit set.
    return shifted<IMediaSystemStatus::CutterModuleState>(code, 2, 0,
                                                          IMediaSystemStatus::CutterModuleStateUnknownByTLH,
                                                          __LINE__, "state for cutter module", printer);
}

OptionalEnum<IMediaSystemStatus::CuttingDeviceUserReportedStatusValues> qmowsConverter::fromSchemaToTL(
    soap20::qmows2ns__CuttingDeviceUserReportedStatusValues code, const std::string& printer) {
    // This status starts at 1 in the model, unlike the other cutting device enums above, which
    // start at 0: positions 0 to 6 become 1 to 7.
    return shifted<IMediaSystemStatus::CuttingDeviceUserReportedStatusValues>(
        code, 6, 1, IMediaSystemStatus::CuttingDeviceUserReportedUnknownByTLH, __LINE__,
        "status for cutting device user reported status", printer);
}

OptionalBitset<6> qmowsConverter::fromSchemaToTL(soap20::qmows2ns__CuttingDeviceStatusFlagValues code,
                                                 const std::string& printer) {
    // Positions 1 to 5 give 2, 4, 8, 16 and 32, and position 0 gives an empty set.
    return flagBit<6>(code, 5, __LINE__, "status for cutting device", printer);
}

OptionalBitset<3> qmowsConverter::fromSchemaToTL(soap20::qmows2ns__CutterModuleStatusFlagValues code,
                                                 const std::string& printer) {
    // The smallest of the flag sets: the possible results are 0 for no flag, 2 and 4 for positions
    // 1 and 2, and 1 for an unlisted code.
    return flagBit<3>(code, 2, __LINE__, "status for cutter module", printer);
}

// ---- folders ----

OptionalEnum<IMediaSystemTypes::FolderFinishingUnit> qmowsConverter::fromSchemaToTL(
    soap20::qmows2ns__FolderFinishingUnitTypeValues code, const std::string& printer) {
    // Four positions, 0 to 3, keep their number in the model.
    return shifted<IMediaSystemTypes::FolderFinishingUnit>(
        code, 3, 0, IMediaSystemTypes::FolderFinishingUnitUnknownByTLH, __LINE__,
        "finishing unit type for folder", printer);
}

OptionalEnum<IMediaSystemTypes::FolderFoldingStyleConfig> qmowsConverter::fromSchemaToTL(
    soap20::qmows2ns__FoldingStyleConfigValues code, const std::string& printer) {
    // getFoldingStyleConfig also ends here once its text has been resolved, so a change to this
    // range affects both the code and the text route.
    return shifted<IMediaSystemTypes::FolderFoldingStyleConfig>(
        code, 2, 0, IMediaSystemTypes::FolderFoldingStyleConfigUnknownByTLH, __LINE__,
        "folding style config for folder", printer);
}

OptionalEnum<IMediaSystemTypes::FolderTitleBlockPosition> qmowsConverter::fromSchemaToTL(
    soap20::qmows2ns__FoldingStyleTitleBlockPositionValues code, const std::string& printer) {
    // The offset is negative here: position 0 becomes -1, position 1 becomes 0 and position 4
    // becomes 3. The check on the position comes before the subtraction, so the -1 is an accepted
    // result and not a sign of an unlisted code.
    return shifted<IMediaSystemTypes::FolderTitleBlockPosition>(
        code, 4, -1, IMediaSystemTypes::FolderTitleBlockPositionUnknownByTLH, __LINE__,
        "title block position for folder", printer);
}

OptionalEnum<IMediaSystemTypes::FoldingStyleSefLef> qmowsConverter::fromSchemaToTL(
    soap20::qmows2ns__FoldingStyleSefLefValues code, const std::string& printer) {
    // Positions 0 to 3 are kept as they are, and an unlisted code reads as "no value".
    return shifted<IMediaSystemTypes::FoldingStyleSefLef>(
        code, 3, 0, IMediaSystemTypes::FoldingStyleSefLefNoValue, __LINE__, "Sef/Lef for folder", printer);
}

OptionalEnum<IMediaSystemTypes::OutputFaceUpDown> qmowsConverter::fromSchemaToTL(
    soap20::qmows2ns__OutputFaceUpDownValues code, const std::string& printer) {
    // Positions 0 to 2 are kept, with "no value" as the fallback, as for the Sef/Lef conversion.
    return shifted<IMediaSystemTypes::OutputFaceUpDown>(code, 2, 0,
                                                        IMediaSystemTypes::OutputFaceUpDownNoValue, __LINE__,
                                                        "face orientation for folder", printer);
}

OptionalEnum<IMediaSystemTypes::FolderFoldingStyleConfig> qmowsConverter::getFoldingStyleConfig(
    struct soap* soap, const std::string* text, const std::string& printer) {
    soap20::qmows2ns__FoldingStyleConfigValues code;
    // The order of the two tests matters: a null text must stop the condition before it is
    // dereferenced. Code is filled in by the lookup, so it may be used only below this block.
    if (text == nullptr ||
        !WebServiceHost::lookUpSchemaText(soap, *text, soap20::soap_s2qmows2ns__FoldingStyleConfigValues,
                                          soap20::soap_qmows2ns__FoldingStyleConfigValues2s, code)) {
        // A missing or unrecognised text becomes the unknown style here, with no call to unlisted;
        // only a resolved code can reach the range check in fromSchemaToTL.
        return valid<IMediaSystemTypes::FolderFoldingStyleConfig>(
            IMediaSystemTypes::FolderFoldingStyleConfigUnknownByTLH);
    }
    return fromSchemaToTL(code, printer);
}

// ---- media system, first generation ----

namespace {

// The model's outbin ids of the first generation's positions.
const int32_t kOutbinIds10[] = {1, 2, 3, 4, 5, 7, 6, 8};
// The model's output ids of the first generation's sixteen positions.
const int32_t kOutputIds10[] = {1, 2, 3, 2, 3, 4, 5, 6, 7, 7, 8, 8, 9, 10, 11, 12};

}  // namespace

OptionalEnum<MediaSystemStatus> qmowsConverter::fromSchemaToTL(
    SchemaCode<soap10::qmowsns17__MediaSystemStatusFlags> code, const std::string& printer) {
    // First generation codes arrive wrapped in SchemaCode, and the position is taken from its
    // value member. The wrapper's type argument selects the overload; the range and offset match
    // the second generation's.
    return shifted<MediaSystemStatus>(code.value, 6, 1, MediaSystemStatusUnknownByTLH, __LINE__,
                                      "status for media system", printer);
}

OptionalBitset<7> qmowsConverter::fromSchemaToTL(SchemaCode<soap10::qmowsns17__DrawerStatusFlags> code,
                                                 const std::string& printer) {
    // Same seven-bit layout as the second generation's drawer status, so callers can treat the two
    // results alike.
    return flagBit<7>(code.value, 6, __LINE__, "status for drawer", printer);
}

OptionalBitset<28> qmowsConverter::fromSchemaToTL(SchemaCode<soap10::qmowsns17__InputDeviceStatusFlags> code,
                                                  const std::string& printer) {
    // The result has 28 bits, as in the second generation, but this schema lists positions up to
    // 15 only. Code 16 is therefore reported and gives bit 0, and bits 16 to 27 are never set from
    // here.
    return flagBit<28>(code.value, 15, __LINE__, "status for input device", printer);
}

OptionalEnum<IMediaSystemTypes::InstallationType> qmowsConverter::fromSchemaToTL(
    SchemaCode<soap10::qmowsns17__InstallationType> code, const std::string& printer) {
    // Position 0 gives model value 1 and position 2 gives 3.
    return shifted<IMediaSystemTypes::InstallationType>(code.value, 2, 1,
                                                        IMediaSystemTypes::InstallationTypeUnknownByTLH,
                                                        __LINE__, "type for installation", printer);
}

OptionalEnum<IMediaSystemTypes::InputId> qmowsConverter::fromSchemaToTL(
    SchemaCode<soap10::qmowsns15__InputDeviceIdForUI> code, const std::string& printer) {
    // Input ids need no table in this generation: positions 0 to 11 map to 1 to 12, in contrast to
    // the output ids below.
    return shifted<IMediaSystemTypes::InputId>(code.value, 11, 1, IMediaSystemTypes::InputIdUnknownByTLH,
                                               __LINE__, "id for UI for input device", printer);
}

OptionalEnum<IMediaSystemTypes::OutputDeviceType> qmowsConverter::fromSchemaToTL(
    SchemaCode<soap10::qmowsns17__OutputDeviceType> code, const std::string& printer) {
    // The position is the model value, 0 to 4.
    return shifted<IMediaSystemTypes::OutputDeviceType>(code.value, 4, 0,
                                                        IMediaSystemTypes::OutputDeviceTypeUnknownByTLH,
                                                        __LINE__, "type for output device", printer);
}

OptionalBitset<31> qmowsConverter::fromSchemaToTL(SchemaCode<soap10::qmowsns17__OutputDeviceStatusFlags> code,
                                                  const std::string& printer) {
    // The limit is 29, one less than in the second generation, so bit 30 stays clear for these
    // printers and code 30 counts as unlisted.
    return flagBit<31>(code.value, 29, __LINE__, "status for output device", printer);
}

OptionalBitset<11> qmowsConverter::fromSchemaToTL(SchemaCode<soap10::qmowsns17__OutBinStatusFlags> code,
                                                  const std::string& printer) {
    // Uses the same limit as the second generation, so a bin flag has the same bit in both.
    return flagBit<11>(code.value, 10, __LINE__, "status for output bin", printer);
}

OptionalEnum<IMediaSystemTypes::OutbinId> qmowsConverter::fromSchemaToTL(
    SchemaCode<soap10::qmowsns17__OutBinIdForUI> code, const std::string& printer) {
    // A table is needed because positions 5 and 6 are swapped against the model: 5 gives id 7 and
    // 6 gives id 6, where adding 1 would give 6 and 7. The other positions do equal position + 1.
    return fromTable<IMediaSystemTypes::OutbinId>(code.value, kOutbinIds10,
                                                  notValid("id for UI for output bin"), printer);
}

OptionalEnum<IMediaSystemTypes::OutputId> qmowsConverter::fromSchemaToTL(
    SchemaCode<soap10::qmowsns15__OutputDeviceIdForUI> code, const std::string& printer) {
    // Sixteen positions share twelve ids, so the mapping cannot be reversed: positions 1 and 3
    // both give 2, positions 2 and 4 give 3, 8 and 9 give 7, and 10 and 11 give 8. An entry added
    // to the table must keep its index equal to the schema position.
    return fromTable<IMediaSystemTypes::OutputId>(code.value, kOutputIds10,
                                                  notValid("id for UI for output device"), printer);
}

OptionalEnum<IMediaSystemTypes::FolderFinishingUnit> qmowsConverter::fromSchemaToTL(
    SchemaCode<soap10::qmowsns17__FolderFinishingUnitType> code, const std::string& printer) {
    // Positions 0 to 3 keep their number, as in the second generation.
    return shifted<IMediaSystemTypes::FolderFinishingUnit>(
        code.value, 3, 0, IMediaSystemTypes::FolderFinishingUnitUnknownByTLH, __LINE__,
        "finishing unit type for folder", printer);
}

OptionalEnum<IMediaSystemTypes::FolderFoldingStyleConfig> qmowsConverter::fromSchemaToTL(
    SchemaCode<soap10::qmowsns17__FoldingStyleConfig> code, const std::string& printer) {
    // Accepts 0 to 2; a code of 3 is reported and becomes the unknown style.
    return shifted<IMediaSystemTypes::FolderFoldingStyleConfig>(
        code.value, 2, 0, IMediaSystemTypes::FolderFoldingStyleConfigUnknownByTLH, __LINE__,
        "folding style config for folder", printer);
}

OptionalEnum<IMediaSystemTypes::FolderTitleBlockPosition> qmowsConverter::fromSchemaToTL(
    SchemaCode<soap10::qmowsns17__FoldingStyleTitleBlockPosition> code, const std::string& printer) {
    // The same downward shift as in the second generation, so position 0 gives -1 and position 4
    // gives 3.
    return shifted<IMediaSystemTypes::FolderTitleBlockPosition>(
        code.value, 4, -1, IMediaSystemTypes::FolderTitleBlockPositionUnknownByTLH, __LINE__,
        "title block position for folder", printer);
}

OptionalEnum<IMediaSystemTypes::FoldingStyleSefLef> qmowsConverter::fromSchemaToTL(
    SchemaCode<soap10::qmowsns17__EdgeFirst> code, const std::string& printer) {
    // The schema type has a different name in this generation, but its four positions land on the
    // same model enum with the same numbers.
    return shifted<IMediaSystemTypes::FoldingStyleSefLef>(code.value, 3, 0,
                                                          IMediaSystemTypes::FoldingStyleSefLefNoValue,
                                                          __LINE__, "Sef/Lef for folder", printer);
}

OptionalEnum<IMediaSystemTypes::OutputFaceUpDown> qmowsConverter::fromSchemaToTL(
    SchemaCode<soap10::qmowsns17__FaceUpDown> code, const std::string& printer) {
    // Positions 0 to 2 pass through; a code outside them is reported and reads as "no value".
    return shifted<IMediaSystemTypes::OutputFaceUpDown>(code.value, 2, 0,
                                                        IMediaSystemTypes::OutputFaceUpDownNoValue, __LINE__,
                                                        "face orientation for folder", printer);
}
