// The Identification tree reader of both schema generations: the printer's
// names, numbers, firmware, region, width, interface version and its six
// feature dictionaries, written through the identification setter.
#include <cctype>
#include <cstdint>
#include <string>
#include <vector>

#include "WS/documents/WSSession.h"
#include "WS/retrieval/WSRetrieval.h"
#include "WS/schema/ParseStreamValue.h"
#include "WS/schema/WSSchemaConverter.h"
#include "printer/core/CoreLog.h"
#include "printer/status/IIdentificationSetter.h"
#include "soap10H.h"
#include "soap20H.h"

namespace WebServiceHost {

namespace {

using FeatureMap = IIdentification::FeatureMap;

// Keeps an absent element apart from an empty one: a null string gives a null pointer, an empty
// string gives "". The pointer is borrowed from the string, so it must be used while that string
// is alive.
const char* textOf(const std::string* text) {
    return text != nullptr ? text->c_str() : nullptr;
}

// A later entry with a key already present is not added.
void addEntry(FeatureMap& map, const std::string& key, const Versatype& value) {
    map.emplace(key, value);
}

// The InterfaceVersion's three numbers, split at its dots from the end (a
// final dot keeps the whole remaining text as one part). False for another
// number of parts, or a part that does not start with a digit or does not
// fit 32 bits.
bool readVersion(const std::string& text, uint32_t (&numbers)[3]) {
    std::vector<std::string> parts;
    std::string rest = text;
    // Each turn takes the text after the last dot and puts it in front, so the parts end up in
    // written order: "2.10.3" yields 3, then 10, then 2. With "2.10.3." the dot is last, the whole
    // text becomes one part, and the count below refuses it. An empty text gives no parts.
    while (!rest.empty()) {
        const size_t dot = rest.rfind('.');
        if (dot != std::string::npos && dot + 1 != rest.size()) {
            parts.insert(parts.begin(), rest.substr(dot + 1));
            // Erasing from the dot onwards drops the dot as well; the rest gets shorter on each
            // turn, which is what ends the loop.
            rest.erase(dot);
        } else {
            parts.insert(parts.begin(), rest);
            rest.clear();
        }
    }
    if (parts.size() != 3) {
        return false;
    }
    for (size_t i = 0; i < 3; ++i) {
        const std::string& part = parts[i];
        // The cast matters because isdigit is undefined for negative values, which a plain char
        // can hold for bytes above 127.
        if (part.empty() || !std::isdigit(static_cast<unsigned char>(part[0]))) {
            return false;
        }
        uint64_t value = 0;
        // Reading stops at the first character that is no digit, so a part such as "12b" counts as
        // 12.
        for (size_t j = 0; j < part.size() && std::isdigit(static_cast<unsigned char>(part[j])); ++j) {
            value = value * 10 + static_cast<uint64_t>(part[j] - '0');
            // Tested after each digit, so value is at most UINT32_MAX before the next
            // multiplication and the 64-bit sum cannot overflow. 4294967295 passes and 4294967296
            // is refused.
            if (value > UINT32_MAX) {
                return false;
            }
        }
        // The numbers are stored as the parts pass, so a failure at the third part leaves the
        // first two already overwritten. Callers may use the array only after a true result.
        numbers[i] = static_cast<uint32_t>(value);
    }
    return true;
}

// The two halves of one message; readIdentification joins them with a run of blanks whose length
// depends on the generation.
const char kRenderModesMissing[] = "Identification WS is not reporting render modes.";
const char kRenderModesDefault[] = "Returning true for all render modes so clients allow all of them";

}  // namespace

int qmowsRetrieval::updateIdentification(const std::string& path, bool alreadyRead) {
    int type = 0;
    // Both calls receive type by name, and applyIdentification relies on it to choose the reader.
    // The member flag decides only where the tree comes from; the handling afterwards is the same.
    void* root = m_signedIdentificationEnabled ? m_session->getSignedTree(path, type)
                                               : m_session->getTree(path, type, "Identification");
    return applyIdentification(root, type, alreadyRead);
}

// The root is untyped, so the type tag alone decides which structure it is cast to. A caller must
// pass the tag that belongs to this root; with a tag of neither generation the setter is not
// touched.
int qmowsRetrieval::applyIdentification(const void* root, int type, bool alreadyRead) {
    if (root == nullptr) {
        logIdent("Invalid or unknown Identification object", m_printerAddress);
        return ReadFailed;
    }
    if (type == SOAP_TYPE_soap10_qmowsns16__Identification) {
        logIdent("using SOAP_TYPE_soap10__qmowsns16__Identification", m_printerAddress);
        return updateIdentification_10(root, alreadyRead);
    }
    if (type == SOAP_TYPE_soap20_qmows2ns__Identification) {
        logIdent("using SOAP_TYPE_soap20__qmows2ns__Identification", m_printerAddress);
        return updateIdentification_20(root, alreadyRead);
    }
    logIdent("Unexpected Identification object", m_printerAddress);
    return ReadFailed;
}

// Both generations' readers: the fields, then the six features, with the
// generation's key of each dictionary entry.
template <class Root, class KeyOf>
int qmowsRetrieval::readIdentification(const Root* root, bool alreadyRead, int renderModeBlanks,
                                       KeyOf&& keyOf) {
    // Only a null root makes this reader fail. A missing part further down is asserted or replaced
    // by defaults, the remaining parts are still written, and the result is ReadOk.
    if (root == nullptr) {
        assertion(__LINE__, "Error: WS didn't return an identification object!");
        return ReadFailed;
    }
    Tolvane::IIdentificationSetter* setter = m_identificationSetter;
    // Without a setter there is nowhere to write the values, which counts as success, not as a
    // failed read.
    if (setter == nullptr) {
        return ReadOk;
    }
    if (root->Fields == nullptr) {
        assertion(__LINE__, "Error: attribute Fields not set in identification!");
    } else {
        const auto& fields = *root->Fields;
        setter->setPrinterName(textOf(fields.PrinterName));
        setter->setModelName(textOf(fields.ModelName));
        setter->setPartNumber(textOf(fields.PartNumber));
        setter->setModelNumber(textOf(fields.ModelNumber));
        setter->setSerialNumber(textOf(fields.SerialNumber));
        setter->setReleaseName(textOf(fields.FwReleaseName));
        setter->setReleaseDate(textOf(fields.FwReleaseDate));
        // The text is kept in a local because the setter gets a pointer into it, which has to stay
        // valid during the call. For an absent region the local is empty, but the setter is given
        // null.
        const std::string region = keyOf.region(fields.DeviceRegion);
        setter->setDeviceRegion(fields.DeviceRegion != nullptr ? region.c_str() : nullptr);
        // Unlike the names above, which are passed on as null when absent, a missing width leaves
        // the setter uncalled and its earlier width unchanged by this read.
        if (fields.PrinterWidth != nullptr) {
            setter->setMachineWidth(keyOf.width(*fields.PrinterWidth));
        }
        uint32_t version[3] = {0, 0, 0};
        // The version is set as a whole or not at all: a text such as "2.10" fails in readVersion
        // and no partial version reaches the setter.
        if (fields.InterfaceVersion != nullptr && readVersion(*fields.InterfaceVersion, version)) {
            setter->setVersion(version[0], version[1], version[2]);
        }
    }

    // This pointer may be null. Each section below tests it again, so that a missing parent still
    // gives every dictionary its own message or defaults.
    const auto* dictionaries = root->FeatureDictionaries;
    if (dictionaries == nullptr || dictionaries->ExternalLicenses == nullptr) {
        assertion(__LINE__,
                  "Error: attribute ExternalLicenses in FeatureDictionaries not set in identification!");
    } else {
        FeatureMap licenses;
        FeatureMap expirations;
        // Being listed is enough for a licence to read true; the expiry map gets an entry only
        // where seconds are given. If one name comes first without seconds and then with 60,
        // licences keeps the first true and the expiry map still gets 60.
        for (const auto& entry : dictionaries->ExternalLicenses->License) {
            if (entry.Name == nullptr) {
                continue;
            }
            addEntry(licenses, *entry.Name, Versatype(true));
            if (entry.RemainingSeconds != nullptr) {
                addEntry(expirations, *entry.Name, Versatype(static_cast<uint32_t>(*entry.RemainingSeconds)));
            }
        }
        // Both maps are handed over even when empty, so a printer that lists no licences also
        // delivers that fact to the setter.
        setter->setFeature("licenses", licenses);
        setter->setFeature("licenses-expiration", expirations);
    }

    // A dictionary of named entries; supported: the entry's flag, or true
    // for dictionaries that list only what the printer has.
    auto names = [](const auto& entries, auto&& key, auto&& supported) {
        // The key is converted before it is added, so two printer names that convert to the same
        // key collapse into one entry, and the first one's flag stays.
        FeatureMap map;
        for (const auto& entry : entries) {
            if (entry.Name != nullptr) {
                addEntry(map, key(*entry.Name), Versatype(supported(entry)));
            }
        }
        return map;
    };
    auto always = [](const auto&) { return true; };
    // A flag that is no boolean reads false with an error line.
    auto flag = [this](const auto& entry) {
        return readBooleanText(entry.Supported, false, "qmowsRetrieval::updateIdentification", "Supported",
                               m_printerAddress);
    };

    if (dictionaries == nullptr || dictionaries->Interpreters == nullptr) {
        assertion(__LINE__,
                  "Error: attribute Interpreters in FeatureDictionaries not set in identification!");
    } else {
        setter->setFeature("interpreters",
                           names(
                               dictionaries->Interpreters->Interpreter,
                               [&](const std::string& name) { return keyOf.interpreter(name); }, always));
    }
    if (dictionaries == nullptr || dictionaries->RenderModes == nullptr) {
        // Only the message is produced in this branch; setFeature is not called for the render
        // modes. The blank count changes nothing but the gap between the two halves.
        assertion(__LINE__, std::string(kRenderModesMissing) +
                                std::string(static_cast<size_t>(renderModeBlanks), ' ') +
                                kRenderModesDefault);
    } else {
        setter->setFeature("rendermodes",
                           names(
                               dictionaries->RenderModes->RenderMode,
                               [&](const std::string& name) { return keyOf.renderMode(name); }, flag));
    }
    if (dictionaries == nullptr || dictionaries->MarketSegments == nullptr) {
        // A missing market segment dictionary is no error here: no assertion is raised, and two
        // fixed entries stand in for it.
        FeatureMap defaults;
        addEntry(defaults, "print-quality-sulvet", Versatype(false));
        addEntry(defaults, "print-quality-orvane", Versatype(true));
        setter->setFeature("market-segments", defaults);
    } else {
        setter->setFeature("market-segments",
                           names(
                               dictionaries->MarketSegments->MarketSegment,
                               [&](const std::string& name) { return keyOf.marketSegment(name); }, flag));
    }
    if (dictionaries == nullptr || dictionaries->DocumentFormats == nullptr) {
        assertion(__LINE__,
                  "Error: attribute DocumentFormats in FeatureDictionaries not set in identification!");
    } else {
        setter->setFeature("document-formats",
                           names(
                               dictionaries->DocumentFormats->DocumentFormat,
                               [&](const std::string& name) { return keyOf.documentFormat(name); }, always));
    }

    // Notification comes after the last setter call, so subscribers see the complete reading. It
    // is skipped when alreadyRead is false, whereas the printout below happens either way.
    if (alreadyRead) {
        setter->notifySubscribers();
    }
    setter->printIdentification(alreadyRead, m_printerAddress);
    return ReadOk;
}

namespace {

// A second-generation name: the converter's text of a value the schema
// lists, the printer's own text otherwise.
template <class E>
std::string secondGenerationKey(struct soap* soap, const std::string& name,
                                int (*lookUp)(struct soap*, const char*, E*), const std::string& printer) {
    E code;
    // The look-up can leave an error in the shared soap context. Saving and restoring it keeps an
    // unlisted name, which is an accepted case, from looking like a failure to later users of that
    // context. The code is read only when the look-up succeeded, since it is not initialised.
    const int error = soap->error;
    const bool found = lookUp(soap, name.c_str(), &code) == SOAP_OK;
    soap->error = error;
    return found ? qmowsConverter::fromSchemaToTL(code, printer) : name;
}

// The policy that readIdentification calls as keyOf. It shares no base class with its
// first-generation counterpart, so both must offer the same six method names. It holds a reference
// and a borrowed context, and is therefore built for one call and not kept.
struct SecondGenerationKeys {
    struct soap* soap;
    const std::string& printer;

    std::string region(const std::string* text) const { return text != nullptr ? *text : std::string(); }
    // The unit arrives as text and must be turned into its enumeration value before the
    // conversion. A unit outside the schema's list gives a length of zero, which the caller still
    // passes to the setter.
    Length width(const soap20::qmows2ns__Dimension& dimension) const {
        soap20::qmows2ns__UnitValues unit;
        const int error = soap->error;
        const bool found =
            soap20::soap_s2qmows2ns__UnitValues(soap, dimension.Unit.c_str(), &unit) == SOAP_OK;
        soap->error = error;
        return found ? qmowsConverter::fromDimensionToMicrons(dimension, static_cast<int>(unit), printer)
                     : Length(0.0, 0.0);
    }
    std::string interpreter(const std::string& name) const {
        return secondGenerationKey(soap, name, soap20::soap_s2qmows2ns__InterpreterFeatureNameValues,
                                   printer);
    }
    std::string renderMode(const std::string& name) const {
        return secondGenerationKey(soap, name, soap20::soap_s2qmows2ns__RenderModeFeatureNameValues, printer);
    }
    std::string marketSegment(const std::string& name) const {
        return secondGenerationKey(soap, name, soap20::soap_s2qmows2ns__MarketSegmentFeatureNameValues,
                                   printer);
    }
    std::string documentFormat(const std::string& name) const {
        return secondGenerationKey(soap, name, soap20::soap_s2qmows2ns__DocumentFormatFeatureNameValues,
                                   printer);
    }
};

// A first-generation enumerated name: the schema's name of its value; a
// text outside the list stays as the printer wrote it.
template <class E>
std::string schemaName(struct soap* soap, const std::string& name,
                       int (*lookUp)(struct soap*, const char*, E*), const char* (*toText)(struct soap*, E)) {
    // Goes from text to code and back to text, so the key is the schema's spelling. The received
    // name is also used if the way back yields no text.
    E code;
    const int error = soap->error;
    const bool found = lookUp(soap, name.c_str(), &code) == SOAP_OK;
    soap->error = error;
    const char* text = found ? toText(soap, code) : nullptr;
    return text != nullptr ? std::string(text) : name;
}

// Region, interpreter and document format keep an unlisted text as it came; render mode and market
// segment go through the converter's own names instead.
struct FirstGenerationKeys {
    struct soap* soap;
    const std::string& printer;

    std::string region(const std::string* text) const {
        return text != nullptr ? schemaName(soap, *text, soap10::soap_s2qmowsns16__DeviceRegionType,
                                            soap10::soap_qmowsns16__DeviceRegionType2s)
                               : std::string();
    }
    Length width(const soap10::qmowsns15__Dimension& dimension) const {
        return qmowsConverter::fromDimensionToMicrons(dimension, printer);
    }
    std::string interpreter(const std::string& name) const {
        return schemaName(soap, name, soap10::soap_s2qmowsns16__InterpreterFeatureName,
                          soap10::soap_qmowsns16__InterpreterFeatureName2s);
    }
    std::string renderMode(const std::string& name) const {
        // The result of the look-up goes straight to the converter, so this method itself has no
        // fallback to the printer's text.
        return qmowsConverter::getRenderModeFeatureNameAsString(
            qmowsConverter::schemaCode(soap, name, soap10::soap_s2qmowsns16__RenderModeFeatureName), printer);
    }
    std::string marketSegment(const std::string& name) const {
        return qmowsConverter::getMarketSegmentFeatureNameAsString(
            qmowsConverter::schemaCode(soap, name, soap10::soap_s2qmowsns16__MarketSegmentFeatureName),
            printer);
    }
    std::string documentFormat(const std::string& name) const {
        return schemaName(soap, name, soap10::soap_s2qmowsns16__DocumentFormatFeatureName,
                          soap10::soap_qmowsns16__DocumentFormatFeatureName2s);
    }
};

}  // namespace

int qmowsRetrieval::updateIdentification_20(const void* root, bool alreadyRead) {
    // The cast is valid because applyIdentification calls this reader only for the matching type
    // tag. The keys object is a temporary that lives until the call returns.
    return readIdentification(static_cast<const soap20::qmows2ns__Identification*>(root), alreadyRead, 101,
                              SecondGenerationKeys{m_session->getTreeContext(), m_printerAddress});
}

int qmowsRetrieval::updateIdentification_10(const void* root, bool alreadyRead) {
    return readIdentification(static_cast<const soap10::qmowsns16__Identification*>(root), alreadyRead, 41,
                              FirstGenerationKeys{m_session->getTreeContext(), m_printerAddress});
}

}  // namespace WebServiceHost
