/*
 * Checks that Length compares physical lengths and not the stored numbers, by bringing the right
 * side into the left side's units. The default value and NaN, which breaks the usual link between
 * == and !=, are covered too.
 */
#include "printer/core/Length.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

struct Case {
    Length a, b;
    bool equal;
};

// Zero units per inch means the value is in microns, so 25400 equals one inch. 300 of 600 and 4800
// of 9600 are both half an inch.
TEST(LengthTest, EqualityConvertsIntoTheLeftSidesUnits) {
    const Case cases[] = {
        {Length(0.0, 25400.0), Length(1.0, 1.0), true},  // microns against inches
        {Length(25400.0, 5.0), Length(0.0, 5.0), true},  // units of a micron against microns
        {Length(600.0, 300.0), Length(9600.0, 4800.0), true},
        {Length(600.0, 300.0), Length(600.0, 300.0), true},
        {Length(600.0, 300.0), Length(600.0, 301.0), false},
        {Length(0.0, 25400.0), Length(1.0, 1.0001), false},
        {Length(), Length(0.0, 0.0), true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.a == c.b, c.equal)
            << c.a.unitsPerInch << ":" << c.a.value << " vs " << c.b.unitsPerInch << ":" << c.b.value;
        EXPECT_EQ(c.a != c.b, !c.equal)
            << c.a.unitsPerInch << ":" << c.a.value << " vs " << c.b.unitsPerInch << ":" << c.b.value;
    }
}

TEST(LengthTest, DefaultIsZeroMicronsPerInchUnits) {
    const Length l;
    EXPECT_EQ(l.unitsPerInch, 25400.0);
    EXPECT_EQ(l.value, 0.0);
}

// Both operators answer false once NaN is involved, so != must not be written as !(a == b).
TEST(LengthTest, NaNIsNeitherEqualNorUnequal) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Length pairs[][2] = {
        {Length(600.0, nan), Length(600.0, 1.0)},
        {Length(600.0, 1.0), Length(nan, 1.0)},
        {Length(0.0, 1.0), Length(600.0, nan)},
    };
    for (const auto& p : pairs) {
        EXPECT_FALSE(p[0] == p[1]);
        EXPECT_FALSE(p[0] != p[1]);
    }
}

}  // namespace
