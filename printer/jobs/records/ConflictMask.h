// The conflict set of a print job: why the printer cannot print it as asked
// (media source, type, width, output, cutter...). Bit 0 stands for a conflict
// the model does not know; bits above 24 do not exist. Compared by its bits.
#ifndef ZVTL_PRINTER_CONFLICTMASK_H
#define ZVTL_PRINTER_CONFLICTMASK_H

#include <cstdint>
#include <string>

#include "printer/core/OptionalBitset.h"

class ConflictMask : public OptionalBitset<25> {
public:
    ConflictMask() = default;
    explicit ConflictMask(uint64_t value) : OptionalBitset<25>(value) {}
    ConflictMask(const OptionalBitset<25>& other) : OptionalBitset<25>(other) {}

    // prefix + the name of each 1 bit, joined by "|"; empty without 1 bits.
    std::string toString(const std::string& prefix) const;
};

#endif
