// The schema converter's language and property conversions.
#include "WS/schema/WSSchemaConverter.h"

#include <cstdint>
#include <cstdlib>

#include "WS/schema/SchemaConversionSupport.h"
#include "WS/schema/SchemaTextLookUp.h"

using schemaconversion::notValid;
using schemaconversion::unlisted;
using schemaconversion::valid;

// ---- locale and properties ----

OptionalEnum<ITolvane::Language> qmowsConverter::fromSchemaToTL(
    soap20::qmows2ns__LanguageAndCountryValues code, const std::string& printer) {
    // Model languages are numbered one below the schema positions: position 0 gives -1, position 1
    // gives 0 and position 16 gives 15.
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
    // A local copy keeps the buffer behind c alive for the whole switch and lets the numeric cases
    // parse an absent text as an empty one, which yields 0.
    const std::string text = value != nullptr ? *value : std::string();
    const char* const c = text.c_str();
    switch (type) {
        case soap20::qmows2ns__VersaDataType__VersaBool:
            // Absent and empty differ here: a null value is false, but a present empty text
            // matches none of the four spellings and is reported below.
            if (value == nullptr || text == "false" || text == "0") {
                return Versatype(false);
            }
            if (text == "true" || text == "1") {
                return Versatype(true);
            }
            break;
        case soap20::qmows2ns__VersaDataType__VersaInt32:
            // The strto functions read the leading number and ignore the rest, so "12abc" gives 12
            // and "abc" gives 0, with no report. Base 10 is fixed, so "0x10" gives 0.
            return Versatype(static_cast<int32_t>(std::strtol(c, nullptr, 10)));
        case soap20::qmows2ns__VersaDataType__VersaUInt32:
            return Versatype(static_cast<uint32_t>(std::strtoul(c, nullptr, 10)));
        case soap20::qmows2ns__VersaDataType__VersaInt64:
            // The 64-bit types need the long long parsers, since long has only 32 bits on some
            // platforms. Values out of range are clamped to the limits by strtoll and strtoull.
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
    // Reached by an unlisted type and by a boolean text that is not one of the accepted spellings;
    // the result is a default Versatype.
    unlisted(__LINE__, "Error: fromSchemaToTL in the Web Service system, not valid versatype", printer);
    return Versatype();
}

// The texts of both generations' properties (optional in the second).
const std::string* optionalText(const std::string* text) {
    // The two overloads let propertyMapOf handle pointer members and plain string members with one
    // body. The pointer refers into the property, so it is valid only as long as the property is.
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
        // The record is built before emplace looks up the key, so a duplicate's value is still
        // converted and may be reported itself. Properties without a MapKey all use the empty key,
        // so the second of them counts as a duplicate.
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
    // Assigned by the lookup and read only if listed is true; the null test on Type guards the
    // dereference in the lookup's arguments.
    soap20::qmows2ns__VersaDataType type;
    const bool listed =
        value.Type != nullptr &&
        WebServiceHost::lookUpSchemaText(soap, *value.Type, soap20::soap_s2qmows2ns__VersaDataType,
                                         soap20::soap_qmows2ns__VersaDataType2s, type);
    // A missing or unknown type name is passed on as kUnlistedCode, so versatypeOf does the
    // reporting in one place.
    return versatypeOf(listed ? static_cast<int>(type) : kUnlistedCode, value.Value, printer);
}

PropertyMap qmowsConverter::fromSchemaToTL(struct soap* soap,
                                           const soap20::qmows2ns__PropertyCollection& properties,
                                           const std::string& printer) {
    return propertyMapOf(
        properties.Property,
        [&](const soap20::qmows2ns__Versatype* value) {
            // A property without a value stays in the map under its key with a default Versatype,
            // and nothing is reported.
            return value != nullptr ? fromSchemaToTL(soap, *value, printer) : Versatype();
        },
        printer);
}

OptionalEnum<ITolvane::Language> qmowsConverter::fromSchemaToTL(
    SchemaCode<soap10::qmowsns15__LanguageAndCountryType> code, const std::string& printer) {
    // The upper limit is the enumerator itself, so it follows the generated enum if that is
    // renumbered; the shift by -1 is the same as in the second generation.
    if (code.value >= 0 && code.value <= soap10::qmowsns15__LanguageAndCountryType__nl_USCORENL) {
        return valid<ITolvane::Language>(code.value - 1);
    }
    unlisted(__LINE__, notValid("status for locale"), printer);
    return valid<ITolvane::Language>(ITolvane::LanguageNoValue);
}

Versatype qmowsConverter::fromSchemaToTL(struct soap* soap, const soap10::qmowsns15__Versatype& value,
                                         const std::string& printer) {
    soap10::qmowsns15__VersaDataType type;
    const bool listed =
        WebServiceHost::lookUpSchemaText(soap, value.Type, soap10::soap_s2qmowsns15__VersaDataType,
                                         soap10::soap_qmowsns15__VersaDataType2s, type);
    // The cast is sound only while both generations number their types alike, because versatypeOf
    // switches on the second generation's enumerators. The text's address is never null here, so
    // an empty boolean is reported and does not read as false.
    return versatypeOf(listed ? static_cast<int>(type) : kUnlistedCode, &value.Value, printer);
}

PropertyMap qmowsConverter::fromSchemaToTL(struct soap* soap,
                                           const soap10::qmowsns15__PropertyCollection& properties,
                                           const std::string& printer) {
    return propertyMapOf(
        properties.Property,
        [&](const soap10::qmowsns15__Versatype* value) {
            // The pointer's type selects the first generation's Versatype overload; the duplicate
            // and empty key rules of propertyMapOf apply unchanged.
            return value != nullptr ? fromSchemaToTL(soap, *value, printer) : Versatype();
        },
        printer);
}
