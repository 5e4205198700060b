// Scalars that the web-service documents carry as text (ids, integers,
// decimals, booleans, date-times, durations, percentages, property values):
// numbers are read from the start of the text the way a stream extraction
// reads them; the read...Text readers log an element they cannot read.
//
// Threads: any; no state.
#ifndef ZVTL_WS_PARSESTREAMVALUE_H
#define ZVTL_WS_PARSESTREAMVALUE_H

#include <cmath>
#include <cstdint>
#include <sstream>
#include <string>

#include "WS/schema/XsdTimeText.h"
#include "printer/core/CoreLog.h"

namespace WebServiceHost {

// Leading white space is skipped, the longest valid prefix is read and what
// follows it is ignored. False (value unspecified) for an empty text, a text
// without digits at its start, or a value out of T's range. Booleans are the
// words true and false only.
template <class T>
bool parseStreamValue(const std::string& text, T& value) {
    std::istringstream in(text);
    in >> std::boolalpha >> value;
    return !in.fail() && !in.bad();
}

// A scalar element read as text: absent reads as otherwise; a text that
// parse (bool(const std::string&, T&)) rejects reads as otherwise too, with
// the error line "Error: <context>. Invalid <kind> value for <element>:
// "<text>"" for printer. One bad element so loses only itself.
template <class T, class Parse>
T readScalarText(const std::string* text, T otherwise, const char* kind, Parse&& parse, const char* context,
                 const char* element, const std::string& printer) {
    T value{};
    if (text == nullptr) {
        return otherwise;
    }
    if (!parse(*text, value)) {
        logCore(std::string("Error: ") + context + ". Invalid " + kind + " value for " + element + ": \"" +
                    *text + "\"",
                printer, kLogError);
        return otherwise;
    }
    return value;
}

// An integer element, as readScalarText with the kind "integer".
template <class T>
T readIntegerText(const std::string* text, T otherwise, const char* context, const char* element,
                  const std::string& printer) {
    return readScalarText<T>(text, otherwise, "integer", parseStreamValue<T>, context, element, printer);
}

// A float or double element, as readScalarText with the kind "decimal"; a
// value beyond the range of T (also infinity and NaN) is no value of T.
template <class T>
T readDecimalText(const std::string* text, T otherwise, const char* context, const char* element,
                  const std::string& printer) {
    auto parse = [](const std::string& in, T& value) {
        return parseStreamValue(in, value) && std::isfinite(value);
    };
    return readScalarText<T>(text, otherwise, "decimal", parse, context, element, printer);
}

// A boolean element in the schema's words true, false, 1 and 0 (surrounding
// white space ignored), as readScalarText with the kind "boolean".
inline bool readBooleanText(const std::string* text, bool otherwise, const char* context, const char* element,
                            const std::string& printer) {
    auto parse = [](const std::string& in, bool& value) {
        const size_t first = in.find_first_not_of(" \t\r\n");
        const std::string word = first == std::string::npos
                                     ? std::string()
                                     : in.substr(first, in.find_last_not_of(" \t\r\n") + 1 - first);
        value = word == "true" || word == "1";
        return value || word == "false" || word == "0";
    };
    return readScalarText<bool>(text, otherwise, "boolean", parse, context, element, printer);
}

// A date-time element (parseDateTimeText) as 64-bit seconds, as
// readScalarText with the kind "date-time"; absent or unreadable as 0.
inline int64_t readDateTimeText(const std::string* text, const char* context, const char* element,
                                const std::string& printer) {
    return readScalarText<int64_t>(text, 0, "date-time", parseDateTimeText, context, element, printer);
}

// A date-time element as the model's 32 bits: negative as 0, otherwise its
// low 32 bits.
inline uint32_t readDateText(const std::string* text, const char* context, const char* element,
                             const std::string& printer) {
    const int64_t seconds = readDateTimeText(text, context, element, printer);
    return seconds < 0 ? 0 : static_cast<uint32_t>(static_cast<uint64_t>(seconds) & 0xFFFFFFFFu);
}

// A usage-time element (parseDurationText) as 64-bit milliseconds, as
// readScalarText with the kind "duration"; absent or unreadable as 0. A
// usage time is never negative, so a negative duration is unreadable too.
inline int64_t readDurationText(const std::string* text, const char* context, const char* element,
                                const std::string& printer) {
    auto parse = [](const std::string& in, int64_t& milliseconds) {
        return parseDurationText(in, milliseconds) && milliseconds >= 0;
    };
    return readScalarText<int64_t>(text, 0, "duration", parse, context, element, printer);
}

}  // namespace WebServiceHost

#endif
