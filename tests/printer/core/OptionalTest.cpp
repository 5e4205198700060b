/*
 * Checks two small value types that pair a value with a flag: OptionalEnum and OptionalBitset.
 * Both constrain what goes in, the first by a range check where the enumeration has a range, the
 * second by masking to its width. Comparison looks at the value alone, so the flag must be read
 * separately where it matters.
 */
#include <gtest/gtest.h>

#include <string>
#include <type_traits>

#include "printer/core/ITolvane.h"
#include "printer/core/OptionalBitset.h"
#include "printer/core/OptionalEnum.h"

namespace {

namespace fake {
// An enumeration without a range, with a text function of its own.
enum Shade : int32_t { Dark = 1, Light = 2 };
// It stands in the namespace of Shade so that a template can find it through its argument type.
std::string toString(Shade value, const std::string& prefix) {
    return value == Dark ? prefix + "dark" : value == Light ? prefix + "light" : std::string();
}
}  // namespace fake

// A value outside the range is not kept: it becomes the fallback -2 with the flag false. Both ends
// are tried, so 32 is a colour and 33 is not, while the languages end at 15.
TEST(OptionalEnumTest, RangeCheckedConstruction) {
    struct Case {
        int32_t in;
        bool valid;
        int32_t value;
    };
    const Case colours[] = {{-3, false, -2}, {-2, true, -2},  {4, true, 4},
                            {32, true, 32},  {33, false, -2}, {40, false, -2}};
    for (const Case& c : colours) {
        const OptionalEnum<ITolvane::Color> e(c.in);
        EXPECT_EQ(e.valid, c.valid) << "colour " << c.in;
        EXPECT_EQ(e.value, c.value) << "colour " << c.in;
    }
    const Case languages[] = {
        {-3, false, -2}, {-2, true, -2}, {-1, true, -1}, {15, true, 15}, {16, false, -2}};
    for (const Case& c : languages) {
        const OptionalEnum<ITolvane::Language> e(c.in);
        EXPECT_EQ(e.valid, c.valid) << "language " << c.in;
        EXPECT_EQ(e.value, c.value) << "language " << c.in;
    }
}

// With the flag given, nothing is checked: 40 stays 40, whereas the one-argument constructor would
// turn it into -2.
TEST(OptionalEnumTest, PlainConstructionStoresWhatItIsGiven) {
    const OptionalEnum<ITolvane::Color> e(false, 40);
    EXPECT_FALSE(e.valid);
    EXPECT_EQ(e.value, 40);
    const OptionalEnum<fake::Shade> s(true, 99);
    EXPECT_TRUE(s.valid);
    EXPECT_EQ(s.value, 99);
}

// Only enumerations with a range get the checking constructor.
TEST(OptionalEnumTest, RangeConstructorExistsOnlyForRangedEnumerations) {
    static_assert(std::is_constructible<OptionalEnum<ITolvane::Color>, int32_t>::value, "ranged");
    // Shade has no range to check against, so a bare number must be refused at compile time.
    static_assert(!std::is_constructible<OptionalEnum<fake::Shade>, int32_t>::value, "not ranged");
    static_assert(!std::is_convertible<int32_t, OptionalEnum<ITolvane::Color>>::value, "explicit");
    static_assert(std::is_trivially_copyable<OptionalEnum<ITolvane::Color>>::value, "plain value");
}

TEST(OptionalEnumTest, EqualityIgnoresTheValidFlag) {
    using Colour = OptionalEnum<ITolvane::Color>;
    EXPECT_TRUE(Colour(true, 4) == Colour(false, 4));
    EXPECT_FALSE(Colour(true, 4) != Colour(false, 4));
    EXPECT_FALSE(Colour(true, 4) == Colour(true, 5));
    EXPECT_TRUE(Colour(true, 4) != Colour(true, 5));
    // An out-of-range value equals the valid unknown value.
    EXPECT_TRUE(Colour(40) == Colour(ITolvane::ColorUnknownByTLH));
}

// 7 has no name in Shade, and its text function then leaves out the prefix as well.
TEST(OptionalEnumTest, ToStringRendersTheStoredValueValidOrNot) {
    EXPECT_EQ(OptionalEnum<fake::Shade>(true, fake::Dark).toString("p."), "p.dark");
    EXPECT_EQ(OptionalEnum<fake::Shade>(false, fake::Light).toString(""), "light");
    EXPECT_EQ(OptionalEnum<fake::Shade>(true, 7).toString("p."), "");
}

// Bits at or above the width are cut off: 0xFF in a width of 3 leaves 0x7.
TEST(OptionalBitsetTest, ConstructionMasksToTheWidth) {
    const OptionalBitset<3> three(0xFF);
    EXPECT_TRUE(three.set);
    EXPECT_EQ(three.bits, 0x7u);
    EXPECT_EQ(OptionalBitset<7>(0x1FF).bits, 0x7Fu);
    EXPECT_EQ(OptionalBitset<28>(~uint64_t(0)).bits, 0xFFFFFFFu);
    EXPECT_EQ(OptionalBitset<31>(0x80000001u).bits, 0x1u);
    // At the full width a mask made by shifting 1 by 64 would be undefined behaviour in C++, so
    // this width needs its own case.
    EXPECT_EQ(OptionalBitset<64>(~uint64_t(0)).bits, ~uint64_t(0));
    EXPECT_EQ(OptionalBitset<6>(0x40).bits, 0u);  // a bit just above the width
    EXPECT_TRUE(OptionalBitset<6>(0x40).set);

    // A default set has no bits and a false flag, unlike one built from 0x40 above, which has no
    // bits left but counts as set.
    const OptionalBitset<10> unset;
    EXPECT_FALSE(unset.set);
    EXPECT_EQ(unset.bits, 0u);
}

// An unset set equals one that was set to 0, so == cannot tell missing from empty.
TEST(OptionalBitsetTest, EqualityComparesBitsOnly) {
    OptionalBitset<4> unset;
    EXPECT_TRUE(unset == OptionalBitset<4>(0));
    EXPECT_FALSE(unset != OptionalBitset<4>(0));
    EXPECT_TRUE(OptionalBitset<4>(0x5) == OptionalBitset<4>(0x15));  // bit 4 is outside the set
    EXPECT_TRUE(OptionalBitset<4>(0x5) != OptionalBitset<4>(0x6));
}

}  // namespace
