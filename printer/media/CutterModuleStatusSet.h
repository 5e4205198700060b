// The status bits of a cutter module (bit 0 is the "unknown" bit), with the text that names
// the 1 bits. Compares by its bits alone, like every OptionalBitset.
#ifndef ZVTL_PRINTER_CUTTERMODULESTATUSSET_H
#define ZVTL_PRINTER_CUTTERMODULESTATUSSET_H

#include <cstdint>
#include <string>

#include "printer/core/OptionalBitset.h"

class CutterModuleStatusSet : public OptionalBitset<3> {
public:
    CutterModuleStatusSet() = default;
    explicit CutterModuleStatusSet(uint64_t value) : OptionalBitset<3>(value) {}
    CutterModuleStatusSet(const OptionalBitset<3>& other) : OptionalBitset<3>(other) {}

    // The names of the 1 bits from bit 0 upward, each behind prefix, joined by
    // "|"; prefix + "ok" when no bit is 1. The set flag is not consulted.
    std::string toString(const std::string& prefix) const;
};

#endif
