/*
 * Converts values through tables the caller supplies; both enumeration lookups share one failure
 * path, which reports the line stored in the table.
 */
#include "vrelkit/PrinterVrel/core/TLHconverter.h"

#include "printer/core/CoreLog.h"

namespace TLHconverter {

const char kUnit[] = "vrelkit/PrinterVrel/TLHconverter";

void reportFailure(const char* message, AssertForm form, int line) {
    if (form == AssertForm::Formatted) {
        reportAssertion(kUnit, line, message);
    } else {
        reportAssertionPlain(kUnit, line, message);
    }
}

// With low 0, high 4 and shift -1, 3 gives 2; 5 is reported and gives the fallback.
int32_t convert(const ShiftTable& table, int32_t value) {
    if (value < table.low || value > table.high) {
        reportFailure(table.message, table.form, table.line);
        return table.fallback;
    }
    return value + table.shift;
}

// The first matching pair wins if a from value is listed twice.
int32_t convert(const PairTable& table, int32_t value) {
    for (size_t i = 0; i < table.count; ++i) {
        if (table.pairs[i].from == value) {
            return table.pairs[i].to;
        }
    }
    reportFailure(table.message, table.form, table.line);
    return table.fallback;
}

uint64_t convertBits(uint64_t bits, const BitPair* pairs, size_t count) {
    uint64_t out = 0;
    for (size_t i = 0; i < count; ++i) {
        const unsigned from = pairs[i].from;
        // Tested before the shift: from can reach 255, and shifting a 64-bit value by 64 or more
        // is undefined.
        if (from < 32 && (bits >> from & 1u) != 0) {
            out |= uint64_t{1} << pairs[i].to;
        }
    }
    return out;
}

}  // namespace TLHconverter
