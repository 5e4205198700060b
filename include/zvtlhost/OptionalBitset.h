// A status bit set of N bits with a flag that says whether it was ever set.
// The bit meanings belong to the element that holds the set. Two sets compare
// by their bits alone.
#ifndef ZVTLHOST_OPTIONALBITSET_H
#define ZVTLHOST_OPTIONALBITSET_H

#include <cstddef>
#include <cstdint>

template <size_t N>
class OptionalBitset {
    static_assert(N >= 1 && N <= 64, "an OptionalBitset holds 1 to 64 bits");

public:
    static constexpr uint64_t kMask = N == 64 ? ~uint64_t(0) : (uint64_t(1) << (N % 64)) - 1;

    OptionalBitset() : set(false), bits(0) {}
    // Bits above N are dropped.
    explicit OptionalBitset(uint64_t value) : set(true), bits(value & kMask) {}

    bool operator==(const OptionalBitset& other) const { return bits == other.bits; }
    bool operator!=(const OptionalBitset& other) const { return bits != other.bits; }

    bool set;
    uint64_t bits;
};

#endif
