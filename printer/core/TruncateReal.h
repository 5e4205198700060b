// Conversion of a real number to an integer type by truncation toward zero,
// for the value types' numeric views. A plain cast is undefined when the
// value does not fit; this one saturates at the type's bounds and gives 0 for
// NaN, so a corrupt or extreme value from a printer cannot take the process
// down.
#ifndef ZVTL_PRINTER_TRUNCATEREAL_H
#define ZVTL_PRINTER_TRUNCATEREAL_H

#include <cmath>
#include <limits>

template <class Int>
Int truncateReal(double value) {
    static_assert(std::numeric_limits<Int>::is_integer, "truncateReal converts to integer types");
    // 2^digits is the first value above the maximum; it is exact in a double.
    const double above = std::ldexp(1.0, std::numeric_limits<Int>::digits);
    const double lowest = std::numeric_limits<Int>::is_signed ? -above : 0.0;
    if (std::isnan(value)) {
        return 0;
    }
    if (value >= above) {
        return std::numeric_limits<Int>::max();
    }
    if (value <= lowest) {
        return std::numeric_limits<Int>::min();
    }
    return static_cast<Int>(value);
}

#endif
