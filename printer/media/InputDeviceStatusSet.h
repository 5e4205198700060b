// The status bits of an input device (bit 0 is the "unknown" bit), with the text that names
// the 1 bits. Compares by its bits alone, like every OptionalBitset.
#ifndef ZVTL_PRINTER_INPUTDEVICESTATUSSET_H
#define ZVTL_PRINTER_INPUTDEVICESTATUSSET_H

#include <cstdint>
#include <string>

#include "printer/core/OptionalBitset.h"

class InputDeviceStatusSet : public OptionalBitset<28> {
public:
    InputDeviceStatusSet() = default;
    explicit InputDeviceStatusSet(uint64_t value) : OptionalBitset<28>(value) {}
    InputDeviceStatusSet(const OptionalBitset<28>& other) : OptionalBitset<28>(other) {}

    // The names of the 1 bits from bit 0 upward, each behind prefix, joined by
    // "|"; prefix + "not-initialized" when no bit is 1. The set flag is not consulted.
    std::string toString(const std::string& prefix) const;
};

#endif
