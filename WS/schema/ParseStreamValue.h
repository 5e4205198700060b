// Numbers that the web-service documents carry as text (ids, integers,
// date-times, percentages, property values): one value of type T read from
// the start of the text the way a stream extraction reads it.
//
// Threads: any; no state.
#ifndef ZVTL_WS_PARSESTREAMVALUE_H
#define ZVTL_WS_PARSESTREAMVALUE_H

#include <cstdint>
#include <sstream>
#include <string>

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

// An integer element: absent reads as otherwise; a text that is no number of
// T reads as otherwise too, with the error line "Error: <context>. Invalid
// integer value for <element>: "<text>"" for printer.
template <class T>
T readIntegerText(const std::string* text, T otherwise, const char* context, const char* element,
                  const std::string& printer) {
    T value{};
    if (text == nullptr) {
        return otherwise;
    }
    if (!parseStreamValue(*text, value)) {
        logCore(std::string("Error: ") + context + ". Invalid integer value for " + element + ": \"" + *text +
                    "\"",
                printer, kLogError);
        return otherwise;
    }
    return value;
}

// A date-time element of 64-bit seconds as the model's 32 bits: negative as
// 0, otherwise its low 32 bits; absent or no number (with the error line of
// readIntegerText) as 0.
inline uint32_t readDateText(const std::string* text, const char* context, const char* element,
                             const std::string& printer) {
    const int64_t seconds = readIntegerText<int64_t>(text, 0, context, element, printer);
    return seconds < 0 ? 0 : static_cast<uint32_t>(static_cast<uint64_t>(seconds) & 0xFFFFFFFFu);
}

}  // namespace WebServiceHost

#endif
