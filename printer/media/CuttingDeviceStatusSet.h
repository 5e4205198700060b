// The status bits of a cutting device (bit 0 is the "unknown" bit), with the text that names
// the 1 bits. Compares by its bits alone, like every OptionalBitset.
#ifndef ZVTL_PRINTER_CUTTINGDEVICESTATUSSET_H
#define ZVTL_PRINTER_CUTTINGDEVICESTATUSSET_H

#include <cstdint>
#include <string>

#include "printer/core/OptionalBitset.h"

class CuttingDeviceStatusSet : public OptionalBitset<6> {
public:
    CuttingDeviceStatusSet() = default;
    explicit CuttingDeviceStatusSet(uint64_t value) : OptionalBitset<6>(value) {}
    CuttingDeviceStatusSet(const OptionalBitset<6>& other) : OptionalBitset<6>(other) {}

    // The names of the 1 bits from bit 0 upward, each behind prefix, joined by
    // "|"; prefix + "ok" when no bit is 1. The set flag is not consulted.
    std::string toString(const std::string& prefix) const;
};

#endif
