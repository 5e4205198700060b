// The status bits of an output device (bit 0 is the "unknown" bit), with the text that names
// the 1 bits. Compares by its bits alone, like every OptionalBitset.
#ifndef ZVTL_PRINTER_OUTPUTDEVICESTATUSSET_H
#define ZVTL_PRINTER_OUTPUTDEVICESTATUSSET_H

#include <cstdint>
#include <string>

#include "printer/core/OptionalBitset.h"

class OutputDeviceStatusSet : public OptionalBitset<31> {
public:
    OutputDeviceStatusSet() = default;
    explicit OutputDeviceStatusSet(uint64_t value) : OptionalBitset<31>(value) {}
    OutputDeviceStatusSet(const OptionalBitset<31>& other) : OptionalBitset<31>(other) {}

    // The names of the 1 bits from bit 0 upward, each behind prefix, joined by
    // "|"; prefix + "not-initialized" when no bit is 1. The set flag is not consulted.
    std::string toString(const std::string& prefix) const;
};

#endif
