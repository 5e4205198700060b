/*
 * Maps codes, unit texts and decimal texts from both schema generations onto model values, and a
 * few model values back onto schema codes. Most overloads only reduce their argument to a plain
 * int and pass it to a helper, so that generations with the same numbering share one range check.
 * First-generation texts come in through schemaCode, which tries the binding's look-up and then
 * decimalCode; a text that fails both becomes kUnlistedCode and lands in a helper's fallback
 * branch. Fallback branches that report do so through unlisted and then return an ordinary value,
 * so callers carry on without an error path.
 */
#include "WS/schema/WSSchemaConverter.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "WS/schema/ParseStreamValue.h"
#include "WS/schema/SchemaConversionSupport.h"
#include "printer/core/CoreLog.h"
#include "printer/core/TruncateReal.h"

// The converter's device status, power mode, alert, settings and unit
// conversions; the media, paper, ink, maintenance and job conversions are in
// WSSchemaConverter<Area>.cpp beside this file.

namespace {

const char kUnit[] = "WS/WSSchemaConverter";
// One millilitre is 10^9 picolitres, so the remainder of a division by this is below 10^9 in
// magnitude and always fits the 32-bit second part of a Volume.
constexpr int64_t kPicolitresPerMillilitre = 1000000000;

// Whole picolitres, carried into millilitres; values beyond the model's
// 32-bit millilitres saturate instead of overflowing.
Volume picolitresToVolume(double picolitres) {
    const int64_t total = truncateReal<int64_t>(picolitres);
    // Division and remainder both round toward zero, so the two parts never have opposite signs:
    // 2500000000 pl gives 2 and 500000000, and -1500000000 pl gives -1 and -500000000.
    const int64_t millilitres = total / kPicolitresPerMillilitre;
    const int64_t rest = total % kPicolitresPerMillilitre;
    // The test runs on the 64-bit value, before the narrowing casts below. A saturated result
    // drops the picolitre remainder and sets the second part to 0.
    if (millilitres > INT32_MAX || millilitres < INT32_MIN) {
        return Volume(millilitres > 0 ? INT32_MAX : INT32_MIN, 0);
    }
    return Volume(static_cast<int32_t>(millilitres), static_cast<int32_t>(rest));
}

// The fraction of a millilitre is lost, not carried into the picolitre part: 12.7 ml gives 12 and
// 0. Callers holding litres must therefore scale before calling, not after.
Volume millilitresToVolume(float millilitres) {
    return Volume(truncateReal<int32_t>(millilitres), 0);
}

// The first-generation unit texts at their codes.
struct UnitText {
    const char* text;
    int code;
};
const UnitText kDimensionUnits[] = {{"m", 109}, {"cm", 110}, {"mm", 111}, {"micron", 112}, {"in", 113}};
const UnitText kVolumeUnits[] = {{"l", 108}, {"cc", 109}, {"pl", 110}, {"ml", 111}};

// Compares exactly, case included, so "MM" is not "mm". A miss returns -1, which no table uses,
// and so reaches the default branch of the caller's switch. N is deduced from the array, so the
// loop follows the table's length.
template <size_t N>
int unitCode(const UnitText (&table)[N], const std::string& text) {
    for (const UnitText& unit : table) {
        if (text == unit.text) {
            return unit.code;
        }
    }
    return qmowsConverter::kUnlistedCode;
}

// The single-precision Value of a dimension, volume or distance record; a
// text that is no such number reads 0 with its error line, so that one bad
// value loses only itself.
float recordValue(const std::string& text, const char* converter, const char* element,
                  const std::string& printer) {
    return WebServiceHost::readDecimalText<float>(&text, 0.0f, converter, element, printer);
}

}  // namespace

namespace schemaconversion {

// The line comes from the caller's __LINE__. A helper shared by several overloads passes its own
// line, so the log shows which table failed but not which overload was called.
void unlisted(int line, const std::string& message, const std::string& printer) {
    reportAssertion(kUnit, line, message, printer);
}

std::string notValid(const char* what) {
    return std::string("Error: fromSchemaToTL in the Web Service system, not valid ") + what;
}

// Returns false for an unlisted unit, leaving out untouched and asserting nothing, so each caller
// chooses its own message and fallback. The number is read before the unit is checked, so a bad
// number is logged even when the unit is unlisted too.
bool firstGenerationVolume(const soap10::qmowsns15__Volume& capacity, Volume& out,
                           const std::string& printer) {
    const float value =
        recordValue(capacity.Value, "qmowsConverter::fromCapacityToVolume", "Volume/Value", printer);
    switch (unitCode(kVolumeUnits, capacity.Unit)) {
        case 108:
            // Scaling comes before the truncation in millilitresToVolume, so parts of a litre
            // survive: 1.5 l becomes 1500 ml, where truncating first would give 1000.
            out = millilitresToVolume(value * 1000.0f);
            return true;
        // A cubic centimetre is a millilitre, so both units take the value unscaled.
        case 109:
        case 111:
            out = millilitresToVolume(value);
            return true;
        case 110:
            // The value was read in single precision, which holds whole numbers exactly only up to
            // 16777216. Larger picolitre counts may already be rounded before they are widened to
            // double here.
            out = picolitresToVolume(value);
            return true;
        default:
            return false;
    }
}

}  // namespace schemaconversion

using schemaconversion::firstGenerationVolume;
using schemaconversion::notValid;
using schemaconversion::unlisted;
using schemaconversion::valid;

// ---- units ----

Length qmowsConverter::fromDimensionToMicrons(const soap10::qmowsns15__Dimension& dimension,
                                              const std::string& printer) {
    const float value =
        recordValue(dimension.Value, "qmowsConverter::fromDimensionToMicrons", "Dimension/Value", printer);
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
            // Inches are not converted: 36 in stays 36, with one unit per inch. Despite the
            // method's name, a reader of the result must take the scale into account.
            return Length(1.0, static_cast<double>(value));
        default:
            unlisted(__LINE__,
                     "Error: fromDimensionToMicrons in the Web Service system, not valid unit format",
                     printer);
            // The fallback has a scale of 0, which tells it from a real zero measurement, whose
            // scale is 25400 or 1.
            return Length(0.0, 0.0);
    }
}

// Same scaling as the first-generation overload, but the codes come from another list: only 109,
// metres, is common to both. Passing a code from kDimensionUnits would reach the default branch
// or, for a code the lists share, the wrong meaning. The parameter hides the unitCode template
// here, so the switch tests the caller's number.
Length qmowsConverter::fromDimensionToMicrons(const soap20::qmows2ns__Dimension& dimension, int unitCode,
                                              const std::string& printer) {
    const float value =
        recordValue(dimension.Value, "qmowsConverter::fromDimensionToMicrons", "Dimension/Value", printer);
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
    // firstGenerationVolume writes this only on success, so after the assertion the zero volume
    // set here is what goes back.
    Volume out(0, 0);
    if (!firstGenerationVolume(capacity, out, printer)) {
        unlisted(__LINE__, "Error: fromCapacityToVolume in the Web Service system, not valid unit format",
                 printer);
    }
    return out;
}

Volume qmowsConverter::fromCapacityToVolume(struct soap* soap, const soap20::qmows2ns__Volume& capacity,
                                            const std::string& printer) {
    soap20::qmows2ns__UnitValues unit;
    // The look-up must succeed before unit is read, as it has no initial value. Returning here
    // also skips the number, so an unknown unit text gives its assertion and no second log line
    // about the value.
    if (soap20::soap_s2qmows2ns__UnitValues(soap, capacity.Unit.c_str(), &unit) != SOAP_OK) {
        unlisted(__LINE__, "Error: fromCapacityToVolume in the Web Service system, not valid unit format",
                 printer);
        return Volume(0, 0);
    }
    const float value =
        recordValue(capacity.Value, "qmowsConverter::fromCapacityToVolume", "Volume/Value", printer);
    // Code 108 is scaled as litres, 135 is taken as millilitres and 137 as picolitres. These
    // numbers belong to the second-generation list; in kVolumeUnits only 108 has the same meaning.
    switch (static_cast<int>(unit)) {
        case 108:
            return millilitresToVolume(value * 1000.0f);
        case 135:
            return millilitresToVolume(value);
        case 137:
            return picolitresToVolume(value);
        // Reached by a unit the schema does list but which is handled by no case above. The
        // message differs from the one for an unknown text, so the log separates the two.
        default:
            unlisted(__LINE__, "Error: fromCapacityToVolume in the Web Service system, not a volume format",
                     printer);
            return Volume(0, 0);
    }
}

Distance qmowsConverter::getMetricDistance(const soap20::qmows2ns__MetricDistance* distance,
                                           const std::string& printer) {
    // The record is tested before its member, and both before the dereference below. An absent
    // record and an absent unit give the same message and a zero distance.
    if (distance == nullptr || distance->UnitsPerInch == nullptr) {
        unlisted(__LINE__, "Error: Not valid distance units", printer);
        return Distance(0, 0u);
    }
    // One unit text is accepted, compared exactly. Any other is added to the message, since the
    // text is the only clue to what the printer sent.
    if (*distance->UnitsPerInch != "UnitsPerInch") {
        unlisted(__LINE__, "Error: Not valid distance units: " + *distance->UnitsPerInch, printer);
        return Distance(0, 0u);
    }
    return Distance(
        recordValue(distance->Value, "qmowsConverter::getMetricDistance", "MetricDistance/Value", printer),
        1.0f);
}

// ---- device status, activities, legacy status, power mode, alerts ----

namespace {

// Device-status codes 0..8 are the model's statuses 1..9 in both generations.
OptionalEnum<PrinterStatus> deviceStatus(int code, const std::string& printer) {
    // Code 0 gives 1 and code 8 gives 9. Both ends are checked before the addition, so the
    // kUnlistedCode of -1 is reported and does not turn into status 0.
    if (code >= 0 && code <= 8) {
        return valid<PrinterStatus>(code + 1);
    }
    unlisted(__LINE__, notValid("device status"), printer);
    return valid<PrinterStatus>(PrinterStatusUnknownByTLH);
}

OptionalEnum<DeviceStatusSeverity> deviceStatusSeverity(int code, const std::string& printer) {
    // Codes 0..3 become 1..4 by the same shift as the device status.
    if (code >= 0 && code <= 3) {
        return valid<DeviceStatusSeverity>(code + 1);
    }
    unlisted(__LINE__, notValid("device status severity"), printer);
    return valid<DeviceStatusSeverity>(DeviceStatusSeverityUnknownByTLH);
}

OptionalEnum<DeviceActivityType> activityType(int code, const std::string& printer) {
    // Codes 0..2 become 1..3; anything else is reported and read as unknown.
    if (code >= 0 && code <= 2) {
        return valid<DeviceActivityType>(code + 1);
    }
    unlisted(__LINE__, notValid("activity type"), printer);
    return valid<DeviceActivityType>(DeviceActivityTypeUnknownByTLH);
}

// Mapped by name, so this does not depend on the model's numbering. PowerModeUnlisted means a mode
// was sent but is not known here, while getPowerMode uses PowerModeNotStated when there is none to
// convert.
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

// Unlike its neighbours this casts the code unshifted, so the model's first three severities must
// keep the schema's order. The result is a bare enumeration with no valid flag, and
// SeverityNotWritten is the only sign of an unlisted code.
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
    // Wrapping the code selects the SchemaCode overload below, so the first-generation order is
    // written down once.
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
            // From 3 on the shift by one holds again: 3 gives 4 and 9 gives 10.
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
    // This generation needs no exception for Printing and Processing, and its list runs to 14, so
    // 0..14 become 1..15. That is why the two generations do not share a helper here.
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
    // Codes 0..5 become 1..6.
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
    // Undoes the shift of the reading direction: the first model id, 1, goes out as position 0 and
    // the twelfth as 11. The check relies on InputIdDefault and InputIdRigid staying the ends of
    // an unbroken run; an id added after InputIdRigid would be reported and sent as Default.
    if (value >= IMediaSystemTypes::InputIdDefault && value <= IMediaSystemTypes::InputIdRigid) {
        return static_cast<soap20::qmows2ns__InputIdValues>(value - 1);
    }
    // An unknown id is a normal state of the model, so it becomes Default without an assertion.
    // Only values outside the enumeration's known range are reported.
    if (value != IMediaSystemTypes::InputIdUnknownByTLH) {
        unlisted(__LINE__, notValid("qmows2ns__InputIdValues Id"), printer);
    }
    return soap20::qmows2ns__InputIdValues__Default;
}

soap20::qmows2ns__OutputIdValues qmowsConverter::fromTLToSchema(IMediaSystemTypes::OutputId value,
                                                                const std::string& printer) {
    // Same rule as for the input ids, with OutputIdGenericAccessory as the upper end, which must
    // move if an output id is added after it.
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
        // Unknown shares the result of Normal silently; the default branch returns the same value
        // but reports it first.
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
    // parsed is returned only when fromString succeeds. A null text and an unreadable one both end
    // as unknown, told apart by their messages.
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
    // Both pointers are checked before the mode's text is dereferenced. Absence is silent, whereas
    // a text that is present goes through schemaCode: "1" reads as code 1, power save, and "7" is
    // reported and gives PowerModeUnlisted.
    if (powerState == nullptr || powerState->PowerMode == nullptr) {
        return valid<PowerMode>(PowerModeNotStated);
    }
    return fromSchemaToTL(schemaCode(soap, *powerState->PowerMode, soap10::soap_s2qmowsns15__PowerMode),
                          printer);
}

OptionalEnum<PowerMode> qmowsConverter::getPowerMode(struct soap* soap, const std::string* text,
                                                     const std::string& printer) {
    soap20::qmows2ns__PowerModeValues code;
    // The null test must come first because the look-up takes the characters. Here a text the
    // schema does not list counts as not stated, without a report and without trying it as a
    // decimal; only a listed code above 2 can reach the assertion in powerMode.
    if (text == nullptr || soap20::soap_s2qmows2ns__PowerModeValues(soap, text->c_str(), &code) != SOAP_OK) {
        return valid<PowerMode>(PowerModeNotStated);
    }
    return fromSchemaToTL(code, printer);
}

int qmowsConverter::decimalCode(const std::string& text) {
    // Ten digits are enough for INT32_MAX, 2147483647, and the largest ten-digit number still fits
    // 64 bits, so the sum below cannot overflow.
    if (text.empty() || text.size() > 10) {
        return kUnlistedCode;
    }
    int64_t value = 0;
    for (char c : text) {
        // Signs, blanks and points are refused along with letters, so a negative result can only
        // be kUnlistedCode. Leading zeros pass: "007" gives 7.
        if (c < '0' || c > '9') {
            return kUnlistedCode;
        }
        // "271" builds up as 2, 27, 271.
        value = value * 10 + (c - '0');
    }
    // The range is checked after the loop, on the 64-bit value: "2147483648" has ten digits but
    // gives kUnlistedCode.
    return value <= INT32_MAX ? static_cast<int>(value) : kUnlistedCode;
}

std::string qmowsConverter::fromSchemaToTL(struct soap* soap, soap10::qmowsns16__DeviceRegionType code) {
    const char* text = soap10::soap_qmowsns16__DeviceRegionType2s(soap, code);
    // Building a std::string from a null pointer is undefined, so a missing text becomes an empty
    // string. No printer name is passed in, and nothing is logged.
    return text != nullptr ? std::string(text) : std::string();
}

namespace {

// Shared by the four second-generation overloads below, so the text alone does not tell which name
// table was missed.
const char kInvalidFeature[] = "fromSchemaToTL invalid value for InterpreterFeature";

// The code is the index into names, so the order of a table is its mapping and inserting a name in
// the middle shifts the ones after it. N follows the array, so a name added at the end extends the
// accepted range by itself.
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
// Differs from kInterpreterNames only at code 7, "drp" in place of "direct-print", so the two
// tables cannot be merged.
const char* const kDocumentFormatNames[] = {"tiff", "jpg", "zvgl2", "pdf", "ps", "cals", "pcl3gui", "drp"};
// Serves both generations, which number the render modes alike: code 0 is "color-print" in each.
const char* const kRenderModeNames[] = {"color-print", "grayscale-print", "trueblack-print",
                                        "monochrome-print"};
const char* const kMarketSegmentNames[] = {"print-quality-sulvet", "print-quality-orvane"};
// The first generation lists the segments the other way round: code 0 is "print-quality-orvane"
// here but "print-quality-sulvet" in kMarketSegmentNames. Using the wrong table would swap the
// names with no assertion, since both codes are in range.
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
    // An unreadable text arrives as -1, fails the range check and gets a readable placeholder,
    // where the second-generation overload returns an empty string.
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
