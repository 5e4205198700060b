// The second generation's MediaSystem texts: each looked up in its schema
// list and converted to the model's value; a text that is absent or no
// schema value gives the default without a message.
#include <string>

#include "WS/documents/WSSession.h"
#include "WS/retrieval/WSRetrieval.h"
#include "WS/schema/SchemaTextLookUp.h"
#include "WS/schema/WSSchemaConverter.h"
#include "soap20H.h"

namespace WebServiceHost {

namespace {

// A text of a second-generation list converted; fallback for an absent text
// or one that is no schema value.
template <class Code, class Result>
Result fromText(struct soap* soap, const std::string* text, int (*toCode)(struct soap*, const char*, Code*),
                const char* (*toText)(struct soap*, Code), Result fallback, const std::string& printer) {
    // Code is deduced from the two function pointers and Result from fallback, so one body serves
    // the enum getters and the bitset getters that call it. The variable starts uninitialised and
    // may be read only after the lookup has returned true.
    Code code;
    // The null test must come first: the || stops there, so *text is not evaluated for an absent
    // text. Both failures end in the same fallback, so a caller cannot tell a missing text from an
    // unknown one.
    if (text == nullptr || !lookUpSchemaText(soap, *text, toCode, toText, code)) {
        return fallback;
    }
    // The type of code selects the conversion, and what it returns must convert to Result. The
    // printer text is handed through to the converter and plays no part in the lookup.
    return qmowsConverter::fromSchemaToTL(code, printer);
}

}  // namespace

// Works in two steps: the text becomes a generated schema code, then the converter turns that code
// into the model's enum. A null pointer is accepted. m_session is dereferenced for a text that is
// present, so it must be set by then.
OptionalEnum<MediaSystemStatus> qmowsRetrieval::getMediaSystemStatus(const std::string* text) const {
    soap20::qmows2ns__MediaSystemStatusFlagValues code;
    // The two generated functions must belong to the same schema type as code, one mapping text to
    // code and the other code to text. When a getter is copied for a new list, all three have to
    // change together.
    if (text == nullptr || !lookUpSchemaText(m_session->getTreeContext(), *text,
                                             soap20::soap_s2qmows2ns__MediaSystemStatusFlagValues,
                                             soap20::soap_qmows2ns__MediaSystemStatusFlagValues2s, code)) {
        // The first argument is true here as well, so the caller has to look at the enum value
        // itself to recognise this case.
        return OptionalEnum<MediaSystemStatus>(true, MediaSystemStatusUnknownByTLH);
    }
    return qmowsConverter::fromSchemaToTL(code, m_printerAddress);
}

// Follows the same path as getMediaSystemStatus with the InputId list. An absent text and an
// unknown one both come back as InputIdUnknownByTLH.
OptionalEnum<IMediaSystemTypes::InputId> qmowsRetrieval::getInputIdForUI(const std::string* text) const {
    soap20::qmows2ns__InputIdValues code;
    if (text == nullptr ||
        !lookUpSchemaText(m_session->getTreeContext(), *text, soap20::soap_s2qmows2ns__InputIdValues,
                          soap20::soap_qmows2ns__InputIdValues2s, code)) {
        // Returning here keeps the uninitialised code away from the converter below.
        return OptionalEnum<IMediaSystemTypes::InputId>(true, IMediaSystemTypes::InputIdUnknownByTLH);
    }
    return qmowsConverter::fromSchemaToTL(code, m_printerAddress);
}

// Takes a pointer because the text may be absent; null skips the session and the lookup altogether
// and goes straight to the default.
OptionalEnum<IMediaSystemTypes::InstallationType> qmowsRetrieval::getInstallationType(
    const std::string* text) const {
    soap20::qmows2ns__MediaSystemInstallationTypeValues code;
    if (text == nullptr ||
        !lookUpSchemaText(m_session->getTreeContext(), *text,
                          soap20::soap_s2qmows2ns__MediaSystemInstallationTypeValues,
                          soap20::soap_qmows2ns__MediaSystemInstallationTypeValues2s, code)) {
        return OptionalEnum<IMediaSystemTypes::InstallationType>(
            true, IMediaSystemTypes::InstallationTypeUnknownByTLH);
    }
    // Reached only with a code that the lookup has filled in.
    return qmowsConverter::fromSchemaToTL(code, m_printerAddress);
}

// Takes a reference, so there is no absent case to test: the caller must have a string, and a
// failed lookup is the only way to the default.
OptionalEnum<IMediaSystemTypes::OutputDeviceType> qmowsRetrieval::getOutputDeviceType(
    const std::string& text) const {
    soap20::qmows2ns__OutputDeviceTypeValues code;
    if (!lookUpSchemaText(m_session->getTreeContext(), text, soap20::soap_s2qmows2ns__OutputDeviceTypeValues,
                          soap20::soap_qmows2ns__OutputDeviceTypeValues2s, code)) {
        return OptionalEnum<IMediaSystemTypes::OutputDeviceType>(
            true, IMediaSystemTypes::OutputDeviceTypeUnknownByTLH);
    }
    return qmowsConverter::fromSchemaToTL(code, m_printerAddress);
}

// One text is looked up as one flag value, and the converter makes the seven-bit set from that
// single code. Nothing here splits a text or merges several, so combining the flags of more than
// one text is left to the caller.
OptionalBitset<7> qmowsRetrieval::getDrawerStatus(const std::string& text) const {
    soap20::qmows2ns__DrawerStatusFlagValues code;
    if (!lookUpSchemaText(m_session->getTreeContext(), text, soap20::soap_s2qmows2ns__DrawerStatusFlagValues,
                          soap20::soap_qmows2ns__DrawerStatusFlagValues2s, code)) {
        // The default is built from 1, as in the other bitset getters of this group; only the
        // width differs. Keep them alike, so that callers can treat a failed lookup the same way
        // for each device.
        return OptionalBitset<7>(1);
    }
    return qmowsConverter::fromSchemaToTL(code, m_printerAddress);
}

// Like getDrawerStatus, but with 28 bits. The width is part of the return type, so it has to agree
// with what the converter yields for this flag list.
OptionalBitset<28> qmowsRetrieval::getInputDeviceStatus(const std::string& text) const {
    soap20::qmows2ns__InputDeviceStatusFlagValues code;
    if (!lookUpSchemaText(m_session->getTreeContext(), text,
                          soap20::soap_s2qmows2ns__InputDeviceStatusFlagValues,
                          soap20::soap_qmows2ns__InputDeviceStatusFlagValues2s, code)) {
        return OptionalBitset<28>(1);
    }
    return qmowsConverter::fromSchemaToTL(code, m_printerAddress);
}

// Here the looked-up text is the unit inside the dimension, not the value itself. The numbers mean
// nothing without a known unit, so an unknown unit discards them instead of assuming one.
Length qmowsRetrieval::getLength(const soap20::qmows2ns__Dimension* dimension) const {
    soap20::qmows2ns__UnitValues unit;
    // The null test also guards dimension->Unit, which is evaluated only when the pointer is set.
    if (dimension == nullptr ||
        !lookUpSchemaText(m_session->getTreeContext(), dimension->Unit, soap20::soap_s2qmows2ns__UnitValues,
                          soap20::soap_qmows2ns__UnitValues2s, unit)) {
        // A missing dimension and one with an unknown unit both give 0.0 by 0.0, so a caller must
        // not take a zero length as a measured one.
        return Length(0.0, 0.0);
    }
    // The converter gets the whole dimension together with the decoded unit, so it need not look
    // up the unit text again.
    return qmowsConverter::fromDimensionToMicrons(*dimension, unit, m_printerAddress);
}

// Mirrors getInputIdForUI for the output side, with OutputIdUnknownByTLH as the default for null
// and unknown texts.
OptionalEnum<IMediaSystemTypes::OutputId> qmowsRetrieval::getOutputIdForUI(const std::string* text) const {
    soap20::qmows2ns__OutputIdValues code;
    if (text == nullptr ||
        !lookUpSchemaText(m_session->getTreeContext(), *text, soap20::soap_s2qmows2ns__OutputIdValues,
                          soap20::soap_qmows2ns__OutputIdValues2s, code)) {
        return OptionalEnum<IMediaSystemTypes::OutputId>(true, IMediaSystemTypes::OutputIdUnknownByTLH);
    }
    return qmowsConverter::fromSchemaToTL(code, m_printerAddress);
}

// Differs from the input and output id getters in its default: a failed lookup gives
// OutbinIdNoValue, not an UnknownByTLH value. Code that checks for the default has to test for
// that name.
OptionalEnum<IMediaSystemTypes::OutbinId> qmowsRetrieval::getOutbinIdForUI(const std::string* text) const {
    soap20::qmows2ns__OutbinIdValues code;
    if (text == nullptr ||
        !lookUpSchemaText(m_session->getTreeContext(), *text, soap20::soap_s2qmows2ns__OutbinIdValues,
                          soap20::soap_qmows2ns__OutbinIdValues2s, code)) {
        return OptionalEnum<IMediaSystemTypes::OutbinId>(true, IMediaSystemTypes::OutbinIdNoValue);
    }
    return qmowsConverter::fromSchemaToTL(code, m_printerAddress);
}

// Takes one flag text per call, as getInputDeviceStatus does, but yields 31 bits.
OptionalBitset<31> qmowsRetrieval::getOutputDeviceStatus(const std::string& text) const {
    soap20::qmows2ns__OutputDeviceStatusFlagValues code;
    if (!lookUpSchemaText(m_session->getTreeContext(), text,
                          soap20::soap_s2qmows2ns__OutputDeviceStatusFlagValues,
                          soap20::soap_qmows2ns__OutputDeviceStatusFlagValues2s, code)) {
        return OptionalBitset<31>(1);
    }
    return qmowsConverter::fromSchemaToTL(code, m_printerAddress);
}

// The eleven-bit counterpart for output bins; a text outside the list gives the set built from 1.
OptionalBitset<11> qmowsRetrieval::getOutbinStatus(const std::string& text) const {
    soap20::qmows2ns__OutbinStatusFlagValues code;
    if (!lookUpSchemaText(m_session->getTreeContext(), text, soap20::soap_s2qmows2ns__OutbinStatusFlagValues,
                          soap20::soap_qmows2ns__OutbinStatusFlagValues2s, code)) {
        return OptionalBitset<11>(1);
    }
    return qmowsConverter::fromSchemaToTL(code, m_printerAddress);
}

// From here on, most getters hand the work to fromText. The arguments are evaluated before the
// call, so the session is used and the fallback built even when text is null, unlike in the
// getters above.
OptionalEnum<IMediaSystemStatus::CuttingDeviceIdentifier> qmowsRetrieval::getCuttingDeviceIdentifier(
    const std::string* text) const {
    return fromText(m_session->getTreeContext(), text, soap20::soap_s2qmows2ns__CuttingDeviceIdentifierValues,
                    soap20::soap_qmows2ns__CuttingDeviceIdentifierValues2s,
                    OptionalEnum<IMediaSystemStatus::CuttingDeviceIdentifier>(
                        true, IMediaSystemStatus::CuttingDeviceIdentifierUnknownByTLH),
                    m_printerAddress);
}

OptionalEnum<IMediaSystemStatus::CuttingDeviceType> qmowsRetrieval::getCuttingDeviceType(
    const std::string* text) const {
    return fromText(m_session->getTreeContext(), text, soap20::soap_s2qmows2ns__CuttingDeviceTypeValues,
                    soap20::soap_qmows2ns__CuttingDeviceTypeValues2s,
                    OptionalEnum<IMediaSystemStatus::CuttingDeviceType>(
                        true, IMediaSystemStatus::CuttingDeviceTypeUnknownByTLH),
                    m_printerAddress);
}

OptionalEnum<IMediaSystemStatus::CuttingDeviceState> qmowsRetrieval::getCuttingDeviceState(
    const std::string* text) const {
    return fromText(m_session->getTreeContext(), text, soap20::soap_s2qmows2ns__CuttingDeviceStateValues,
                    soap20::soap_qmows2ns__CuttingDeviceStateValues2s,
                    OptionalEnum<IMediaSystemStatus::CuttingDeviceState>(
                        true, IMediaSystemStatus::CuttingDeviceStateUnknownByTLH),
                    m_printerAddress);
}

OptionalEnum<IMediaSystemStatus::CutterModuleState> qmowsRetrieval::getCutterModuleState(
    const std::string* text) const {
    return fromText(m_session->getTreeContext(), text, soap20::soap_s2qmows2ns__CutterModuleStateValues,
                    soap20::soap_qmows2ns__CutterModuleStateValues2s,
                    OptionalEnum<IMediaSystemStatus::CutterModuleState>(
                        true, IMediaSystemStatus::CutterModuleStateUnknownByTLH),
                    m_printerAddress);
}

OptionalEnum<IMediaSystemStatus::CuttingDeviceUserReportedStatusValues>
qmowsRetrieval::getCuttingDeviceUserReportedStatus(const std::string* text) const {
    // The schema type is not named here; it follows from the two function pointers, which must
    // agree on it or the template does not compile.
    return fromText(m_session->getTreeContext(), text,
                    soap20::soap_s2qmows2ns__CuttingDeviceUserReportedStatusValues,
                    soap20::soap_qmows2ns__CuttingDeviceUserReportedStatusValues2s,
                    OptionalEnum<IMediaSystemStatus::CuttingDeviceUserReportedStatusValues>(
                        true, IMediaSystemStatus::CuttingDeviceUserReportedUnknownByTLH),
                    m_printerAddress);
}

OptionalBitset<6> qmowsRetrieval::getCuttingDeviceStatus(const std::string& text) const {
    // fromText expects a pointer, so the address of the reference is passed. It cannot be null,
    // which leaves a failed lookup as the only way to the fallback.
    return fromText(
        m_session->getTreeContext(), &text, soap20::soap_s2qmows2ns__CuttingDeviceStatusFlagValues,
        soap20::soap_qmows2ns__CuttingDeviceStatusFlagValues2s, OptionalBitset<6>(1), m_printerAddress);
}

// The same adaptation as in getCuttingDeviceStatus, for a three-bit set.
OptionalBitset<3> qmowsRetrieval::getCutterModuleStatus(const std::string& text) const {
    return fromText(m_session->getTreeContext(), &text, soap20::soap_s2qmows2ns__CutterModuleStatusFlagValues,
                    soap20::soap_qmows2ns__CutterModuleStatusFlagValues2s, OptionalBitset<3>(1),
                    m_printerAddress);
}

OptionalEnum<ITolvane::Language> qmowsRetrieval::getLocale(const std::string& text) const {
    // Unlike the other getters, this one always goes on to the converter, so code needs a defined
    // start value: __undefined.
    soap20::qmows2ns__LanguageAndCountryValues code = soap20::qmows2ns__LanguageAndCountryValues__undefined;
    // The result is deliberately not tested: there is no early return, and whatever code holds
    // after the lookup is converted, so the default for an unknown locale is decided by the
    // converter.
    lookUpSchemaText(m_session->getTreeContext(), text, soap20::soap_s2qmows2ns__LanguageAndCountryValues,
                     soap20::soap_qmows2ns__LanguageAndCountryValues2s, code);
    return qmowsConverter::fromSchemaToTL(code, m_printerAddress);
}

OptionalEnum<IMediaSystemTypes::FolderFinishingUnit> qmowsRetrieval::getFinishingUnitType(
    const std::string* text) const {
    return fromText(m_session->getTreeContext(), text, soap20::soap_s2qmows2ns__FolderFinishingUnitTypeValues,
                    soap20::soap_qmows2ns__FolderFinishingUnitTypeValues2s,
                    OptionalEnum<IMediaSystemTypes::FolderFinishingUnit>(
                        true, IMediaSystemTypes::FolderFinishingUnitUnknownByTLH),
                    m_printerAddress);
}

OptionalEnum<IMediaSystemTypes::FolderTitleBlockPosition> qmowsRetrieval::getTitleBlockPosition(
    const std::string* text) const {
    return fromText(m_session->getTreeContext(), text,
                    soap20::soap_s2qmows2ns__FoldingStyleTitleBlockPositionValues,
                    soap20::soap_qmows2ns__FoldingStyleTitleBlockPositionValues2s,
                    OptionalEnum<IMediaSystemTypes::FolderTitleBlockPosition>(
                        true, IMediaSystemTypes::FolderTitleBlockPositionUnknownByTLH),
                    m_printerAddress);
}

OptionalEnum<IMediaSystemTypes::OutputFaceUpDown> qmowsRetrieval::getOutputFaceUpDown(
    const std::string* text) const {
    // The fallback is the NoValue member, as in getOutbinIdForUI and getEdgeFirst, while the other
    // enum getters use an UnknownByTLH member.
    return fromText(
        m_session->getTreeContext(), text, soap20::soap_s2qmows2ns__OutputFaceUpDownValues,
        soap20::soap_qmows2ns__OutputFaceUpDownValues2s,
        OptionalEnum<IMediaSystemTypes::OutputFaceUpDown>(true, IMediaSystemTypes::OutputFaceUpDownNoValue),
        m_printerAddress);
}

OptionalEnum<IMediaSystemTypes::FoldingStyleSefLef> qmowsRetrieval::getEdgeFirst(
    const std::string* text) const {
    return fromText(m_session->getTreeContext(), text, soap20::soap_s2qmows2ns__FoldingStyleSefLefValues,
                    soap20::soap_qmows2ns__FoldingStyleSefLefValues2s,
                    OptionalEnum<IMediaSystemTypes::FoldingStyleSefLef>(
                        true, IMediaSystemTypes::FoldingStyleSefLefNoValue),
                    m_printerAddress);
}

}  // namespace WebServiceHost
