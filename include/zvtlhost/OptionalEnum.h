// An enumeration value of the model with a validity flag. The value is kept
// as a plain int32 so that a printer's unknown number survives a copy.
//
// Enumerations with a known range specialise OptionalEnumRange next to their
// definition; they gain a constructor from int32 that stores a value outside
// the range as invalid, holding the range's low bound (the enumeration's
// "unknown" member):
//
//   // IMediaSystemTypes.h: template <> struct OptionalEnumRange<IMediaSystemTypes::InputId> {
//   //     static constexpr int32_t low = 0, high = 12; };
//   OptionalEnum<IMediaSystemTypes::InputId> id(40);   // {false, 0}
//
// toString(prefix) renders the stored value, valid or not, through the
// enumeration's free function toString(E, const std::string&), which must be
// found by argument-dependent lookup: declare it in the enumeration's own
// namespace (the global namespace for an enumeration nested in a global
// class).
#ifndef ZVTLHOST_OPTIONALENUM_H
#define ZVTLHOST_OPTIONALENUM_H

#include <cstdint>
#include <string>

// Specialisations define static constexpr int32_t low and high.
template <class E>
struct OptionalEnumRange {};

namespace optional_enum_detail {

// Outside the class so that the member toString does not hide the
// enumeration's free function from the lookup.
template <class E>
std::string enumText(E value, const std::string& prefix) {
    return toString(value, prefix);
}

}  // namespace optional_enum_detail

template <class E>
class OptionalEnum {
public:
    OptionalEnum() : valid(false), value(0) {}
    OptionalEnum(bool isValid, int32_t v) : valid(isValid), value(v) {}

    // Range-checked: only for enumerations that specialise OptionalEnumRange.
    template <class Range = OptionalEnumRange<E>, class = decltype(Range::low + Range::high)>
    explicit OptionalEnum(int32_t v)
        : valid(v >= Range::low && v <= Range::high), value(valid ? v : Range::low) {}

    std::string toString(const std::string& prefix) const {
        return optional_enum_detail::enumText(static_cast<E>(value), prefix);
    }

    // By value alone; the valid flags are not compared.
    bool operator==(const OptionalEnum& other) const { return value == other.value; }
    bool operator!=(const OptionalEnum& other) const { return value != other.value; }

    bool valid;
    int32_t value;
};

#endif
