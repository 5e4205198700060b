// What the schema converter's area files share: the assertion for a value
// outside a schema's list (under the converter's unit text) and its message,
// a set optional enum, a schema list read through a table or as a bit, and a
// first-generation capacity read by its unit text.
//
// Threads: free functions without state; any thread.
#ifndef ZVTL_WS_SCHEMACONVERSIONSUPPORT_H
#define ZVTL_WS_SCHEMACONVERSIONSUPPORT_H

#include <cstddef>
#include <cstdint>
#include <string>

#include "printer/core/OptionalEnum.h"
#include "printer/core/Volume.h"
#include "soap10H.h"

namespace schemaconversion {

// An unlisted value: the assertion with the printer's column; the caller
// then returns its fallback.
void unlisted(int line, const std::string& message, const std::string& printer);

// "Error: fromSchemaToTL in the Web Service system, not valid " + what.
std::string notValid(const char* what);

template <class E>
OptionalEnum<E> valid(int32_t value) {
    return OptionalEnum<E>(true, value);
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

// Bit code + 1 for the codes 0..last, else the assertion and bit 0.
template <class Set>
Set bitAfter(int code, int last, const char* message, const std::string& printer) {
    if (code < 0 || code > last) {
        unlisted(__LINE__, message, printer);
        return Set(uint64_t{1});
    }
    return Set(uint64_t{1} << (code + 1));
}

// A first-generation capacity by its unit text; false for a unit that is
// none of l, cc, pl, ml (out left as it was). A Value that is no number
// reads 0 with an error line for printer.
bool firstGenerationVolume(const soap10::qmowsns15__Volume& capacity, Volume& out,
                           const std::string& printer);

}  // namespace schemaconversion

#endif
