#include "WS/schema/WSSchemaConverter.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "WS/schema/SchemaTextLookUp.h"
#include "printer/core/ColorText.h"
#include "printer/core/CoreLog.h"
#include "printer/core/TruncateReal.h"

namespace {

const char kUnit[] = "WS/WSSchemaConverter";
constexpr int64_t kPicolitresPerMillilitre = 1000000000;

// An unlisted value: the assertion with the printer's column, then the
// caller returns its fallback.
void unlisted(int line, const std::string& message, const std::string& printer) {
    reportAssertion(kUnit, line, message, printer);
}

std::string notValid(const char* what) {
    return std::string("Error: fromSchemaToTL in the Web Service system, not valid ") + what;
}

// Whole picolitres, carried into millilitres; values beyond the model's
// 32-bit millilitres saturate instead of overflowing.
Volume picolitresToVolume(double picolitres) {
    const int64_t total = truncateReal<int64_t>(picolitres);
    const int64_t millilitres = total / kPicolitresPerMillilitre;
    const int64_t rest = total % kPicolitresPerMillilitre;
    if (millilitres > INT32_MAX || millilitres < INT32_MIN) {
        return Volume(millilitres > 0 ? INT32_MAX : INT32_MIN, 0);
    }
    return Volume(static_cast<int32_t>(millilitres), static_cast<int32_t>(rest));
}

Volume millilitresToVolume(float millilitres) {
    return Volume(truncateReal<int32_t>(millilitres), 0);
}

template <class E>
OptionalEnum<E> valid(int32_t value) {
    return OptionalEnum<E>(true, value);
}

// The first-generation unit texts at their codes.
struct UnitText {
    const char* text;
    int code;
};
const UnitText kDimensionUnits[] = {{"m", 109}, {"cm", 110}, {"mm", 111}, {"micron", 112}, {"in", 113}};
const UnitText kVolumeUnits[] = {{"l", 108}, {"cc", 109}, {"pl", 110}, {"ml", 111}};

template <size_t N>
int unitCode(const UnitText (&table)[N], const std::string& text) {
    for (const UnitText& unit : table) {
        if (text == unit.text) {
            return unit.code;
        }
    }
    return qmowsConverter::kUnlistedCode;
}

// A first-generation capacity by its unit text; false for a unit that is
// none of l, cc, pl, ml (out left as it was).
bool firstGenerationVolume(const soap10::qmowsns15__Volume& capacity, Volume& out) {
    const float value = capacity.Value;
    switch (unitCode(kVolumeUnits, capacity.Unit)) {
        case 108:
            out = millilitresToVolume(value * 1000.0f);
            return true;
        case 109:
        case 111:
            out = millilitresToVolume(value);
            return true;
        case 110:
            out = picolitresToVolume(value);
            return true;
        default:
            return false;
    }
}

}  // namespace

// ---- units ----

Length qmowsConverter::fromDimensionToMicrons(const soap10::qmowsns15__Dimension& dimension,
                                              const std::string& printer) {
    const float value = dimension.Value;
    switch (unitCode(kDimensionUnits, dimension.Unit)) {
        case 109:
            return Length(25400.0, static_cast<double>(value * 1000000.0f));
        case 110:
            return Length(25400.0, static_cast<double>(value * 10000.0f));
        case 111:
            return Length(25400.0, static_cast<double>(value * 1000.0f));
        case 112:
            return Length(25400.0, static_cast<double>(value));
        case 113:
            return Length(1.0, static_cast<double>(value));
        default:
            unlisted(__LINE__,
                     "Error: fromDimensionToMicrons in the Web Service system, not valid unit format",
                     printer);
            return Length(0.0, 0.0);
    }
}

Length qmowsConverter::fromDimensionToMicrons(const soap20::qmows2ns__Dimension& dimension, int unitCode,
                                              const std::string& printer) {
    const float value = dimension.Value;
    switch (unitCode) {
        case 109:
            return Length(25400.0, static_cast<double>(value * 1000000.0f));
        case 118:
            return Length(25400.0, static_cast<double>(value * 10000.0f));
        case 119:
            return Length(25400.0, static_cast<double>(value * 1000.0f));
        case 120:
            return Length(25400.0, static_cast<double>(value));
        case 116:
            return Length(1.0, static_cast<double>(value));
        default:
            unlisted(__LINE__,
                     "Error: fromDimensionToMicrons in the Web Service system (qmows2ns__Dimension type), "
                     "not valid "
                     "unit format",
                     printer);
            return Length(0.0, 0.0);
    }
}

Volume qmowsConverter::fromCapacityToVolume(const soap10::qmowsns15__Volume& capacity,
                                            const std::string& printer) {
    Volume out(0, 0);
    if (!firstGenerationVolume(capacity, out)) {
        unlisted(__LINE__, "Error: fromCapacityToVolume in the Web Service system, not valid unit format",
                 printer);
    }
    return out;
}

Volume qmowsConverter::fromCapacityToVolume(struct soap* soap, const soap20::qmows2ns__Volume& capacity,
                                            const std::string& printer) {
    soap20::qmows2ns__UnitValues unit;
    if (soap20::soap_s2qmows2ns__UnitValues(soap, capacity.Unit.c_str(), &unit) != SOAP_OK) {
        unlisted(__LINE__, "Error: fromCapacityToVolume in the Web Service system, not valid unit format",
                 printer);
        return Volume(0, 0);
    }
    const float value = capacity.Value;
    switch (static_cast<int>(unit)) {
        case 108:
            return millilitresToVolume(value * 1000.0f);
        case 135:
            return millilitresToVolume(value);
        case 137:
            return picolitresToVolume(value);
        default:
            unlisted(__LINE__, "Error: fromCapacityToVolume in the Web Service system, not a volume format",
                     printer);
            return Volume(0, 0);
    }
}

Distance qmowsConverter::getMetricDistance(const soap20::qmows2ns__MetricDistance* distance,
                                           const std::string& printer) {
    if (distance == nullptr || distance->UnitsPerInch == nullptr) {
        unlisted(__LINE__, "Error: Not valid distance units", printer);
        return Distance(0, 0u);
    }
    if (*distance->UnitsPerInch != "UnitsPerInch") {
        unlisted(__LINE__, "Error: Not valid distance units: " + *distance->UnitsPerInch, printer);
        return Distance(0, 0u);
    }
    return Distance(distance->Value, 1.0f);
}

// ---- device status, activities, legacy status, power mode, alerts ----

namespace {

// Device-status codes 0..8 are the model's statuses 1..9 in both generations.
OptionalEnum<PrinterStatus> deviceStatus(int code, const std::string& printer) {
    if (code >= 0 && code <= 8) {
        return valid<PrinterStatus>(code + 1);
    }
    unlisted(__LINE__, notValid("device status"), printer);
    return valid<PrinterStatus>(PrinterStatusUnknownByTLH);
}

OptionalEnum<DeviceStatusSeverity> deviceStatusSeverity(int code, const std::string& printer) {
    if (code >= 0 && code <= 3) {
        return valid<DeviceStatusSeverity>(code + 1);
    }
    unlisted(__LINE__, notValid("device status severity"), printer);
    return valid<DeviceStatusSeverity>(DeviceStatusSeverityUnknownByTLH);
}

OptionalEnum<DeviceActivityType> activityType(int code, const std::string& printer) {
    if (code >= 0 && code <= 2) {
        return valid<DeviceActivityType>(code + 1);
    }
    unlisted(__LINE__, notValid("activity type"), printer);
    return valid<DeviceActivityType>(DeviceActivityTypeUnknownByTLH);
}

OptionalEnum<PowerMode> powerMode(int code, const std::string& printer) {
    switch (code) {
        case 0:
            return valid<PowerMode>(PowerModeOnline);
        case 1:
            return valid<PowerMode>(PowerModePowerSave);
        case 2:
            return valid<PowerMode>(PowerModeSystemCrashed);
        default:
            unlisted(__LINE__, notValid("powermode value from Discovery"), printer);
            return valid<PowerMode>(PowerModeUnlisted);
    }
}

Tolvane::IAlertSnapshot::Severity alertSeverity(int code, const std::string& printer) {
    if (code >= 0 && code <= 2) {
        return static_cast<Tolvane::IAlertSnapshot::Severity>(code);
    }
    unlisted(__LINE__, notValid("alert severity"), printer);
    return Tolvane::IAlertSnapshot::SeverityNotWritten;
}

}  // namespace

OptionalEnum<PrinterStatus> qmowsConverter::fromSchemaToTL(soap10::qmowsns14__StatusType code,
                                                           const std::string& printer) {
    return deviceStatus(static_cast<int>(code), printer);
}

OptionalEnum<PrinterStatus> qmowsConverter::fromSchemaToTL(SchemaCode<soap10::qmowsns14__StatusType> code,
                                                           const std::string& printer) {
    return deviceStatus(code.value, printer);
}

OptionalEnum<PrinterStatus> qmowsConverter::fromSchemaToTL(soap20::qmows2ns__DeviceStatusTypeValues code,
                                                           const std::string& printer) {
    return deviceStatus(static_cast<int>(code), printer);
}

OptionalEnum<DeviceStatusSeverity> qmowsConverter::fromSchemaToTL(soap10::qmowsns14__StatusSeverity code,
                                                                  const std::string& printer) {
    return deviceStatusSeverity(static_cast<int>(code), printer);
}

OptionalEnum<DeviceStatusSeverity> qmowsConverter::fromSchemaToTL(
    SchemaCode<soap10::qmowsns14__StatusSeverity> code, const std::string& printer) {
    return deviceStatusSeverity(code.value, printer);
}

OptionalEnum<DeviceStatusSeverity> qmowsConverter::fromSchemaToTL(
    soap20::qmows2ns__DeviceStatusSeverityValues code, const std::string& printer) {
    return deviceStatusSeverity(static_cast<int>(code), printer);
}

OptionalEnum<DeviceActivityType> qmowsConverter::fromSchemaToTL(soap10::qmowsns14__ActivityType code,
                                                                const std::string& printer) {
    return activityType(static_cast<int>(code), printer);
}

OptionalEnum<DeviceActivityType> qmowsConverter::fromSchemaToTL(
    SchemaCode<soap10::qmowsns14__ActivityType> code, const std::string& printer) {
    return activityType(code.value, printer);
}

OptionalEnum<DeviceActivityType> qmowsConverter::fromSchemaToTL(
    soap20::qmows2ns__DeviceActivityTypeValues code, const std::string& printer) {
    return activityType(static_cast<int>(code), printer);
}

OptionalEnum<DeviceActivityName> qmowsConverter::fromSchemaToTL(soap10::qmowsns14__ActivityName code,
                                                                const std::string& printer) {
    return fromSchemaToTL(SchemaCode<soap10::qmowsns14__ActivityName>{static_cast<int>(code)}, printer);
}

OptionalEnum<DeviceActivityName> qmowsConverter::fromSchemaToTL(
    SchemaCode<soap10::qmowsns14__ActivityName> code, const std::string& printer) {
    // The first generation lists Printing (1) before Processing (2).
    const int c = code.value;
    switch (c) {
        case 0:
            return valid<DeviceActivityName>(DeviceActivityNameNoActivity);
        case 1:
            return valid<DeviceActivityName>(DeviceActivityNamePrinting);
        case 2:
            return valid<DeviceActivityName>(DeviceActivityNameProcessing);
        default:
            if (c >= 3 && c <= 9) {
                return valid<DeviceActivityName>(c + 1);
            }
            unlisted(__LINE__, notValid("activity name"), printer);
            return valid<DeviceActivityName>(DeviceActivityNameUnknownByTLH);
    }
}

OptionalEnum<DeviceActivityName> qmowsConverter::fromSchemaToTL(
    soap20::qmows2ns__DeviceActivityNameValues code, const std::string& printer) {
    const int c = static_cast<int>(code);
    if (c >= 0 && c <= 14) {
        return valid<DeviceActivityName>(c + 1);
    }
    unlisted(__LINE__, notValid("activity name"), printer);
    return valid<DeviceActivityName>(DeviceActivityNameUnknownByTLH);
}

OptionalEnum<PrinterStatusLegacyCategory> qmowsConverter::fromSchemaToTL(
    soap10::qmowsns19__StatusMessageCategory code, const std::string& printer) {
    return fromSchemaToTL(SchemaCode<soap10::qmowsns19__StatusMessageCategory>{static_cast<int>(code)},
                          printer);
}

OptionalEnum<PrinterStatusLegacyCategory> qmowsConverter::fromSchemaToTL(
    SchemaCode<soap10::qmowsns19__StatusMessageCategory> code, const std::string& printer) {
    const int c = code.value;
    if (c >= 0 && c <= 5) {
        return valid<PrinterStatusLegacyCategory>(c + 1);
    }
    // An unlisted category is reported as an error, not as unknown.
    unlisted(__LINE__, notValid("legacy status category"), printer);
    return valid<PrinterStatusLegacyCategory>(PrinterStatusLegacyCategoryError);
}

OptionalEnum<PowerMode> qmowsConverter::fromSchemaToTL(soap10::qmowsns15__PowerMode code,
                                                       const std::string& printer) {
    return powerMode(static_cast<int>(code), printer);
}

OptionalEnum<PowerMode> qmowsConverter::fromSchemaToTL(SchemaCode<soap10::qmowsns15__PowerMode> code,
                                                       const std::string& printer) {
    return powerMode(code.value, printer);
}

OptionalEnum<PowerMode> qmowsConverter::fromSchemaToTL(soap20::qmows2ns__PowerModeValues code,
                                                       const std::string& printer) {
    return powerMode(static_cast<int>(code), printer);
}

Tolvane::IAlertSnapshot::Severity qmowsConverter::fromSchemaToTL(soap10::qmowsns22__Severity code,
                                                                 const std::string& printer) {
    return alertSeverity(static_cast<int>(code), printer);
}

Tolvane::IAlertSnapshot::Severity qmowsConverter::fromSchemaToTL(SchemaCode<soap10::qmowsns22__Severity> code,
                                                                 const std::string& printer) {
    return alertSeverity(code.value, printer);
}

Tolvane::IAlertSnapshot::Severity qmowsConverter::fromSchemaToTL(soap20::qmows2ns__AlertSeverityValues code,
                                                                 const std::string& printer) {
    return alertSeverity(static_cast<int>(code), printer);
}

// ---- model values back to the schemas ----

soap20::qmows2ns__InputIdValues qmowsConverter::fromTLToSchema(IMediaSystemTypes::InputId value,
                                                               const std::string& printer) {
    if (value >= IMediaSystemTypes::InputIdDefault && value <= IMediaSystemTypes::InputIdRigid) {
        return static_cast<soap20::qmows2ns__InputIdValues>(value - 1);
    }
    if (value != IMediaSystemTypes::InputIdUnknownByTLH) {
        unlisted(__LINE__, notValid("qmows2ns__InputIdValues Id"), printer);
    }
    return soap20::qmows2ns__InputIdValues__Default;
}

soap20::qmows2ns__OutputIdValues qmowsConverter::fromTLToSchema(IMediaSystemTypes::OutputId value,
                                                                const std::string& printer) {
    if (value >= IMediaSystemTypes::OutputIdDefault && value <= IMediaSystemTypes::OutputIdGenericAccessory) {
        return static_cast<soap20::qmows2ns__OutputIdValues>(value - 1);
    }
    if (value != IMediaSystemTypes::OutputIdUnknownByTLH) {
        unlisted(__LINE__, notValid("output Id"), printer);
    }
    return soap20::qmows2ns__OutputIdValues__Default;
}

soap10::qmowsns21__SelectorValue qmowsConverter::fromTLToSchema(QualitySelector value,
                                                                const std::string& printer) {
    switch (value) {
        case QualitySelectorFast:
            return soap10::qmowsns21__SelectorValue__quality_fast;
        case QualitySelectorBest:
            return soap10::qmowsns21__SelectorValue__quality_best;
        case QualitySelectorNormal:
        case QualitySelectorUnknownByTLH:
            return soap10::qmowsns21__SelectorValue__quality_normal;
        default:
            unlisted(__LINE__, "Error: fromTLToSchema in the Web Service system, not valid quality selector",
                     printer);
            return soap10::qmowsns21__SelectorValue__quality_normal;
    }
}

// ---- printer settings, power mode, region ----

OptionalEnum<ExtraPasses> qmowsConverter::getPrinterSettingsExtraPasses(const std::string* text,
                                                                        const std::string& printer) {
    if (text == nullptr) {
        unlisted(__LINE__,
                 "Error: qmowsConverter::getPrinterSettingsExtraPasses. Null value for extra passes.",
                 printer);
        return valid<ExtraPasses>(ExtraPassesUnknownByTLH);
    }
    OptionalEnum<ExtraPasses> parsed;
    if (fromString(parsed, *text, "")) {
        return parsed;
    }
    unlisted(__LINE__,
             "Error: qmowsConverter::getPrinterSettingsExtraPasses. Invalid value for extra passes.",
             printer);
    return valid<ExtraPasses>(ExtraPassesUnknownByTLH);
}

OptionalEnum<PowerMode> qmowsConverter::getPowerMode(struct soap* soap,
                                                     const soap10::qmowsns15__PowerStateType* powerState,
                                                     const std::string& printer) {
    if (powerState == nullptr || powerState->PowerMode == nullptr) {
        return valid<PowerMode>(PowerModeNotStated);
    }
    return fromSchemaToTL(schemaCode(soap, *powerState->PowerMode, soap10::soap_s2qmowsns15__PowerMode),
                          printer);
}

OptionalEnum<PowerMode> qmowsConverter::getPowerMode(struct soap* soap, const std::string* text,
                                                     const std::string& printer) {
    soap20::qmows2ns__PowerModeValues code;
    if (text == nullptr || soap20::soap_s2qmows2ns__PowerModeValues(soap, text->c_str(), &code) != SOAP_OK) {
        return valid<PowerMode>(PowerModeNotStated);
    }
    return fromSchemaToTL(code, printer);
}

int qmowsConverter::decimalCode(const std::string& text) {
    if (text.empty() || text.size() > 10) {
        return kUnlistedCode;
    }
    int64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') {
            return kUnlistedCode;
        }
        value = value * 10 + (c - '0');
    }
    return value <= INT32_MAX ? static_cast<int>(value) : kUnlistedCode;
}

std::string qmowsConverter::fromSchemaToTL(struct soap* soap, soap10::qmowsns16__DeviceRegionType code) {
    const char* text = soap10::soap_qmowsns16__DeviceRegionType2s(soap, code);
    return text != nullptr ? std::string(text) : std::string();
}

namespace {

const char kInvalidFeature[] = "fromSchemaToTL invalid value for InterpreterFeature";

template <size_t N>
std::string featureName(int code, const char* const (&names)[N], const char* message, const char* fallback,
                        const std::string& printer) {
    if (code >= 0 && static_cast<size_t>(code) < N) {
        return names[code];
    }
    unlisted(__LINE__, message, printer);
    return fallback;
}

const char* const kInterpreterNames[] = {"tiff", "jpg",  "zvgl2",   "pdf",
                                         "ps",   "cals", "pcl3gui", "direct-print"};
const char* const kDocumentFormatNames[] = {"tiff", "jpg", "zvgl2", "pdf", "ps", "cals", "pcl3gui", "drp"};
const char* const kRenderModeNames[] = {"color-print", "grayscale-print", "trueblack-print",
                                        "monochrome-print"};
const char* const kMarketSegmentNames[] = {"print-quality-sulvet", "print-quality-orvane"};
const char* const kFirstMarketSegmentNames[] = {"print-quality-orvane", "print-quality-sulvet"};

}  // namespace

std::string qmowsConverter::fromSchemaToTL(soap20::qmows2ns__InterpreterFeatureNameValues code,
                                           const std::string& printer) {
    return featureName(static_cast<int>(code), kInterpreterNames, kInvalidFeature, "", printer);
}

std::string qmowsConverter::fromSchemaToTL(soap20::qmows2ns__DocumentFormatFeatureNameValues code,
                                           const std::string& printer) {
    return featureName(static_cast<int>(code), kDocumentFormatNames, kInvalidFeature, "", printer);
}

std::string qmowsConverter::fromSchemaToTL(soap20::qmows2ns__RenderModeFeatureNameValues code,
                                           const std::string& printer) {
    return featureName(static_cast<int>(code), kRenderModeNames, kInvalidFeature, "", printer);
}

std::string qmowsConverter::fromSchemaToTL(soap20::qmows2ns__MarketSegmentFeatureNameValues code,
                                           const std::string& printer) {
    return featureName(static_cast<int>(code), kMarketSegmentNames, kInvalidFeature, "", printer);
}

std::string qmowsConverter::getRenderModeFeatureNameAsString(
    SchemaCode<soap10::qmowsns16__RenderModeFeatureName> code, const std::string& printer) {
    return featureName(
        code.value, kRenderModeNames,
        "Error: getRenderModeFeatureNameAsString in the Web Service system, not valid render mode",
        "unknown-print", printer);
}

std::string qmowsConverter::getMarketSegmentFeatureNameAsString(
    SchemaCode<soap10::qmowsns16__MarketSegmentFeatureName> code, const std::string& printer) {
    return featureName(
        code.value, kFirstMarketSegmentNames,
        "Error: getMarketSegmentFeatureNameAsString in the Web Service system, not valid market segment",
        "unknown-market-segment", printer);
}

// ---- media system: drawers, input devices, overall state ----

namespace {

// Positions 1..last give their own bit, position 0 none; anything else
// asserts and gives bit 0.
template <size_t N>
OptionalBitset<N> flagBit(int code, int last, int line, const char* what, const std::string& printer) {
    if (code == 0) {
        return OptionalBitset<N>(0);
    }
    if (code > 0 && code <= last) {
        return OptionalBitset<N>(uint64_t(1) << code);
    }
    unlisted(line, notValid(what), printer);
    return OptionalBitset<N>(1);
}

// Positions 0..last give position + offset; anything else asserts and gives
// the fallback.
template <class E>
OptionalEnum<E> shifted(int code, int last, int offset, int32_t fallback, int line, const char* what,
                        const std::string& printer) {
    if (code >= 0 && code <= last) {
        return valid<E>(code + offset);
    }
    unlisted(line, notValid(what), printer);
    return valid<E>(fallback);
}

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

OptionalBitset<7> qmowsConverter::fromSchemaToTL(soap20::qmows2ns__DrawerStatusFlagValues code,
                                                 const std::string& printer) {
    return flagBit<7>(code, 6, __LINE__, "status for drawer", printer);
}

OptionalBitset<28> qmowsConverter::fromSchemaToTL(soap20::qmows2ns__InputDeviceStatusFlagValues code,
                                                  const std::string& printer) {
    return flagBit<28>(code, 27, __LINE__, "status for input device", printer);
}

OptionalEnum<IMediaSystemTypes::InstallationType> qmowsConverter::fromSchemaToTL(
    soap20::qmows2ns__MediaSystemInstallationTypeValues code, const std::string& printer) {
    return shifted<IMediaSystemTypes::InstallationType>(code, 2, 1,
                                                        IMediaSystemTypes::InstallationTypeUnknownByTLH,
                                                        __LINE__, "type for installation", printer);
}

OptionalEnum<IMediaSystemTypes::InputId> qmowsConverter::fromSchemaToTL(soap20::qmows2ns__InputIdValues code,
                                                                        const std::string& printer) {
    return shifted<IMediaSystemTypes::InputId>(code, 11, 1, IMediaSystemTypes::InputIdUnknownByTLH, __LINE__,
                                               "id for UI for input device", printer);
}

OptionalEnum<MediaSystemStatus> qmowsConverter::fromSchemaToTL(
    soap20::qmows2ns__MediaSystemStatusFlagValues code, const std::string& printer) {
    return shifted<MediaSystemStatus>(code, 6, 1, MediaSystemStatusUnknownByTLH, __LINE__,
                                      "status for media system", printer);
}

OptionalEnum<IMediaSystemTypes::OutputDeviceType> qmowsConverter::fromSchemaToTL(
    soap20::qmows2ns__OutputDeviceTypeValues code, const std::string& printer) {
    return shifted<IMediaSystemTypes::OutputDeviceType>(code, 4, 0,
                                                        IMediaSystemTypes::OutputDeviceTypeUnknownByTLH,
                                                        __LINE__, "type for output device", printer);
}

OptionalEnum<InputDeviceUserReportedStatus> qmowsConverter::getInputDeviceUserReportedStatus(
    const std::string& text, const std::string& printer) {
    int32_t value = 1;
    for (const char* known : kInputUserStatusTexts) {
        if (text == known) {
            return valid<InputDeviceUserReportedStatus>(value);
        }
        ++value;
    }
    logCore("Error: Invalid value for input device reported user status.", printer, 3);
    return valid<InputDeviceUserReportedStatus>(InputDeviceUserReportedStatusUnknownByTLH);
}

OptionalBitset<31> qmowsConverter::fromSchemaToTL(soap20::qmows2ns__OutputDeviceStatusFlagValues code,
                                                  const std::string& printer) {
    return flagBit<31>(code, 30, __LINE__, "status for output device", printer);
}

OptionalBitset<11> qmowsConverter::fromSchemaToTL(soap20::qmows2ns__OutbinStatusFlagValues code,
                                                  const std::string& printer) {
    return flagBit<11>(code, 10, __LINE__, "status for output bin", printer);
}

OptionalEnum<IMediaSystemTypes::OutputId> qmowsConverter::fromSchemaToTL(
    soap20::qmows2ns__OutputIdValues code, const std::string& printer) {
    return shifted<IMediaSystemTypes::OutputId>(code, 11, 1, IMediaSystemTypes::OutputIdUnknownByTLH,
                                                __LINE__, "id for UI for output device", printer);
}

OptionalEnum<IMediaSystemTypes::OutbinId> qmowsConverter::fromSchemaToTL(
    soap20::qmows2ns__OutbinIdValues code, const std::string& printer) {
    return shifted<IMediaSystemTypes::OutbinId>(code, 7, 1, IMediaSystemTypes::OutbinIdNoValue, __LINE__,
                                                "id for UI for output bin", printer);
}

OptionalEnum<OutputDeviceUserReportedStatus> qmowsConverter::fromSchemaToTL(
    soap20::qmows2ns__OutputDeviceUserReportedStatusValues code, const std::string& printer) {
    return shifted<OutputDeviceUserReportedStatus>(code, 23, 1, OutputDeviceUserReportedStatusUnknownByTLH,
                                                   __LINE__, "user report status", printer);
}

OptionalEnum<OutputDeviceUserReportedStatus> qmowsConverter::getOutputDeviceUserReportedStatus(
    struct soap* soap, const std::string* text, const std::string& printer) {
    soap20::qmows2ns__OutputDeviceUserReportedStatusValues code;
    if (text == nullptr || !WebServiceHost::lookUpSchemaText(
                               soap, *text, soap20::soap_s2qmows2ns__OutputDeviceUserReportedStatusValues,
                               soap20::soap_qmows2ns__OutputDeviceUserReportedStatusValues2s, code)) {
        return valid<OutputDeviceUserReportedStatus>(OutputDeviceUserReportedStatusUnknownByTLH);
    }
    return fromSchemaToTL(code, printer);
}

OptionalEnum<IMediaSystemStatus::CuttingDeviceIdentifier> qmowsConverter::fromSchemaToTL(
    soap20::qmows2ns__CuttingDeviceIdentifierValues code, const std::string& printer) {
    return shifted<IMediaSystemStatus::CuttingDeviceIdentifier>(
        code, 1, 0, IMediaSystemStatus::CuttingDeviceIdentifierUnknownByTLH, __LINE__,
        "identifier for cutting device", printer);
}

OptionalEnum<IMediaSystemStatus::CuttingDeviceType> qmowsConverter::fromSchemaToTL(
    soap20::qmows2ns__CuttingDeviceTypeValues code, const std::string& printer) {
    return shifted<IMediaSystemStatus::CuttingDeviceType>(code, 2, 0,
                                                          IMediaSystemStatus::CuttingDeviceTypeUnknownByTLH,
                                                          __LINE__, "type for cutting device", printer);
}

OptionalEnum<IMediaSystemStatus::CuttingDeviceState> qmowsConverter::fromSchemaToTL(
    soap20::qmows2ns__CuttingDeviceStateValues code, const std::string& printer) {
    return shifted<IMediaSystemStatus::CuttingDeviceState>(
        code, 2, 0, IMediaSystemStatus::CuttingDeviceStateUnknownByTLH, __LINE__,
        "device state for cutting device", printer);
}

OptionalEnum<IMediaSystemStatus::CutterModuleState> qmowsConverter::fromSchemaToTL(
    soap20::qmows2ns__CutterModuleStateValues code, const std::string& printer) {
    return shifted<IMediaSystemStatus::CutterModuleState>(code, 2, 0,
                                                          IMediaSystemStatus::CutterModuleStateUnknownByTLH,
                                                          __LINE__, "state for cutter module", printer);
}

OptionalEnum<IMediaSystemStatus::CuttingDeviceUserReportedStatusValues> qmowsConverter::fromSchemaToTL(
    soap20::qmows2ns__CuttingDeviceUserReportedStatusValues code, const std::string& printer) {
    return shifted<IMediaSystemStatus::CuttingDeviceUserReportedStatusValues>(
        code, 6, 1, IMediaSystemStatus::CuttingDeviceUserReportedUnknownByTLH, __LINE__,
        "status for cutting device user reported status", printer);
}

OptionalBitset<6> qmowsConverter::fromSchemaToTL(soap20::qmows2ns__CuttingDeviceStatusFlagValues code,
                                                 const std::string& printer) {
    return flagBit<6>(code, 5, __LINE__, "status for cutting device", printer);
}

OptionalBitset<3> qmowsConverter::fromSchemaToTL(soap20::qmows2ns__CutterModuleStatusFlagValues code,
                                                 const std::string& printer) {
    return flagBit<3>(code, 2, __LINE__, "status for cutter module", printer);
}

// ---- folders ----

OptionalEnum<IMediaSystemTypes::FolderFinishingUnit> qmowsConverter::fromSchemaToTL(
    soap20::qmows2ns__FolderFinishingUnitTypeValues code, const std::string& printer) {
    return shifted<IMediaSystemTypes::FolderFinishingUnit>(
        code, 3, 0, IMediaSystemTypes::FolderFinishingUnitUnknownByTLH, __LINE__,
        "finishing unit type for folder", printer);
}

OptionalEnum<IMediaSystemTypes::FolderFoldingStyleConfig> qmowsConverter::fromSchemaToTL(
    soap20::qmows2ns__FoldingStyleConfigValues code, const std::string& printer) {
    return shifted<IMediaSystemTypes::FolderFoldingStyleConfig>(
        code, 2, 0, IMediaSystemTypes::FolderFoldingStyleConfigUnknownByTLH, __LINE__,
        "folding style config for folder", printer);
}

OptionalEnum<IMediaSystemTypes::FolderTitleBlockPosition> qmowsConverter::fromSchemaToTL(
    soap20::qmows2ns__FoldingStyleTitleBlockPositionValues code, const std::string& printer) {
    return shifted<IMediaSystemTypes::FolderTitleBlockPosition>(
        code, 4, -1, IMediaSystemTypes::FolderTitleBlockPositionUnknownByTLH, __LINE__,
        "title block position for folder", printer);
}

OptionalEnum<IMediaSystemTypes::FoldingStyleSefLef> qmowsConverter::fromSchemaToTL(
    soap20::qmows2ns__FoldingStyleSefLefValues code, const std::string& printer) {
    return shifted<IMediaSystemTypes::FoldingStyleSefLef>(
        code, 3, 0, IMediaSystemTypes::FoldingStyleSefLefNoValue, __LINE__, "Sef/Lef for folder", printer);
}

OptionalEnum<IMediaSystemTypes::OutputFaceUpDown> qmowsConverter::fromSchemaToTL(
    soap20::qmows2ns__OutputFaceUpDownValues code, const std::string& printer) {
    return shifted<IMediaSystemTypes::OutputFaceUpDown>(code, 2, 0,
                                                        IMediaSystemTypes::OutputFaceUpDownNoValue, __LINE__,
                                                        "face orientation for folder", printer);
}

OptionalEnum<IMediaSystemTypes::FolderFoldingStyleConfig> qmowsConverter::getFoldingStyleConfig(
    struct soap* soap, const std::string* text, const std::string& printer) {
    soap20::qmows2ns__FoldingStyleConfigValues code;
    if (text == nullptr ||
        !WebServiceHost::lookUpSchemaText(soap, *text, soap20::soap_s2qmows2ns__FoldingStyleConfigValues,
                                          soap20::soap_qmows2ns__FoldingStyleConfigValues2s, code)) {
        return valid<IMediaSystemTypes::FolderFoldingStyleConfig>(
            IMediaSystemTypes::FolderFoldingStyleConfigUnknownByTLH);
    }
    return fromSchemaToTL(code, printer);
}

// ---- locale and properties ----

OptionalEnum<ITolvane::Language> qmowsConverter::fromSchemaToTL(
    soap20::qmows2ns__LanguageAndCountryValues code, const std::string& printer) {
    if (code >= 0 && code <= 16) {
        return valid<ITolvane::Language>(code - 1);
    }
    unlisted(__LINE__,
             "Error: fromSchemaToTL in the Web Service system (qmows2ns__LanguageAndCountryValues type), not "
             "valid "
             "status for locale",
             printer);
    return valid<ITolvane::Language>(ITolvane::LanguageNoValue);
}

namespace {

// A value by its VersaDataType position (both generations list the same
// types in the same order; -1 for a type name outside the list); an absent
// text reads as 0, false or "".
Versatype versatypeOf(int type, const std::string* value, const std::string& printer) {
    const std::string text = value != nullptr ? *value : std::string();
    const char* const c = text.c_str();
    switch (type) {
        case soap20::qmows2ns__VersaDataType__VersaBool:
            if (value == nullptr || text == "false" || text == "0") {
                return Versatype(false);
            }
            if (text == "true" || text == "1") {
                return Versatype(true);
            }
            break;
        case soap20::qmows2ns__VersaDataType__VersaInt32:
            return Versatype(static_cast<int32_t>(std::strtol(c, nullptr, 10)));
        case soap20::qmows2ns__VersaDataType__VersaUInt32:
            return Versatype(static_cast<uint32_t>(std::strtoul(c, nullptr, 10)));
        case soap20::qmows2ns__VersaDataType__VersaInt64:
            return Versatype(static_cast<int64_t>(std::strtoll(c, nullptr, 10)));
        case soap20::qmows2ns__VersaDataType__VersaUInt64:
            return Versatype(static_cast<uint64_t>(std::strtoull(c, nullptr, 10)));
        case soap20::qmows2ns__VersaDataType__VersaFloat:
            return Versatype(static_cast<float>(std::strtod(c, nullptr)));
        case soap20::qmows2ns__VersaDataType__VersaDouble:
            return Versatype(std::strtod(c, nullptr));
        case soap20::qmows2ns__VersaDataType__VersaString:
            return Versatype(text);
        default:
            break;
    }
    unlisted(__LINE__, "Error: fromSchemaToTL in the Web Service system, not valid versatype", printer);
    return Versatype();
}

// The texts of both generations' properties (optional in the second).
const std::string* optionalText(const std::string* text) {
    return text;
}
const std::string* optionalText(const std::string& text) {
    return &text;
}

// Keyed by MapKey; a key listed again keeps its first entry and asserts.
template <class Property, class Convert>
PropertyMap propertyMapOf(const std::vector<Property>& properties, Convert&& convert,
                          const std::string& printer) {
    PropertyMap map;
    for (const Property& property : properties) {
        auto text = [](const std::string* value) { return value != nullptr ? *value : std::string(); };
        const bool added =
            map.emplace(text(optionalText(property.MapKey)),
                        PropertyRecord(text(optionalText(property.Name)), convert(property.Versatype)))
                .second;
        if (!added) {
            unlisted(__LINE__, "Error: fromSchemaToTL in the Web Service system, duplicated property",
                     printer);
        }
    }
    return map;
}

}  // namespace

Versatype qmowsConverter::fromSchemaToTL(struct soap* soap, const soap20::qmows2ns__Versatype& value,
                                         const std::string& printer) {
    soap20::qmows2ns__VersaDataType type;
    const bool listed =
        value.Type != nullptr &&
        WebServiceHost::lookUpSchemaText(soap, *value.Type, soap20::soap_s2qmows2ns__VersaDataType,
                                         soap20::soap_qmows2ns__VersaDataType2s, type);
    return versatypeOf(listed ? static_cast<int>(type) : kUnlistedCode, value.Value, printer);
}

PropertyMap qmowsConverter::fromSchemaToTL(struct soap* soap,
                                           const soap20::qmows2ns__PropertyCollection& properties,
                                           const std::string& printer) {
    return propertyMapOf(
        properties.Property,
        [&](const soap20::qmows2ns__Versatype* value) {
            return value != nullptr ? fromSchemaToTL(soap, *value, printer) : Versatype();
        },
        printer);
}

// ---- ink system ----

namespace {

// Codes 0..last of a schema list counted from one below zero; others assert.
template <class E>
OptionalEnum<E> shiftedByOne(int code, int last, const char* message, const std::string& printer) {
    if (code < 0 || code > last) {
        unlisted(__LINE__, message, printer);
        return OptionalEnum<E>(-2);
    }
    return OptionalEnum<E>(code - 1);
}

// Codes 0..N-1 of a schema list as the model values of the table.
template <class E, size_t N>
OptionalEnum<E> fromTable(int code, const int32_t (&table)[N], const std::string& message,
                          const std::string& printer) {
    if (code < 0 || static_cast<size_t>(code) >= N) {
        unlisted(__LINE__, message, printer);
        return valid<E>(0);
    }
    return valid<E>(table[code]);
}

const int32_t kGroupUserStatus[] = {InkGroupMissing,      InkGroupReseat,     InkGroupReplaceAction,
                                    InkGroupSafeStopCiss, InkGroupOutOfAgent, InkGroupExpired,
                                    InkGroupVeryLow,      InkGroupLow,        InkGroupWarning,
                                    InkGroupNonZv,        InkGroupAltered,    InkGroupRecirculationIncomplete,
                                    InkGroupReady};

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

const int32_t kSupplyType[] = {Tolvane::IInkSystemTypes::SupplyTypeSupply,
                               Tolvane::IInkSystemTypes::SupplyTypeReservoir};

const char kInkUserStatusMessage[] =
    "Error: fromSchemaToTL in the Web Service system, not valid user reported "
    "status for inks";

}  // namespace

OptionalEnum<InkAgentType> qmowsConverter::fromSchemaToTL(soap20::qmows2ns__InkAgentTypeValues code,
                                                          const std::string& printer) {
    return shiftedByOne<InkAgentType>(
        static_cast<int>(code), soap20::qmows2ns__InkAgentTypeValues__scratch,
        "Error: fromSchemaToTL in the Web Service system "
        "(qmows2ns__InkAgentTypeValues type), not valid inkAgentType for ink system",
        printer);
}

OptionalEnum<ITolvane::Color> qmowsConverter::fromSchemaToTL(soap20::qmows2ns__ColorValues code,
                                                             const std::string& printer) {
    return shiftedByOne<ITolvane::Color>(static_cast<int>(code),
                                         soap20::qmows2ns__ColorValues__chromatic_green,
                                         "Error: fromSchemaToTL in the Web Service system "
                                         "(qmows2ns__ColorValues type), not valid type for color",
                                         printer);
}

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

OptionalEnum<ISeverityUserReportedStatus::SeverityUserReportedStatus>
qmowsConverter::getSeverityUserReportedStatus(struct soap* soap, const std::string* text,
                                              const std::string& printer) {
    return WebServiceHost::getSeverityUserReportedStatus(soap, text, printer);
}

// ---- printheads ----

namespace {

// Bit code + 1 for the codes 0..last, else the assertion and bit 0.
template <class Set>
Set bitAfter(int code, int last, const char* message, const std::string& printer) {
    if (code < 0 || code > last) {
        unlisted(__LINE__, message, printer);
        return Set(uint64_t{1});
    }
    return Set(uint64_t{1} << (code + 1));
}

// The model's bit of each user-status code, in the schema's order.
const int kPrintheadUserStatusBit[] = {11, 1, 2, 12, 3, 4, 5, 6, 7, 8, 13, 9, 10};

}  // namespace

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

PrintheadUserReportedStatusSet qmowsConverter::fromSchemaToTL(
    soap20::qmows2ns__PrintheadUserReportedStatusValues code, const std::string& printer) {
    const int index = static_cast<int>(code);
    if (index < 0 ||
        index >= static_cast<int>(sizeof kPrintheadUserStatusBit / sizeof kPrintheadUserStatusBit[0])) {
        unlisted(__LINE__,
                 "Error: fromSchemaToTL in the Web Service system, not valid user status for print heads",
                 printer);
        return PrintheadUserReportedStatusSet(uint64_t{1});
    }
    return PrintheadUserReportedStatusSet(uint64_t{1} << kPrintheadUserStatusBit[index]);
}

PrintheadSlotStatusSet qmowsConverter::fromSchemaToTL(soap20::qmows2ns__PrintheadSlotStatusFlagValues code,
                                                      const std::string& printer) {
    return bitAfter<PrintheadSlotStatusSet>(
        static_cast<int>(code), soap20::qmows2ns__PrintheadSlotStatusFlagValues__InReplacement,
        "Error: fromSchemaToTL in the Web Service system, not valid slot status for print heads", printer);
}

OptionalEnum<PrintheadHealthStatus> qmowsConverter::fromSchemaToTL(
    soap20::qmows2ns__PrintheadHealthStatusValues code, const std::string& printer) {
    const int index = static_cast<int>(code);
    if (index < 0 || index > soap20::qmows2ns__PrintheadHealthStatusValues__Altered) {
        unlisted(__LINE__,
                 "Error: fromSchemaToTL in the Web Service system, not valid print head status health",
                 printer);
        return valid<PrintheadHealthStatus>(PrintheadHealthUnknownByTLH);
    }
    return valid<PrintheadHealthStatus>(index + 1);
}

// ---- printer maintenance ----

namespace {

// Code n of 0..last gives n + 1; other codes report and give 0.
template <class E>
OptionalEnum<E> positionPlusOne(int code, int last, const char* message, const std::string& printer,
                                bool asAssertion = true) {
    if (code < 0 || code > last) {
        if (asAssertion) {
            unlisted(__LINE__, message, printer);
        } else {
            logCore(message, printer, LOG_ERROR);
        }
        return valid<E>(0);
    }
    return valid<E>(code + 1);
}

}  // namespace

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

Tolvane::IPrinterMaintenanceTypes::LiquidTankStatus qmowsConverter::fromSchemaToTL(
    soap20::qmows2ns__LiquidTankStatusFlagValues code, const std::string& printer) {
    return bitAfter<Tolvane::IPrinterMaintenanceTypes::LiquidTankStatus>(
        static_cast<int>(code), soap20::qmows2ns__LiquidTankStatusFlagValues__HwError,
        "Error: fromSchemaToTL in the Web Service system, not valid liquid tank status", printer);
}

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

OptionalEnum<Tolvane::IPrinterMaintenanceTypes::LiquidType> qmowsConverter::getLiquidType(
    struct soap* soap, const std::string* text, const std::string& printer) {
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
    if (text == nullptr) {
        logCore("Error: getWasteCollectorStatus not valid value for a waste collector status", printer,
                LOG_ERROR);
        return valid<Tolvane::IPrinterMaintenanceTypes::WasteCollectorState>(0);
    }
    soap20::qmows2ns__WasteCollectorStateValues code;
    if (!WebServiceHost::lookUpSchemaCode(soap, text, soap20::soap_s2qmows2ns__WasteCollectorStateValues,
                                          code)) {
        logCore("Error: getWasteCollectorStatus: gSoap was unable to get the enumerated from value.", printer,
                LOG_ERROR);
        return valid<Tolvane::IPrinterMaintenanceTypes::WasteCollectorState>(0);
    }
    return fromSchemaToTL(code, printer);
}

OptionalEnum<Tolvane::IPrinterMaintenanceTypes::WasteCollectorIdentifier>
qmowsConverter::getWasteCollectorIdentifier(struct soap* soap, const std::string* text,
                                            const std::string& printer) {
    soap20::qmows2ns__WasteCollectorIdentifierValues code;
    if (!WebServiceHost::lookUpSchemaCode(soap, text, soap20::soap_s2qmows2ns__WasteCollectorIdentifierValues,
                                          code)) {
        return valid<Tolvane::IPrinterMaintenanceTypes::WasteCollectorIdentifier>(0);
    }
    return fromSchemaToTL(code, printer);
}

Tolvane::IPrinterMaintenanceTypes::LiquidTankStatus qmowsConverter::getLiquidTankStatus(
    struct soap* soap, const std::vector<std::string>* texts, const std::string& printer) {
    uint64_t bits = 0;
    if (texts != nullptr) {
        for (const std::string& text : *texts) {
            soap20::qmows2ns__LiquidTankStatusFlagValues code;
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
    for (size_t i = 0; i < N; ++i) {
        if (text == names[i]) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

const char* const kCartridgeStatusTexts[] = {"Ready", "AlmostFull", "Full", "Bad Inserted", "Unchecked"};
const char* const kWiperStatusTexts[] = {"Working",     "Unchecked", "New",     "BadInserted", "NotInstalled",
                                         "AlmostEmpty", "Empty",     "Unknown", "BadStatus"};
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

MaintenanceCartridgeStatus qmowsConverter::getCartridgeStatus(const std::vector<std::string>* texts,
                                                              const std::string&) {
    uint64_t bits = 0;
    if (texts != nullptr) {
        for (const std::string& text : *texts) {
            const int index = indexOf(kCartridgeStatusTexts, text);
            bits |= index < 0 ? uint64_t{1} : uint64_t{1} << (index + 1);
        }
    }
    return MaintenanceCartridgeStatus(bits);
}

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
    if (text == nullptr) {
        unlisted(__LINE__, "Error: Not valid wiper state.", printer);
        return valid<Tolvane::IPrinterMaintenanceTypes::WiperState>(0);
    }
    const int index = indexOf(kWiperStateTexts, *text);
    if (index < 0) {
        unlisted(__LINE__, "Error: Not valid wiper state: " + *text, printer);
        return valid<Tolvane::IPrinterMaintenanceTypes::WiperState>(0);
    }
    return valid<Tolvane::IPrinterMaintenanceTypes::WiperState>(index + 1);
}

OptionalEnum<AirflowsKitState> qmowsConverter::getAirflowsKitState(const std::string* text,
                                                                   const std::string& printer) {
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

OptionalEnum<FilterState> qmowsConverter::getFilterState(struct soap* soap, const std::string* text,
                                                         const std::string& printer) {
    soap20::qmows2ns__FilterStateValues code;
    if (!WebServiceHost::lookUpSchemaCode(soap, text, soap20::soap_s2qmows2ns__FilterStateValues, code)) {
        return valid<FilterState>(0);
    }
    return fromSchemaToTL(code, printer);
}

OptionalEnum<CondensateCollectorState> qmowsConverter::getCondensateCollectorState(
    struct soap* soap, const std::string* text, const std::string& printer) {
    soap20::qmows2ns__CondensateCollectorStateValues code;
    if (!WebServiceHost::lookUpSchemaCode(soap, text, soap20::soap_s2qmows2ns__CondensateCollectorStateValues,
                                          code)) {
        return valid<CondensateCollectorState>(0);
    }
    return fromSchemaToTL(code, printer);
}

// ---- ink system, first generation ----

namespace {

const int32_t kGroupFlagStatus[] = {InkGroupReady,   InkGroupLow,         InkGroupVeryLow, InkGroupWarning,
                                    InkGroupWarning, InkGroupWarning,     InkGroupWarning, InkGroupNonZv,
                                    InkGroupAltered, InkGroupSafeStopCiss};

const int32_t kSupplyFlagStatus[] = {
    InkCartridgeReady,       InkCartridgeMissing,   InkCartridgeIncorrect, InkCartridgeIncorrect,
    InkCartridgeLowLevel,    InkCartridgeReseat,    InkCartridgeReady,     InkCartridgeVeryLowLevel,
    InkCartridgeExpired,     InkCartridgeIncorrect, InkCartridgeIncorrect, InkCartridgeNonZv,
    InkCartridgeAltered,     InkCartridgeIncorrect, InkCartridgeReady,     InkCartridgeReplacementChecking,
    InkCartridgeSafeStopCiss};

}  // namespace

std::string qmowsConverter::fromSchemaToTL(SchemaCode<soap10::qmowsns20__InkAgentType> code,
                                           const std::string& printer) {
    if (code.value < 0 || code.value > soap10::qmowsns20__InkAgentType__Glossing) {
        unlisted(__LINE__, notValid("inkAgentType for ink system"), printer);
        return toString(InkAgentUndefined, "");
    }
    return toString(static_cast<InkAgentType>(code.value - 1), "");
}

std::string qmowsConverter::fromSchemaToTL(SchemaCode<soap10::qmowsns15__Color> code,
                                           const std::string& printer) {
    if (code.value < 0 || code.value > soap10::qmowsns15__Color__DigitalBlue2) {
        unlisted(__LINE__, notValid("type for color"), printer);
        return ITolvane::toString(ITolvane::ColorUnknownByTLH, "");
    }
    return ITolvane::toString(static_cast<ITolvane::Color>(code.value - 1), "");
}

OptionalEnum<InkGroupUserReportedStatus> qmowsConverter::fromSchemaToTL(
    SchemaCode<soap10::qmowsns20__UserReportedSlotGroupStatusFlag> code, const std::string& printer) {
    return fromTable<InkGroupUserReportedStatus>(
        code.value, kGroupFlagStatus, notValid("group user reported status for ink groups"), printer);
}

OptionalEnum<InkCartridgeUserReportedStatus> qmowsConverter::fromSchemaToTL(
    SchemaCode<soap10::qmowsns20__UserReportedStatusFlag> code, const std::string& printer) {
    return fromTable<InkCartridgeUserReportedStatus>(code.value, kSupplyFlagStatus,
                                                     notValid("status for user"), printer);
}

// ---- job queues, jobs and pages ----

namespace {

using Tolvane::IJobQueueTypes;
using Tolvane::IJobTypes;

// Schema code -> model value, one table per enumeration and generation.
const int32_t kQueueType1[] = {IJobQueueTypes::QueueTypeGeneric, IJobQueueTypes::QueueTypePrint,
                               IJobQueueTypes::QueueTypeScan,    IJobQueueTypes::QueueTypeDownload,
                               IJobQueueTypes::QueueTypeUpload,  IJobQueueTypes::QueueTypeMaxQueues};
const int32_t kQueueType2[] = {IJobQueueTypes::QueueTypeGeneric,  IJobQueueTypes::QueueTypePrint,
                               IJobQueueTypes::QueueTypeScan,     IJobQueueTypes::QueueTypeCopy,
                               IJobQueueTypes::QueueTypeDownload, IJobQueueTypes::QueueTypeUpload,
                               IJobQueueTypes::QueueTypeMaxQueues};
const int32_t kQueueStatus[] = {IJobQueueTypes::QueueStatusRunning, IJobQueueTypes::QueueStatusPaused,
                                IJobQueueTypes::QueueStatusPauseInProgress};
// The first generation has no PrintFromNetwork, no CancelledByJam.
const int32_t kJobSource1[] = {IJobTypes::JobSourceWeb,
                               IJobTypes::JobSourceIO,
                               IJobTypes::JobSourceScannerExternal,
                               IJobTypes::JobSourceScannerBuiltin,
                               IJobTypes::JobSourceInternal,
                               IJobTypes::JobSourceCalibration,
                               IJobTypes::JobSourceCloud,
                               IJobTypes::JobSourceIPP,
                               IJobTypes::JobSourceUSB,
                               IJobTypes::JobSourceMail,
                               IJobTypes::JobSourceApplication};
const int32_t kJobSource2[] = {IJobTypes::JobSourceWeb,
                               IJobTypes::JobSourceIO,
                               IJobTypes::JobSourceScannerExternal,
                               IJobTypes::JobSourceScannerBuiltin,
                               IJobTypes::JobSourceInternal,
                               IJobTypes::JobSourceCalibration,
                               IJobTypes::JobSourceCloud,
                               IJobTypes::JobSourceIPP,
                               IJobTypes::JobSourceUSB,
                               IJobTypes::JobSourceMail,
                               IJobTypes::JobSourceApplication,
                               IJobTypes::JobSourcePrintFromNetwork};
const int32_t kPrintingOrder[] = {PrintingOrderPrintDirect, PrintingOrderPrintReverse,
                                  PrintingOrderFirstPageOnTop, PrintingOrderLastPageOnTop};
const int32_t kHoldReason1[] = {HoldReasonNone,         HoldReasonPreview,      HoldReasonAccounting,
                                HoldReasonConflict,     HoldReasonAttendedMode, HoldReasonRecoveredFromDisk,
                                HoldReasonPrivacy,      HoldReasonUser,         HoldReasonStackerOpen,
                                HoldReasonManualRelease};
const int32_t kHoldReason2[] = {
    HoldReasonNone,         HoldReasonPreview,       HoldReasonAccounting,        HoldReasonConflict,
    HoldReasonAttendedMode, HoldReasonStackerOpen,   HoldReasonRecoveredFromDisk, HoldReasonPrivacy,
    HoldReasonUser,         HoldReasonManualRelease, HoldReasonManualSheetLoad};
const int32_t kCompletionStatus1[] = {IJobTypes::JobCompletionStatusOk,
                                      IJobTypes::JobCompletionStatusCancelled,
                                      IJobTypes::JobCompletionStatusFailed};
const int32_t kCompletionStatus2[] = {
    IJobTypes::JobCompletionStatusOk, IJobTypes::JobCompletionStatusCancelled,
    IJobTypes::JobCompletionStatusFailed, IJobTypes::JobCompletionStatusCancelledByJam};
const int32_t kJobStatus1[] = {IJobTypes::JobStatusCheckingDestination,
                               IJobTypes::JobStatusConnected,
                               IJobTypes::JobStatusWaitingToDownload,
                               IJobTypes::JobStatusDownloading,
                               IJobTypes::JobStatusWaitingToScan,
                               IJobTypes::JobStatusScanning,
                               IJobTypes::JobStatusWaitingToProcess,
                               IJobTypes::JobStatusProcessing,
                               IJobTypes::JobStatusWaitingToPrint,
                               IJobTypes::JobStatusWaitingToWrite,
                               IJobTypes::JobStatusWriting,
                               IJobTypes::JobStatusOnHold,
                               IJobTypes::JobStatusPaused,
                               IJobTypes::JobStatusConflictBlocked,
                               IJobTypes::JobStatusPreparingToPrint,
                               IJobTypes::JobStatusPrinting,
                               IJobTypes::JobStatusPrintingInANest,
                               IJobTypes::JobStatusDrying,
                               IJobTypes::JobStatusFinishing,
                               IJobTypes::JobStatusEjecting,
                               IJobTypes::JobStatusFolding,
                               IJobTypes::JobStatusCancelling,
                               IJobTypes::JobStatusWaitingForRetrieval,
                               IJobTypes::JobStatusCompleted,
                               IJobTypes::JobStatusDeleting,
                               IJobTypes::JobStatusDeleted,
                               IJobTypes::JobStatusServicing,
                               IJobTypes::JobStatusQueuedInEngine};
const int32_t kCollateType[] = {CollateTypeNone, CollateTypeDocument};
const int32_t kPrivacyLevel[] = {IJobTypes::PrivacyLevelPublic, IJobTypes::PrivacyLevelDelete,
                                 IJobTypes::PrivacyLevelPersonal, IJobTypes::PrivacyLevelPin};
const int32_t kPrintQuality1[] = {PrintQualityFast, PrintQualityNormal, PrintQualityBest};
const int32_t kPrintQuality2[] = {PrintQualityUndefined, PrintQualityAutoselect, PrintQualityFast,
                                  PrintQualityNormal,    PrintQualityBest,       PrintQualityMarvelous,
                                  PrintQualityUnknown};

// The second generation lists Rotating seventh; the other codes keep their
// numbers from WaitingToPrint on.
OptionalEnum<IJobTypes::JobStatus> jobStatus2(int code, const std::string& printer) {
    if (code >= 0 && code <= 6) {
        return valid<IJobTypes::JobStatus>(code + 1);
    }
    if (code == 7) {
        return valid<IJobTypes::JobStatus>(IJobTypes::JobStatusRotating);
    }
    if (code >= 8 && code <= 32) {
        return valid<IJobTypes::JobStatus>(code);
    }
    unlisted(__LINE__, notValid("job status value"), printer);
    return valid<IJobTypes::JobStatus>(IJobTypes::JobStatusUnknownByTLH);
}

OptionalEnum<IJobTypes::RotationType> rotation(int code, const std::string& printer) {
    switch (code) {
        case 0:
            return valid<IJobTypes::RotationType>(IJobTypes::RotationType0);
        case 90:
            return valid<IJobTypes::RotationType>(IJobTypes::RotationType90);
        case 180:
            return valid<IJobTypes::RotationType>(IJobTypes::RotationType180);
        case 270:
            return valid<IJobTypes::RotationType>(IJobTypes::RotationType270);
        case 271:
            return valid<IJobTypes::RotationType>(IJobTypes::RotationTypeAuto);
        default:
            unlisted(__LINE__, notValid("rotation"), printer);
            return valid<IJobTypes::RotationType>(IJobTypes::RotationTypeUnknownByTLH);
    }
}

// User 0, Standard 1 in both generations.
OptionalEnum<FoldingStyleType> foldingStyle(int code, const std::string& printer) {
    if (code == 0 || code == 1) {
        return valid<FoldingStyleType>(code);
    }
    unlisted(__LINE__, notValid("folding style"), printer);
    return valid<FoldingStyleType>(FoldingStyleTypeUnknownByTLH);
}

template <class List>
std::vector<MediaConsumption> mediaConsumption(const List& list) {
    std::vector<MediaConsumption> out;
    out.reserve(list.MediaConsumption.size());
    for (const auto& item : list.MediaConsumption) {
        MediaConsumption entry;
        entry.paperId = item.PaperId != nullptr ? *item.PaperId : std::string();
        entry.paperVendor = item.PaperVendor != nullptr ? *item.PaperVendor : std::string();
        entry.squareAmount = item.SquareAmount != nullptr ? *item.SquareAmount : 0.0;
        entry.linearAmount = item.LinearAmount != nullptr ? *item.LinearAmount : 0.0;
        out.push_back(entry);
    }
    return out;
}

}  // namespace

OptionalEnum<Tolvane::IJobQueueTypes::QueueType> qmowsConverter::fromSchemaToTL(
    SchemaCode<soap10::qmowsns24__JobQueueType> code, const std::string& printer) {
    return fromTable<IJobQueueTypes::QueueType>(code.value, kQueueType1, notValid("job queue type"), printer);
}

OptionalEnum<Tolvane::IJobQueueTypes::QueueType> qmowsConverter::fromSchemaToTL(
    soap20::qmows2ns__JobQueueTypeValues code, const std::string& printer) {
    return fromTable<IJobQueueTypes::QueueType>(code, kQueueType2, notValid("job queue type"), printer);
}

OptionalEnum<Tolvane::IJobQueueTypes::QueueStatus> qmowsConverter::fromSchemaToTL(
    SchemaCode<soap10::qmowsns24__JobQueueStatusFlag> code, const std::string& printer) {
    // An unlisted first-generation status reads as running.
    const OptionalEnum<IJobQueueTypes::QueueStatus> status = fromTable<IJobQueueTypes::QueueStatus>(
        code.value, kQueueStatus, notValid("job queue status value"), printer);
    return status.value == IJobQueueTypes::QueueStatusUnknownByTLH
               ? valid<IJobQueueTypes::QueueStatus>(IJobQueueTypes::QueueStatusRunning)
               : status;
}

OptionalEnum<Tolvane::IJobQueueTypes::QueueStatus> qmowsConverter::fromSchemaToTL(
    soap20::qmows2ns__JobQueueStatusFlagValues code, const std::string& printer) {
    return fromTable<IJobQueueTypes::QueueStatus>(code, kQueueStatus, notValid("job queue status value"),
                                                  printer);
}

OptionalEnum<Tolvane::IJobTypes::JobSource> qmowsConverter::fromSchemaToTL(
    SchemaCode<soap10::qmowsns24__JobSource> code, const std::string& printer) {
    return fromTable<IJobTypes::JobSource>(code.value, kJobSource1, notValid("job source"), printer);
}

OptionalEnum<Tolvane::IJobTypes::JobSource> qmowsConverter::fromSchemaToTL(
    soap20::qmows2ns__JobSourceValues code, const std::string& printer) {
    return fromTable<IJobTypes::JobSource>(code, kJobSource2, notValid("job source"), printer);
}

OptionalEnum<PrintingOrder> qmowsConverter::fromSchemaToTL(SchemaCode<soap10::qmowsns24__PrintingOrder> code,
                                                           const std::string& printer) {
    return fromTable<PrintingOrder>(code.value, kPrintingOrder, notValid("job printing order value"),
                                    printer);
}

OptionalEnum<PrintingOrder> qmowsConverter::fromSchemaToTL(soap20::qmows2ns__PrintingOrderValues code,
                                                           const std::string& printer) {
    return fromTable<PrintingOrder>(code, kPrintingOrder, notValid("job printing order value"), printer);
}

OptionalEnum<HoldReason> qmowsConverter::fromSchemaToTL(SchemaCode<soap10::qmowsns24__JobHoldReason> code,
                                                        const std::string& printer) {
    return fromTable<HoldReason>(code.value, kHoldReason1, notValid("job hold reason value"), printer);
}

OptionalEnum<HoldReason> qmowsConverter::fromSchemaToTL(soap20::qmows2ns__JobHoldReasonValues code,
                                                        const std::string& printer) {
    return fromTable<HoldReason>(code, kHoldReason2, notValid("job hold reason value"), printer);
}

OptionalEnum<Tolvane::IJobTypes::JobCompletionStatus> qmowsConverter::fromSchemaToTL(
    SchemaCode<soap10::qmowsns24__JobCompletionStatusEnum> code, const std::string& printer) {
    return fromTable<IJobTypes::JobCompletionStatus>(code.value, kCompletionStatus1,
                                                     notValid("job completion status value"), printer);
}

OptionalEnum<Tolvane::IJobTypes::JobCompletionStatus> qmowsConverter::fromSchemaToTL(
    soap20::qmows2ns__JobCompletionStatusEnumValues code, const std::string& printer) {
    return fromTable<IJobTypes::JobCompletionStatus>(code, kCompletionStatus2,
                                                     notValid("job completion status value"), printer);
}

OptionalEnum<Tolvane::IJobTypes::JobStatus> qmowsConverter::fromSchemaToTL(
    SchemaCode<soap10::qmowsns24__JobStatusEnum> code, const std::string& printer) {
    return fromTable<IJobTypes::JobStatus>(code.value, kJobStatus1, notValid("job status value"), printer);
}

OptionalEnum<Tolvane::IJobTypes::JobStatus> qmowsConverter::fromSchemaToTL(
    soap20::qmows2ns__JobStatusEnumValues code, const std::string& printer) {
    return jobStatus2(code, printer);
}

OptionalEnum<CollateType> qmowsConverter::fromSchemaToTL(SchemaCode<soap10::qmowsns24__CollateType> code,
                                                         const std::string& printer) {
    return fromTable<CollateType>(code.value, kCollateType, notValid("collate type"), printer);
}

OptionalEnum<CollateType> qmowsConverter::fromSchemaToTL(soap20::qmows2ns__CollateTypeValues code,
                                                         const std::string& printer) {
    return fromTable<CollateType>(code, kCollateType, notValid("collate type"), printer);
}

OptionalEnum<Tolvane::IJobTypes::PrivacyLevel> qmowsConverter::fromSchemaToTL(
    SchemaCode<soap10::qmowsns24__PrivacyLevel> code, const std::string& printer) {
    return fromTable<IJobTypes::PrivacyLevel>(code.value, kPrivacyLevel, notValid("privacy level"), printer);
}

OptionalEnum<Tolvane::IJobTypes::PrivacyLevel> qmowsConverter::fromSchemaToTL(
    soap20::qmows2ns__PrivacyLevelValues code, const std::string& printer) {
    return fromTable<IJobTypes::PrivacyLevel>(code, kPrivacyLevel, notValid("privacy level"), printer);
}

ConflictMask qmowsConverter::fromSchemaToTL(struct soap* soap, const soap10::qmowsns24__ConflictMask& flags,
                                            const std::string& printer) {
    uint64_t bits = 0;
    for (const std::string& text : flags.ConflictFlag) {
        const int code = schemaCode(soap, text, soap10::soap_s2qmowsns24__ConflictFlag).value;
        if (code >= 1 && code <= 14) {
            bits |= uint64_t(1) << code;
        } else if (code != 0) {
            unlisted(__LINE__, notValid("conflict flag"), printer);
        }
    }
    return ConflictMask(bits);
}

ConflictMask qmowsConverter::fromSchemaToTL(soap20::qmows2ns__JobConflictFlagValues code,
                                            const std::string& printer) {
    const int c = static_cast<int>(code);
    if (c >= 0 && c <= 23) {
        return ConflictMask(uint64_t(1) << (c + 1));
    }
    if (c != soap20::qmows2ns__JobConflictFlagValues__MediaThickness &&
        c != soap20::qmows2ns__JobConflictFlagValues__OutputThickness) {
        unlisted(__LINE__, notValid("conflict flag"), printer);
    }
    return ConflictMask(1);
}

OptionalEnum<Tolvane::IJobTypes::RotationType> qmowsConverter::fromSchemaToTL(
    SchemaCode<soap10::qmowsns24__Rotation> code, const std::string& printer) {
    return rotation(code.value, printer);
}

OptionalEnum<Tolvane::IJobTypes::RotationType> qmowsConverter::fromSchemaToTL(
    soap20::qmows2ns__JobRotationValues code, const std::string& printer) {
    return rotation(code, printer);
}

OptionalEnum<PrintQuality> qmowsConverter::fromSchemaToTL(SchemaCode<soap10::qmowsns24__PrintQuality> code,
                                                          const std::string& printer) {
    return fromTable<PrintQuality>(code.value, kPrintQuality1, notValid("print quality"), printer);
}

OptionalEnum<PrintQuality> qmowsConverter::fromSchemaToTL(soap20::qmows2ns__PrintQualityValues code,
                                                          const std::string& printer) {
    return fromTable<PrintQuality>(code, kPrintQuality2, notValid("print quality"), printer);
}

OptionalEnum<FoldingStyleType> qmowsConverter::fromSchemaToTL(
    SchemaCode<soap10::qmowsns24__FoldingStyle> code, const std::string& printer) {
    return foldingStyle(code.value, printer);
}

OptionalEnum<FoldingStyleType> qmowsConverter::fromSchemaToTL(soap20::qmows2ns__FoldingStyleTypeValues code,
                                                              const std::string& printer) {
    return foldingStyle(code, printer);
}

OptionalEnum<IMediaSystemTypes::FolderFoldingStyleConfig> qmowsConverter::fromSchemaToTL(
    SchemaCode<soap10::qmowsns24__FoldingStyleConfig> code, const std::string& printer) {
    // NotFold, User, FolderSelects in the model's order.
    if (code.value >= 0 && code.value <= 2) {
        return valid<IMediaSystemTypes::FolderFoldingStyleConfig>(code.value);
    }
    unlisted(__LINE__, notValid("folding style config"), printer);
    return valid<IMediaSystemTypes::FolderFoldingStyleConfig>(
        IMediaSystemTypes::FolderFoldingStyleConfigUnknownByTLH);
}

// ---- job accounting consumption ----

std::vector<MediaConsumption> qmowsConverter::fromSchemaToTL(
    const soap10::qmowsns24__MediaCollectionConsumption& list) {
    return mediaConsumption(list);
}

std::vector<MediaConsumption> qmowsConverter::fromSchemaToTL(
    const soap20::qmows2ns__MediaCollectionConsumption& list) {
    return mediaConsumption(list);
}

std::vector<InkConsumption> qmowsConverter::fromSchemaToTL(
    struct soap* soap, const soap10::qmowsns24__InkCollectionConsumption& list, const std::string& printer) {
    std::vector<InkConsumption> out;
    out.reserve(list.InkConsumption.size());
    for (const soap10::qmowsns24__InkConsumption& item : list.InkConsumption) {
        InkConsumption entry;
        entry.amount = Volume(0, 0);
        if (item.Amount != nullptr && !firstGenerationVolume(*item.Amount, entry.amount)) {
            unlisted(__LINE__, notValid("ink amount volume unit"), printer);
        }
        // Colour code k is the model's colour k - 1 ("Undefined" -1 ... "DigitalBlue2" 22).
        const int colour = item.InkName != nullptr
                               ? schemaCode(soap, *item.InkName, soap10::soap_s2qmowsns15__Color).value
                               : kUnlistedCode;
        if (colour >= 0 && colour <= soap10::qmowsns15__Color__DigitalBlue2) {
            entry.colour = OptionalEnum<ITolvane::Color>(true, colour - 1);
        } else {
            unlisted(__LINE__, notValid("inkcolor"), printer);
            entry.colour = OptionalEnum<ITolvane::Color>(false, ITolvane::ColorUnknownByTLH);
        }
        out.push_back(entry);
    }
    return out;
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
    return shifted<MediaSystemStatus>(code.value, 6, 1, MediaSystemStatusUnknownByTLH, __LINE__,
                                      "status for media system", printer);
}

OptionalBitset<7> qmowsConverter::fromSchemaToTL(SchemaCode<soap10::qmowsns17__DrawerStatusFlags> code,
                                                 const std::string& printer) {
    return flagBit<7>(code.value, 6, __LINE__, "status for drawer", printer);
}

OptionalBitset<28> qmowsConverter::fromSchemaToTL(SchemaCode<soap10::qmowsns17__InputDeviceStatusFlags> code,
                                                  const std::string& printer) {
    return flagBit<28>(code.value, 15, __LINE__, "status for input device", printer);
}

OptionalEnum<IMediaSystemTypes::InstallationType> qmowsConverter::fromSchemaToTL(
    SchemaCode<soap10::qmowsns17__InstallationType> code, const std::string& printer) {
    return shifted<IMediaSystemTypes::InstallationType>(code.value, 2, 1,
                                                        IMediaSystemTypes::InstallationTypeUnknownByTLH,
                                                        __LINE__, "type for installation", printer);
}

OptionalEnum<IMediaSystemTypes::InputId> qmowsConverter::fromSchemaToTL(
    SchemaCode<soap10::qmowsns15__InputDeviceIdForUI> code, const std::string& printer) {
    return shifted<IMediaSystemTypes::InputId>(code.value, 11, 1, IMediaSystemTypes::InputIdUnknownByTLH,
                                               __LINE__, "id for UI for input device", printer);
}

OptionalEnum<IMediaSystemTypes::OutputDeviceType> qmowsConverter::fromSchemaToTL(
    SchemaCode<soap10::qmowsns17__OutputDeviceType> code, const std::string& printer) {
    return shifted<IMediaSystemTypes::OutputDeviceType>(code.value, 4, 0,
                                                        IMediaSystemTypes::OutputDeviceTypeUnknownByTLH,
                                                        __LINE__, "type for output device", printer);
}

OptionalBitset<31> qmowsConverter::fromSchemaToTL(SchemaCode<soap10::qmowsns17__OutputDeviceStatusFlags> code,
                                                  const std::string& printer) {
    return flagBit<31>(code.value, 29, __LINE__, "status for output device", printer);
}

OptionalBitset<11> qmowsConverter::fromSchemaToTL(SchemaCode<soap10::qmowsns17__OutBinStatusFlags> code,
                                                  const std::string& printer) {
    return flagBit<11>(code.value, 10, __LINE__, "status for output bin", printer);
}

OptionalEnum<IMediaSystemTypes::OutbinId> qmowsConverter::fromSchemaToTL(
    SchemaCode<soap10::qmowsns17__OutBinIdForUI> code, const std::string& printer) {
    return fromTable<IMediaSystemTypes::OutbinId>(code.value, kOutbinIds10,
                                                  notValid("id for UI for output bin"), printer);
}

OptionalEnum<IMediaSystemTypes::OutputId> qmowsConverter::fromSchemaToTL(
    SchemaCode<soap10::qmowsns15__OutputDeviceIdForUI> code, const std::string& printer) {
    return fromTable<IMediaSystemTypes::OutputId>(code.value, kOutputIds10,
                                                  notValid("id for UI for output device"), printer);
}

OptionalEnum<ITolvane::Language> qmowsConverter::fromSchemaToTL(
    SchemaCode<soap10::qmowsns15__LanguageAndCountryType> code, const std::string& printer) {
    if (code.value >= 0 && code.value <= soap10::qmowsns15__LanguageAndCountryType__nl_USCORENL) {
        return valid<ITolvane::Language>(code.value - 1);
    }
    unlisted(__LINE__, notValid("status for locale"), printer);
    return valid<ITolvane::Language>(ITolvane::LanguageNoValue);
}

OptionalEnum<IMediaSystemTypes::FolderFinishingUnit> qmowsConverter::fromSchemaToTL(
    SchemaCode<soap10::qmowsns17__FolderFinishingUnitType> code, const std::string& printer) {
    return shifted<IMediaSystemTypes::FolderFinishingUnit>(
        code.value, 3, 0, IMediaSystemTypes::FolderFinishingUnitUnknownByTLH, __LINE__,
        "finishing unit type for folder", printer);
}

OptionalEnum<IMediaSystemTypes::FolderFoldingStyleConfig> qmowsConverter::fromSchemaToTL(
    SchemaCode<soap10::qmowsns17__FoldingStyleConfig> code, const std::string& printer) {
    return shifted<IMediaSystemTypes::FolderFoldingStyleConfig>(
        code.value, 2, 0, IMediaSystemTypes::FolderFoldingStyleConfigUnknownByTLH, __LINE__,
        "folding style config for folder", printer);
}

OptionalEnum<IMediaSystemTypes::FolderTitleBlockPosition> qmowsConverter::fromSchemaToTL(
    SchemaCode<soap10::qmowsns17__FoldingStyleTitleBlockPosition> code, const std::string& printer) {
    return shifted<IMediaSystemTypes::FolderTitleBlockPosition>(
        code.value, 4, -1, IMediaSystemTypes::FolderTitleBlockPositionUnknownByTLH, __LINE__,
        "title block position for folder", printer);
}

OptionalEnum<IMediaSystemTypes::FoldingStyleSefLef> qmowsConverter::fromSchemaToTL(
    SchemaCode<soap10::qmowsns17__EdgeFirst> code, const std::string& printer) {
    return shifted<IMediaSystemTypes::FoldingStyleSefLef>(code.value, 3, 0,
                                                          IMediaSystemTypes::FoldingStyleSefLefNoValue,
                                                          __LINE__, "Sef/Lef for folder", printer);
}

OptionalEnum<IMediaSystemTypes::OutputFaceUpDown> qmowsConverter::fromSchemaToTL(
    SchemaCode<soap10::qmowsns17__FaceUpDown> code, const std::string& printer) {
    return shifted<IMediaSystemTypes::OutputFaceUpDown>(code.value, 2, 0,
                                                        IMediaSystemTypes::OutputFaceUpDownNoValue, __LINE__,
                                                        "face orientation for folder", printer);
}

Versatype qmowsConverter::fromSchemaToTL(struct soap* soap, const soap10::qmowsns15__Versatype& value,
                                         const std::string& printer) {
    soap10::qmowsns15__VersaDataType type;
    const bool listed =
        WebServiceHost::lookUpSchemaText(soap, value.Type, soap10::soap_s2qmowsns15__VersaDataType,
                                         soap10::soap_qmowsns15__VersaDataType2s, type);
    return versatypeOf(listed ? static_cast<int>(type) : kUnlistedCode, &value.Value, printer);
}

PropertyMap qmowsConverter::fromSchemaToTL(struct soap* soap,
                                           const soap10::qmowsns15__PropertyCollection& properties,
                                           const std::string& printer) {
    return propertyMapOf(
        properties.Property,
        [&](const soap10::qmowsns15__Versatype* value) {
            return value != nullptr ? fromSchemaToTL(soap, *value, printer) : Versatype();
        },
        printer);
}
