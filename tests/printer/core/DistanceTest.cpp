/*
 * Checks how Distance, a number paired with a resolution in integer or float form, converts, adds
 * and compares. Conversion through valueAt is tried first, as a value means nothing without its
 * resolution; the sums and comparisons then expect both sides to meet at a common one. Integer
 * results are expected cut toward zero. The last tests feed in zero resolutions and values too
 * large for the result, which must give defined answers.
 */
#include "printer/core/Distance.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

// One conversion. The expected result is a whole number even where the distance is in float form.
struct ValueAtCase {
    Distance distance;
    uint32_t resolution;
    int32_t expected;
};

// The result is value * target / own resolution: -3 at 600 becomes -3 * 9600 / 600 = -48. A target
// of 0 gives 0 in both forms.
TEST(DistanceTest, ValueAtConvertsToTheTargetResolution) {
    const ValueAtCase cases[] = {
        {Distance(5000, 9600u), 9600, 5000},    // same resolution
        {Distance(5000, 9600u), 600, 312},      // 600 divides 9600: 5000 / 16 truncated
        {Distance(5000, 9600u), 19200, 10000},  // 9600 divides 19200
        {Distance(5000, 9600u), 1000, 520},     // neither divides: 520.83 in single precision
        {Distance(5000, 9600u), 0, 0},
        {Distance(-5000, 9600u), 600, -312},  // truncation toward zero, not toward -infinity
        {Distance(-5000, 9600u), 1000, -520},
        {Distance(-3, 600u), 9600, -48},
        {Distance(2.5f, 2.0f), 3, 3},  // 3.75 truncated
        {Distance(-2.5f, 2.0f), 3, -3},
        {Distance(5000.0f, 9600.0f), 600, 312},
        {Distance(5000.0f, 9600.0f), 0, 0},
    };
    for (const ValueAtCase& c : cases) {
        // The message picks the member that the form uses. Both branches of the conditional become
        // float, so a large integer may print rounded.
        EXPECT_EQ(c.distance.valueAt(c.resolution), c.expected)
            << "value " << (c.distance.isFloat ? c.distance.floatValue : c.distance.value) << " at "
            << c.resolution;
    }
}

TEST(DistanceTest, DefaultIsNothingAtResolution9600) {
    const Distance d;
    EXPECT_FALSE(d.isFloat);
    EXPECT_EQ(d.value, 0);
    EXPECT_EQ(d.resolution, 9600u);
}

// The coarser side is converted before adding, whichever side it is on: 1 at 600 is 16 at 9600,
// and 16 + 1 = 17. A remainder is lost before the sum, not after it.
TEST(DistanceTest, IntegerAdditionEndsAtTheFinerResolution) {
    struct Case {
        Distance left, right;
        int32_t value;
        uint32_t resolution;
    };
    const Case cases[] = {
        {Distance(1, 600u), Distance(1, 9600u), 17, 9600},
        {Distance(1, 9600u), Distance(1, 600u), 17, 9600},
        {Distance(5000, 9600u), Distance(-5000, 9600u), 0, 9600},
        {Distance(1, 9600u), Distance(1, 1000u), 10, 9600},  // 9.6 truncated
    };
    for (const Case& c : cases) {
        // += changes its left side, so it works on a copy of the constant row.
        Distance sum = c.left;
        sum += c.right;
        EXPECT_FALSE(sum.isFloat);
        EXPECT_EQ(sum.value, c.value);
        EXPECT_EQ(sum.resolution, c.resolution);
    }
}

// One float side is enough to make the sum float. Two floats meet at the finer resolution, but a
// float on the left keeps its own against an integer: 1 at 9600 is 0.0625 at 600, which gives
// 1.0625 at 600.
TEST(DistanceTest, AdditionWithAFloatSideGivesFloatForm) {
    struct Case {
        Distance left, right;
        float value;
        float resolution;
    };
    const Case cases[] = {
        {Distance(1, 600u), Distance(1.0f, 9600.0f), 17.0f, 9600.0f},       // integer left turns float
        {Distance(1.0f, 9600.0f), Distance(1.0f, 600.0f), 17.0f, 9600.0f},  // float, left finer
        {Distance(1.0f, 600.0f), Distance(1.0f, 9600.0f), 17.0f, 9600.0f},  // float, right finer
        {Distance(1.0f, 600.0f), Distance(1, 9600u), 1.0625f, 600.0f},      // float keeps its resolution
    };
    for (const Case& c : cases) {
        Distance sum = c.left;
        sum += c.right;
        EXPECT_TRUE(sum.isFloat);
        EXPECT_FLOAT_EQ(sum.floatValue, c.value);
        EXPECT_FLOAT_EQ(sum.floatResolution, c.resolution);
    }
}

// 3 at 600 equals 48 at 9600, so the rows step around 48 to reach less, equal and greater, with
// the sides swapped and in mixed forms.
TEST(DistanceTest, ComparisonsBringBothSidesToTheFinerResolution) {
    struct Case {
        Distance a, b;
        bool less, lessOrEqual, equal;
    };
    const Case cases[] = {
        {Distance(3, 600u), Distance(48, 9600u), false, true, true},
        {Distance(48, 9600u), Distance(3, 600u), false, true, true},
        {Distance(3, 600u), Distance(49, 9600u), true, true, false},
        {Distance(49, 9600u), Distance(3, 600u), false, false, false},
        {Distance(0, 9600u), Distance(5000, 9600u), true, true, false},
        {Distance(47, 9600u), Distance(3, 600u), true, true, false},
        // Compared at 9600, where 1/1000 truncates to 9: equal to 9/9600.
        {Distance(1, 1000u), Distance(9, 9600u), false, true, true},
        {Distance(3.0f, 600.0f), Distance(48, 9600u), false, true, true},
        {Distance(3, 600u), Distance(49.0f, 9600.0f), true, true, false},
        {Distance(3.0f, 600.0f), Distance(47.0f, 9600.0f), false, false, false},
    };
    // The index goes into the message because a row has no name of its own.
    for (size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
        const Case& c = cases[i];
        EXPECT_EQ(c.a < c.b, c.less) << "case " << i;
        EXPECT_EQ(c.a <= c.b, c.lessOrEqual) << "case " << i;
        EXPECT_EQ(c.a == c.b, c.equal) << "case " << i;
    }
}

// A zero resolution never comes from the model, but a corrupt value must not
// divide by zero (the sanitizer build aborts on that).
TEST(DistanceTest, ZeroResolutionCountsAsNothing) {
    // The value is 7 so that a result of 0 can come only from the resolution.
    const Distance zero(7, 0u);
    EXPECT_EQ(zero.valueAt(600), 0);
    EXPECT_EQ(zero.valueAt(0), 0);
    EXPECT_EQ(Distance(7.0f, 0.0f).valueAt(600), 0);

    Distance sum = zero;
    // The sum takes over the resolution of the side that counts, so it is 5 at 600 and not 5 at 0.
    sum += Distance(5, 600u);
    EXPECT_EQ(sum.value, 5);
    EXPECT_EQ(sum.resolution, 600u);

    Distance other(5, 600u);
    other += zero;
    EXPECT_EQ(other.value, 5);

    Distance floatSum(1.0f, 600.0f);
    floatSum += Distance(3.0f, 0.0f);
    EXPECT_FLOAT_EQ(floatSum.floatValue, 1.0f);

    // Nothing sorts below the smallest positive distance and equals a true zero, although the
    // stored value is 7.
    EXPECT_TRUE(zero < Distance(1, 600u));
    EXPECT_TRUE(Distance(0, 600u) == zero);
}

// Overflowing values are outside the model; they must wrap or saturate, not
// trip the sanitizer.
TEST(DistanceTest, OverflowDoesNotTrap) {
    EXPECT_EQ(Distance(INT_MAX, 3u).valueAt(1000), INT_MAX);  // saturated by the float path
    (void)Distance(INT_MAX, 600u).valueAt(9600);              // multiplied in 32 bits
    // Doubling 3.0e38 passes the largest float, about 3.4e38, so the result must be limited before
    // it becomes an integer.
    EXPECT_EQ(Distance(3.0e38f, 1.0f).valueAt(2), INT_MAX);
    // Equal resolutions need no conversion, so this reaches the addition itself: INT_MAX + 1 wraps
    // to INT_MIN.
    Distance sum(INT_MAX, 9600u);
    sum += Distance(1, 9600u);
    EXPECT_EQ(sum.value, INT_MIN);
}

}  // namespace
