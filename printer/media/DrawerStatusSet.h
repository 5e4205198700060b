// The status bits of a drawer (bit 0 is the "unknown" bit), with the text that names
// the 1 bits. Compares by its bits alone, like every OptionalBitset.
#ifndef ZVTL_PRINTER_DRAWERSTATUSSET_H
#define ZVTL_PRINTER_DRAWERSTATUSSET_H

#include <cstdint>
#include <string>

#include "printer/core/OptionalBitset.h"

class DrawerStatusSet : public OptionalBitset<7> {
public:
    DrawerStatusSet() = default;
    explicit DrawerStatusSet(uint64_t value) : OptionalBitset<7>(value) {}
    DrawerStatusSet(const OptionalBitset<7>& other) : OptionalBitset<7>(other) {}

    // The names of the 1 bits from bit 0 upward, each behind prefix, joined by
    // "|"; prefix + "not-installed" when no bit is 1. The set flag is not consulted.
    std::string toString(const std::string& prefix) const;
};

#endif
