// The converter between the model's values and the client's: the frame that
// every conversion of the client layer is written in. A conversion is a
// table; a value outside it never throws, it takes the table's fallback
// after one assertion (the TLAssert line and the "(ASSERT) " record).
//
//   const TLHconverter::ShiftTable kSeverity{0, 4, -1, 0, "Error: ...", AssertForm::Formatted, __LINE__};
//   int32_t client = TLHconverter::convert(kSeverity, core.value);
//
// Each area declares its operations in this namespace: fromTLToVrel
// overloaded on the model's type, and fromVrelToTL<E> specialised per
// enumeration (its result always valid, also on the fallback).
//
// Threads: no state and no lock; any thread.
#ifndef ZVTL_VRELKIT_PRINTERVREL_CORE_TLHCONVERTER_H
#define ZVTL_VRELKIT_PRINTERVREL_CORE_TLHCONVERTER_H

#include <cstddef>
#include <cstdint>

#include "printer/core/OptionalEnum.h"

namespace TLHconverter {

// The source unit that the converter's assertions name.
extern const char kUnit[];

// How a table's message reaches the assertion: through formatAssertText
// with an empty printer name, or as it stands.
enum class AssertForm { Formatted, Plain };

// The listed inputs are low..high; each converts to input + shift.
struct ShiftTable {
    int32_t low;
    int32_t high;
    int32_t shift;
    int32_t fallback;
    const char* message;
    AssertForm form;
    int line;
};

struct EnumPair {
    int32_t from;
    int32_t to;
};

// The listed inputs are the pairs' from values.
struct PairTable {
    const EnumPair* pairs;
    size_t count;
    int32_t fallback;
    const char* message;
    AssertForm form;
    int line;
};

int32_t convert(const ShiftTable& table, int32_t value);
int32_t convert(const PairTable& table, int32_t value);

// Bit n of the input sets bit `to` of the output for each pair {n, to};
// bits without a pair, and bits 32 to 63, are dropped silently.
struct BitPair {
    uint8_t from;
    uint8_t to;
};
uint64_t convertBits(uint64_t bits, const BitPair* pairs, size_t count);

// The failure path: the assertion pair of message in the table's form.
void reportFailure(const char* message, AssertForm form, int line);

// Client value to model value; specialised by each enumeration's area.
template <class E>
OptionalEnum<E> fromVrelToTL(int32_t value);

// A client-to-model enumeration conversion as a ShiftTable: its result is
// always valid.
template <class E>
OptionalEnum<E> toModel(const ShiftTable& table, int32_t value) {
    return OptionalEnum<E>(true, convert(table, value));
}

}  // namespace TLHconverter

#endif
