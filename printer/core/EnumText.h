// The pattern every enumeration text table follows.
//
// A table lists each value with its name, the table's fallback value (the
// state the model does not know) first where the table has one:
//
//   const EnumName kSupplyTypeNames[] = {{0, FallbackText::kUnknownByTLH}, {1, "Supply"}, {2, "Reservoir"}};
//   std::string toString(SupplyType v, const std::string& prefix) {
//       return enumToString(kSupplyTypeNames, v, prefix);
//   }
//
// Status bit sets list one name per bit from bit 0 upward and render the names
// of their 1 bits joined by "|" or as a list.
#ifndef ZVTL_PRINTER_ENUMTEXT_H
#define ZVTL_PRINTER_ENUMTEXT_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "printer/core/OptionalEnum.h"

// The fallback texts; each table uses one of them, spelled exactly so.
namespace FallbackText {
constexpr const char* kUnknownByTLH = "Unknown By TLH";
constexpr const char* kUnknownbyTLH = "Unknown by TLH";
constexpr const char* kUNKNOWN_BY_TLH = "UNKNOWN_BY_TLH";
constexpr const char* kUnknownByTLHJoined = "UnknownByTLH";
constexpr const char* kUnKnownbyTLH = "UnKnownbyTLH";
constexpr const char* kUnknownByTlh = "UnknownByTlh";
constexpr const char* kUnknwonByTlh = "UnknwonByTlh";
}  // namespace FallbackText

struct EnumName {
    int32_t value;
    const char* name;
};

// prefix + the value's name; the empty text (no prefix) for a value the table
// does not have.
std::string enumToString(const EnumName* table, size_t count, int32_t value, const std::string& prefix);

template <size_t N>
std::string enumToString(const EnumName (&table)[N], int32_t value, const std::string& prefix) {
    return enumToString(table, N, value, prefix);
}

// The value whose prefix + name equals text exactly, the fallback entry
// (fallbackValue) compared first; false and nothing written without a match.
bool enumFromString(const EnumName* table, size_t count, int32_t fallbackValue, const std::string& text,
                    const std::string& prefix, int32_t& value);

template <class E, size_t N>
bool enumFromString(const EnumName (&table)[N], int32_t fallbackValue, OptionalEnum<E>& out,
                    const std::string& text, const std::string& prefix) {
    int32_t value = 0;
    if (!enumFromString(table, N, fallbackValue, text, prefix, value)) {
        return false;
    }
    out = OptionalEnum<E>(true, value);
    return true;
}

// The names of the 1 bits of bits (names[i] is bit i), each behind prefix,
// joined by "|"; emptyWord (may be null) stands for a set without 1 bits.
// Bits above the table are ignored.
std::string bitsToString(const char* const* names, size_t count, uint64_t bits, const char* emptyWord,
                         const std::string& prefix);

template <size_t N>
std::string bitsToString(const char* const (&names)[N], uint64_t bits, const char* emptyWord,
                         const std::string& prefix) {
    return bitsToString(names, N, bits, emptyWord, prefix);
}

// prefix + name of each 1 bit, in increasing bit order.
std::vector<std::string> bitsToStringList(const char* const* names, size_t count, uint64_t bits,
                                          const std::string& prefix);

template <size_t N>
std::vector<std::string> bitsToStringList(const char* const (&names)[N], uint64_t bits,
                                          const std::string& prefix) {
    return bitsToStringList(names, N, bits, prefix);
}

#endif
