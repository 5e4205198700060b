// The converter frame: a listed value converts by its table and leaves no
// trace; an unlisted one gives the table's fallback and exactly one
// assertion (TLAssert line and "(ASSERT) " record) in the table's form.
#include "vrelkit/PrinterVrel/core/TLHconverter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>

#include "AssertionTraces.h"

namespace {

using TLHconverter::AssertForm;

const TLHconverter::ShiftTable kShifted{0, 3, -1, 7, "shifted: not valid", AssertForm::Formatted, __LINE__};
const TLHconverter::EnumPair kPairs[] = {{-2, 40}, {0, 0}, {5, 100}};
const TLHconverter::PairTable kPaired{kPairs, 3, 99, "paired: not valid", AssertForm::Plain, __LINE__};

struct EnumCase {
    const char* title;
    bool paired;
    int32_t in;
    int32_t out;
    bool asserts;
    friend void PrintTo(const EnumCase& c, std::ostream* os) { *os << c.title; }
};

class ConverterFrameTest : public ::testing::TestWithParam<EnumCase> {};

TEST_P(ConverterFrameTest, ConvertsOrFallsBackWithOneAssertion) {
    const EnumCase& c = GetParam();
    LogCapture capture;
    const int32_t out =
        c.paired ? TLHconverter::convert(kPaired, c.in) : TLHconverter::convert(kShifted, c.in);
    EXPECT_EQ(out, c.out);
    const std::string text =
        c.paired ? std::string("paired: not valid") : formattedAssertText("shifted: not valid");
    const size_t n = c.asserts ? 1 : 0;
    EXPECT_EQ(takeAssertionTraces(capture, text), (AssertionTraces{n, n, 0}));
}

INSTANTIATE_TEST_SUITE_P(
    Table, ConverterFrameTest,
    ::testing::Values(EnumCase{"shift: low bound", false, 0, -1, false},
                      EnumCase{"shift: high bound", false, 3, 2, false},
                      EnumCase{"shift: below the range, formatted", false, -1, 7, true},
                      EnumCase{"shift: above the range", false, 4, 7, true},
                      EnumCase{"pairs: negative input", true, -2, 40, false},
                      EnumCase{"pairs: zero", true, 0, 0, false},
                      EnumCase{"pairs: gap between rows, plain", true, 1, 99, true},
                      EnumCase{"pairs: listed output value as input", true, 100, 99, true}),
    [](const ::testing::TestParamInfo<EnumCase>& info) { return "Row" + std::to_string(info.index); });

TEST(ConverterFrameTest, ClientToModelIsValidAlsoOnTheFallback) {
    enum Probe : int32_t {};
    LogCapture capture;
    const TLHconverter::ShiftTable back{-1, 2, 1, 0, "back", AssertForm::Plain, __LINE__};
    OptionalEnum<Probe> listed = TLHconverter::toModel<Probe>(back, -1);
    OptionalEnum<Probe> unlisted = TLHconverter::toModel<Probe>(back, 9);
    EXPECT_TRUE(listed.valid);
    EXPECT_EQ(listed.value, 0);
    EXPECT_TRUE(unlisted.valid);
    EXPECT_EQ(unlisted.value, 0);
    EXPECT_EQ(takeAssertionTraces(capture, "back"), (AssertionTraces{1, 1, 0}));
}

struct BitsCase {
    const char* title;
    uint64_t in;
    uint64_t out;
    friend void PrintTo(const BitsCase& c, std::ostream* os) { *os << c.title; }
};

class ConverterBitsTest : public ::testing::TestWithParam<BitsCase> {};

const TLHconverter::BitPair kBits[] = {{0, 0}, {1, 3}, {3, 1}, {31, 30}, {33, 2}};

TEST_P(ConverterBitsTest, MovesListedBitsAndDropsTheRestSilently) {
    LogCapture capture;
    EXPECT_EQ(TLHconverter::convertBits(GetParam().in, kBits, 5), GetParam().out);
    LogCapture::flushPending();
    EXPECT_TRUE(capture.take().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Table, ConverterBitsTest,
    ::testing::Values(BitsCase{"empty", 0, 0}, BitsCase{"kept in place", 0x1, 0x1},
                      BitsCase{"swapped pair", 0xA, 0xA}, BitsCase{"one of the swap", 0x2, 0x8},
                      BitsCase{"bit without a row", 0x4, 0}, BitsCase{"bit 31", 0x80000000u, 0x40000000u},
                      BitsCase{"upper half never converts", uint64_t{1} << 33, 0},
                      BitsCase{"all bits", ~uint64_t{0}, 0x4000000Bu}),
    [](const ::testing::TestParamInfo<BitsCase>& info) { return "Row" + std::to_string(info.index); });

}  // namespace
