/*
 * Checks a value type that holds one of several kinds, with a kind number, one field per family of
 * values and the range limits of its type. The same stored value can be read through views such as
 * asInt32 or toString, and equality is built on such views, so values of different kinds can be
 * equal. The last test covers PropertyRecord, which adds a name, units and comments to such a
 * value.
 */
#include "printer/core/Versatype.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "printer/core/PropertyRecord.h"

namespace {

// Sets kind and content by hand on an empty value, so the range fields stay at zero.
Versatype bytesValue(std::vector<uint8_t> b) {
    Versatype v;
    v.kind = Versatype::KindBytes;
    v.bytes = std::move(b);
    return v;
}

// Stores the bare address; the target stays with the caller and has to outlive any use of it.
Versatype pointerValue(void* p) {
    Versatype v;
    v.kind = Versatype::KindPointer;
    v.pointer = p;
    return v;
}

TEST(VersatypeTest, ConstructorsFillKindValueAndRange) {
    struct Case {
        Versatype v;
        int32_t kind;
        double realMin, realMax;
        int64_t signedMin, signedMax;
        uint64_t unsignedMin, unsignedMax;
    };
    // Each numeric kind fills only the limits of its own family and leaves the other pairs at
    // zero. A bool counts as unsigned with the range 0 to 1; texts have no range.
    const Case cases[] = {
        {Versatype(), 0, 0, 0, 0, 0, 0, 0},
        {Versatype(true), 1, 0, 0, 0, 0, 0, 1},
        {Versatype(int32_t(-5)), 2, 0, 0, INT32_MIN, INT32_MAX, 0, 0},
        {Versatype(uint32_t(5)), 3, 0, 0, 0, 0, 0, UINT32_MAX},
        {Versatype(int64_t(-5)), 4, 0, 0, INT64_MIN, INT64_MAX, 0, 0},
        {Versatype(uint64_t(5)), 5, 0, 0, 0, 0, 0, UINT64_MAX},
        {Versatype(1.5f), 6, -FLT_MAX, FLT_MAX, 0, 0, 0, 0},
        {Versatype(1.5), 7, -DBL_MAX, DBL_MAX, 0, 0, 0, 0},
        {Versatype(std::string("abc")), 8, 0, 0, 0, 0, 0, 0},
        {Versatype("abc"), 8, 0, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.v.kind, c.kind);
        EXPECT_TRUE(c.v.flag) << "kind " << c.kind;
        EXPECT_EQ(c.v.realMin, c.realMin) << "kind " << c.kind;
        EXPECT_EQ(c.v.realMax, c.realMax) << "kind " << c.kind;
        EXPECT_EQ(c.v.signedMin, c.signedMin) << "kind " << c.kind;
        EXPECT_EQ(c.v.signedMax, c.signedMax) << "kind " << c.kind;
        EXPECT_EQ(c.v.unsignedMin, c.unsignedMin) << "kind " << c.kind;
        EXPECT_EQ(c.v.unsignedMax, c.unsignedMax) << "kind " << c.kind;
    }
    // Each kind keeps its value in its own field.
    EXPECT_EQ(Versatype(true).unsignedValue, 1u);
    EXPECT_EQ(Versatype(int32_t(-5)).signedValue, -5);
    // 1.5 is exact in binary, so the float survives the widening to double and can be compared
    // exactly.
    EXPECT_EQ(Versatype(1.5f).real, 1.5);
    // Without a constructor for const char*, a literal would convert to bool sooner than to
    // std::string and end up as kind 1.
    EXPECT_EQ(Versatype("abc").text, "abc");
}

TEST(VersatypeTest, ResetEmptiesEveryField) {
    Versatype v(int64_t(-7));
    // The constructor set only the signed fields, so the others are filled by hand to prove that
    // reset clears fields the current kind does not use.
    v.text = "left over";
    v.bytes = {1, 2};
    v.pointer = &v;
    v.real = 3.0;
    v.unsignedValue = 9;
    // The empty state has this flag at true, so it must be false beforehand for the check to mean
    // anything.
    v.flag = false;
    v.reset();
    EXPECT_EQ(v.kind, 0);
    EXPECT_TRUE(v.flag);
    EXPECT_EQ(v.signedValue, 0);
    EXPECT_EQ(v.unsignedValue, 0u);
    EXPECT_EQ(v.real, 0.0);
    EXPECT_TRUE(v.text.empty());
    EXPECT_TRUE(v.bytes.empty());
    EXPECT_EQ(v.pointer, nullptr);
    // The int64 constructor had set the full 64-bit limits; they have to go along with the value.
    EXPECT_EQ(v.signedMin, 0);
    EXPECT_EQ(v.signedMax, 0);
}

TEST(VersatypeTest, HasTypeTreatsTextAsNumeric) {
    // Row: kind of the value; columns: hasType(0) .. hasType(11).
    struct Case {
        Versatype v;
        bool has[12];
    };
    // Any numeric kind answers yes to all of 1 to 7, not just to its own number. A text does so
    // too and adds 8, while the empty value, bytes and pointers match only themselves.
    const Case cases[] = {
        {Versatype(), {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {Versatype(true), {0, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0}},
        {Versatype(int32_t(1)), {0, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0}},
        {Versatype(2.0), {0, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0}},
        {Versatype("x"), {0, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0}},
        {bytesValue({1}), {0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0}},
        {pointerValue(nullptr), {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0}},
    };
    for (const Case& c : cases) {
        for (int32_t k = 0; k < 12; ++k) {
            EXPECT_EQ(c.v.hasType(k), c.has[k]) << "kind " << c.v.kind << " hasType(" << k << ")";
        }
        // Numbers outside the known kinds, here -1 and 11 in the table, match nothing.
        EXPECT_FALSE(c.v.hasType(-1));
    }
}

TEST(VersatypeTest, NumericViewsConvertTheStoredNumber) {
    struct Case {
        Versatype v;
        bool asBool;
        double asDouble;
        int32_t asInt32;
        uint32_t asUInt32;
        int64_t asInt64;
        uint64_t asUInt64;
    };
    // Integers are cut to the narrower width: 1 << 40 has only zeros in its low 32 bits, so both
    // 32-bit views give 0 although toBool is true. Reals are clamped instead, so -7.9 gives 0 as
    // unsigned while the integer -7 wraps around. Bytes are true by length, not by content: a
    // single zero byte is true.
    const Case cases[] = {
        {Versatype(), false, 0, 0, 0, 0, 0},
        {Versatype(true), true, 1, 1, 1, 1, 1},
        {Versatype(false), false, 0, 0, 0, 0, 0},
        {Versatype(int32_t(-7)), true, -7, -7, uint32_t(-7), -7, uint64_t(-7)},
        {Versatype(uint32_t(7)), true, 7, 7, 7, 7, 7},
        {Versatype(int64_t(1) << 40), true, 1099511627776.0, 0, 0, int64_t(1) << 40, uint64_t(1) << 40},
        {Versatype(uint64_t(7)), true, 7, 7, 7, 7, 7},
        {Versatype(-7.9), true, -7.9, -7, 0, -7, 0},  // truncation toward zero; negative to unsigned is 0
        {Versatype(7.9f), true, double(7.9f), 7, 7, 7, 7},
        {Versatype(0.0), false, 0, 0, 0, 0, 0},
        {Versatype("12"), true, 0, 0, 0, 0, 0},  // texts are never parsed
        {Versatype(""), false, 0, 0, 0, 0, 0},
        {bytesValue({0}), true, 0, 0, 0, 0, 0},
        {bytesValue({}), false, 0, 0, 0, 0, 0},
    };
    for (size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
        const Case& c = cases[i];
        EXPECT_EQ(c.v.toBool(), c.asBool) << "case " << i;
        EXPECT_EQ(c.v.asDouble(), c.asDouble) << "case " << i;
        // The float view is expected to be the double view rounded to float, so the table needs no
        // column for it.
        EXPECT_EQ(c.v.asFloat(), static_cast<float>(c.asDouble)) << "case " << i;
        EXPECT_EQ(c.v.asInt32(), c.asInt32) << "case " << i;
        EXPECT_EQ(c.v.asUInt32(), c.asUInt32) << "case " << i;
        EXPECT_EQ(c.v.asInt64(), c.asInt64) << "case " << i;
        EXPECT_EQ(c.v.asUInt64(), c.asUInt64) << "case " << i;
        // None of these kinds may have its number or text taken for an address.
        EXPECT_EQ(c.v.asPointer(), nullptr) << "case " << i;
    }
}

TEST(VersatypeTest, NaNIsTrueAndRealsOutOfRangeSaturate) {
    // NaN differs from 0 and is therefore true, yet it has no integer value and reads as 0. A true
    // value can thus still give 0 as a number.
    const Versatype nan(std::numeric_limits<double>::quiet_NaN());
    EXPECT_TRUE(nan.toBool());
    EXPECT_EQ(nan.asInt32(), 0);
    // Casting a real that does not fit the integer type is undefined in C++, so the views have to
    // clamp before the cast; the results are the limits of the target type.
    const Versatype huge(1e300);
    EXPECT_EQ(huge.asInt32(), INT32_MAX);
    EXPECT_EQ(huge.asUInt64(), UINT64_MAX);
    EXPECT_EQ(Versatype(-1e300).asInt64(), INT64_MIN);
}

TEST(VersatypeTest, PointerKind) {
    int target = 0;
    const Versatype p = pointerValue(&target);
    EXPECT_EQ(p.asPointer(), &target);
    EXPECT_TRUE(p.toBool());
    EXPECT_FALSE(pointerValue(nullptr).toBool());
    EXPECT_EQ(p.asInt32(), 0);
    char expected[64];
    // The form of %p depends on the platform, so the expected text is made with the same format
    // instead of being written out.
    std::snprintf(expected, sizeof expected, "%p", static_cast<void*>(&target));
    EXPECT_EQ(p.toString(), expected);
}

TEST(VersatypeTest, ToStringOfEveryKind) {
    struct Case {
        Versatype v;
        const char* text;
    };
    // Reals have six decimals, as %f gives them. Bytes become two upper-case hexadecimal digits
    // each without separators, so a leading zero byte stays visible as 00.
    const Case cases[] = {
        {Versatype(), ""},
        {Versatype(true), "true"},
        {Versatype(false), "false"},
        {Versatype(int32_t(-42)), "-42"},
        {Versatype(uint32_t(4294967295u)), "4294967295"},
        {Versatype(INT64_MIN), "-9223372036854775808"},
        {Versatype(UINT64_MAX), "18446744073709551615"},
        {Versatype(0.5f), "0.500000"},
        {Versatype(-2.25), "-2.250000"},
        {Versatype("as is"), "as is"},
        {bytesValue({0x00, 0x0A, 0xBC, 0xFF}), "000ABCFF"},
        {bytesValue({}), ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.v.toString(), c.text) << "kind " << c.v.kind;
    }
}

// "%f" of DBL_MAX is 316 characters; the text is cut within the 128-byte
// buffer instead of overrunning it.
TEST(VersatypeTest, ToStringOfAHugeRealStaysWithinItsBuffer) {
    const std::string text = Versatype(DBL_MAX).toString();
    // One of the 128 bytes goes to the terminating zero, which leaves 127 characters.
    EXPECT_EQ(text.size(), 127u);
    // The cut takes the end of the text, so the leading digits are still right.
    EXPECT_EQ(text.compare(0, 10, "1797693134"), 0);
    EXPECT_EQ(Versatype(-DBL_MAX).toString().size(), 127u);
}

TEST(VersatypeTest, EqualityComparesThroughTheWiderView) {
    struct Case {
        Versatype a, b;
        bool equal;
    };
    // A bool on either side makes both sides bools, so true equals 5. With a real on either side
    // both are compared as double: 7.5 is not 7, and 0.1f widened differs from 0.1, whereas 0.5 is
    // exact in both types. The empty value equals only another empty one, and empty bytes do not
    // equal an empty text because their kinds differ.
    const Case cases[] = {
        {Versatype(uint32_t(7)), Versatype(7.0f), true},
        {Versatype(uint32_t(7)), Versatype(true), true},
        {Versatype(uint32_t(0)), Versatype(true), false},
        {Versatype(7.0f), Versatype(uint32_t(7)), true},
        {Versatype(int32_t(-1)), Versatype(uint32_t(UINT32_MAX)), true},  // both seen as uint32
        {Versatype(int32_t(-1)), Versatype(int64_t(-1)), true},
        {Versatype(int64_t(-1)), Versatype(uint64_t(UINT64_MAX)), true},  // both seen as uint64
        {Versatype(0.1f), Versatype(0.1), false},                         // double view of a widened float
        {Versatype(0.5f), Versatype(0.5), true},
        {Versatype(7.5), Versatype(int32_t(7)), false},
        {Versatype(int32_t(3)), Versatype(int32_t(4)), false},
        {Versatype(true), Versatype(int32_t(5)), true},
        {Versatype(true), Versatype(false), false},
        {Versatype(false), Versatype(""), false},  // a bool refuses a text
        {Versatype(), Versatype(), true},
        {Versatype(), Versatype(int32_t(0)), false},
        {Versatype(int32_t(0)), Versatype(), false},
        {Versatype("abc"), Versatype("abc"), true},
        {Versatype("abc"), Versatype("abd"), false},
        {bytesValue({1, 2}), bytesValue({1, 2}), true},
        {bytesValue({1, 2}), bytesValue({1, 2, 3}), false},
        {bytesValue({}), Versatype(""), false},
        {pointerValue(nullptr), pointerValue(nullptr), true},
    };
    for (size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
        EXPECT_EQ(cases[i].a == cases[i].b, cases[i].equal) << "case " << i;
    }
}

TEST(VersatypeTest, NaNIsNeverEqual) {
    const Versatype nan(std::numeric_limits<double>::quiet_NaN());
    // Comparing an object with itself must not be shortened to true, because NaN is unequal even
    // to itself.
    EXPECT_FALSE(nan == nan);
    // NaN has the integer view 0, so a comparison as integers would call these two equal; the
    // false result needs a comparison as reals.
    EXPECT_FALSE(Versatype(std::numeric_limits<float>::quiet_NaN()) == Versatype(uint32_t(0)));
}

// A text accepts any number and compares its own text with the number's
// (always empty) text; a number refuses a text.
TEST(VersatypeTest, TextAgainstNumberIsAsymmetric) {
    const Versatype numbers[] = {Versatype(true), Versatype(int32_t(0)), Versatype(uint64_t(9)),
                                 Versatype(1.0)};
    for (const Versatype& number : numbers) {
        // The number itself plays no part: the empty text equals 9 as well as 0. The result
        // changes when the operands are swapped, so callers have to mind which side the text is
        // on.
        EXPECT_TRUE(Versatype("") == number) << "kind " << number.kind;
        EXPECT_FALSE(Versatype("1") == number) << "kind " << number.kind;
        EXPECT_FALSE(number == Versatype("")) << "kind " << number.kind;
        EXPECT_FALSE(number == Versatype("1")) << "kind " << number.kind;
    }
}

TEST(VersatypeTest, CopyCarriesEveryField) {
    Versatype source = bytesValue({9});
    // Flag and text are set although the kind is bytes, to show that assignment copies every field
    // and not just the one in use.
    source.flag = false;
    source.text = "t";
    // Starts as an int32 with its limits filled in, so the zero in signedMax at the end proves
    // that the old range was overwritten.
    Versatype copy(int32_t(1));
    copy = source;
    EXPECT_EQ(copy.kind, Versatype::KindBytes);
    EXPECT_FALSE(copy.flag);
    EXPECT_EQ(copy.text, "t");
    EXPECT_EQ(copy.bytes, std::vector<uint8_t>{9});
    EXPECT_EQ(copy.signedMax, 0);
}

TEST(PropertyRecordTest, ConstructionAndCopy) {
    const PropertyRecord empty;
    EXPECT_EQ(empty.value.kind, 0);
    EXPECT_TRUE(empty.name.empty());
    EXPECT_TRUE(empty.unitsName.empty());
    EXPECT_TRUE(empty.comments.empty());
    EXPECT_EQ(empty.unitsValue, 0);

    // This constructor sets just name and value; units and comments start out empty and are
    // assigned afterwards.
    PropertyRecord named("width", Versatype(uint32_t(42)));
    EXPECT_EQ(named.name, "width");
    EXPECT_TRUE(named.value == Versatype(uint32_t(42)));
    EXPECT_TRUE(named.unitsName.empty());
    EXPECT_EQ(named.unitsValue, 0);

    named.unitsName = "mm";
    named.comments = "c";
    named.unitsValue = 1000;
    PropertyRecord copy;
    copy = named;
    EXPECT_EQ(copy.unitsName, "mm");
    EXPECT_EQ(copy.comments, "c");
    EXPECT_EQ(copy.unitsValue, 1000);

    PropertyMap map;
    map["b"] = PropertyRecord("b", Versatype(true));
    // The map key is independent of the record's own name: this record is still called width.
    map["a"] = named;
    // The map is sorted by key, so a comes first although b was inserted before it.
    EXPECT_EQ(map.begin()->first, "a");
}

}  // namespace
