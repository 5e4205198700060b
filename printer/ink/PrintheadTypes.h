// The printhead's health status and the four status bit sets of a printhead
// slot, with their texts. Each set renders the names of its 1 bits joined by
// "|"; the set flag is not consulted and a set without 1 bits renders empty.
#ifndef ZVTL_PRINTER_PRINTHEADTYPES_H
#define ZVTL_PRINTER_PRINTHEADTYPES_H

#include <cstdint>
#include <string>

#include "printer/core/OptionalBitset.h"
#include "printer/core/OptionalEnum.h"

enum PrintheadHealthStatus : int32_t {
    PrintheadHealthUnknownByTLH = 0,
    PrintheadHealthInWarranty = 1,
    PrintheadHealthOk = 2,
    PrintheadHealthTrelquin = 3,
    PrintheadHealthRecover = 4,
    PrintheadHealthFailure = 5,
    PrintheadHealthAltered = 6,
};

std::string toString(PrintheadHealthStatus value, const std::string& prefix);

template <>
struct OptionalEnumRange<PrintheadHealthStatus> {
    static constexpr int32_t low = PrintheadHealthUnknownByTLH;
    static constexpr int32_t high = PrintheadHealthAltered;
};

// Bits 0..7, from "Unknown By TLH" to "ServicingRequired".
struct PrintheadStatusSet : OptionalBitset<8> {
    using OptionalBitset<8>::OptionalBitset;
    std::string toString(const std::string& prefix) const;
};

// Bits 0..25, from "Unknown By TLH" to "WrongSlot".
struct PrintheadDetailedStatusSet : OptionalBitset<26> {
    using OptionalBitset<26>::OptionalBitset;
    std::string toString(const std::string& prefix) const;
};

// Bits 0..13, from "Unknown By TLH" to "Altered".
struct PrintheadUserReportedStatusSet : OptionalBitset<14> {
    using OptionalBitset<14>::OptionalBitset;
    std::string toString(const std::string& prefix) const;
};

// Bits 0..2: "Unknown By TLH", "Present", "In replacement".
struct PrintheadSlotStatusSet : OptionalBitset<3> {
    using OptionalBitset<3>::OptionalBitset;
    std::string toString(const std::string& prefix) const;
};

#endif
