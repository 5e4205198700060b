/*
 * Checks the helpers that write integers in decimal and seconds since 1970 as UTC text, with the
 * ends of their ranges included.
 */
#include "printer/core/ValueText.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>

namespace {

TEST(ValueTextTest, NumbersInDecimal) {
    EXPECT_EQ(intToString(0), "0");
    EXPECT_EQ(intToString(-42), "-42");
    // The smallest value has no positive counterpart in 32 bits, so a conversion that first
    // negates its input would overflow here.
    EXPECT_EQ(intToString(INT32_MIN), "-2147483648");
    EXPECT_EQ(intToString(INT32_MAX), "2147483647");
    EXPECT_EQ(uintToString(0u), "0");
    EXPECT_EQ(uintToString(UINT32_MAX), "4294967295");
    EXPECT_EQ(concatInt(" and port ", 8080), " and port 8080");
    EXPECT_EQ(concatInt("", -1), "-1");
}

TEST(ValueTextTest, UtcTimeInIsoForm) {
    struct Case {
        int64_t t;
        const char* text;
    };
    // 2000 is divisible by 400 and therefore a leap year, unlike other full centuries.
    const Case cases[] = {
        {1551794829, "2019-03-05T14:07:09Z"},
        {0, "1970-01-01T00:00:00Z"},
        {951782400, "2000-02-29T00:00:00Z"},  // leap day
        {4102444799, "2099-12-31T23:59:59Z"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(formatUtcTime(c.t), c.text) << c.t;
    }
}

// Far outside any calendar: no crash, some text within bounds (here empty).
TEST(ValueTextTest, UtcTimeOfAnUnconvertibleTimeIsEmpty) {
    EXPECT_EQ(formatUtcTime(INT64_MAX), "");
    EXPECT_EQ(formatUtcTime(INT64_MIN), "");
}

}  // namespace
