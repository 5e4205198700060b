// The converter frame: a listed value converts by its table and leaves no
// trace; an unlisted one gives the table's fallback and exactly one
// assertion (TLAssert line and "(ASSERT) " record) in the table's form; a
// bit set moves its listed bits and drops the rest silently.
#include "vrelkit/PrinterVrel/core/TLHconverter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "vrelkit/core/ConversionRow.h"

namespace {

using TLHconverter::AssertForm;

// Inputs 0 to 3, both ends included, move by -1, so 3 gives 2. The fallback 7 lies outside the
// possible results -1 to 2 and cannot be mistaken for one.
const TLHconverter::ShiftTable kShifted{0, 3, -1, 7, "shifted: not valid", AssertForm::Formatted, __LINE__};
// Matching goes by the first number alone: 100 appears only as an output, so as an input it must
// take the fallback 99.
const TLHconverter::EnumPair kPairs[] = {{-2, 40}, {0, 0}, {5, 100}};
// The 3 is the row count of kPairs and has to change with it.
const TLHconverter::PairTable kPaired{kPairs, 3, 99, "paired: not valid", AssertForm::Plain, __LINE__};
// The listed input -1 gives -1 + 1 = 0, the same number as the fallback, so in this table only the
// assertion tells a listed input from an unlisted one.
const TLHconverter::ShiftTable kBack{-1, 2, 1, 0, "back", AssertForm::Plain, __LINE__};
// Source bit, then target bit. Rows 1 and 3 swap, so the result has to be built apart from the
// input; row 33 is there to show that a source bit above 31 has no effect.
const TLHconverter::BitPair kBits[] = {{0, 0}, {1, 3}, {3, 1}, {31, 30}, {33, 2}};

// Needs no enumerators: with the fixed underlying type it can hold each int32_t value.
enum Probe : int32_t {};

int64_t shifted(int64_t value) {
    return TLHconverter::convert(kShifted, static_cast<int32_t>(value));
}

int64_t paired(int64_t value) {
    return TLHconverter::convert(kPaired, static_cast<int32_t>(value));
}

// A client-to-model conversion through kBack, checked valid.
int64_t back(int64_t value) {
    // A result without the valid flag would show as -1000, so the 0 expected for input 9 also
    // proves that the fallback is marked valid.
    return checkedValue(TLHconverter::toModel<Probe>(kBack, static_cast<int32_t>(value)));
}

int64_t bits(int64_t value) {
    // The row with -1 arrives here as 64 set bits. The 5 is the row count of kBits.
    return static_cast<int64_t>(TLHconverter::convertBits(static_cast<uint64_t>(value), kBits, 5));
}

TEST_P(ConversionTest, EveryRowGivesItsValueAndOnlyUnlistedValuesAssert) {
    expectTable(GetParam());
}

const std::string kShiftedText = formattedAssertText("shifted: not valid");

// With all bits set, 0 stays, 1 and 3 swap and 31 moves to 30: 0x1 + 0x8 + 0x2 + 0x40000000 =
// 0x4000000B. Bit 2 stays clear because row 33 does not convert.
INSTANTIATE_TEST_SUITE_P(Frame, ConversionTest,
                         ::testing::Values(table("Shift", shifted,
                                                 {{"low bound", 0, -1},
                                                  {"high bound", 3, 2},
                                                  {"below the range, formatted", -1, 7, kShiftedText},
                                                  {"above the range", 4, 7, kShiftedText}}),
                                           table("Pairs", paired,
                                                 {{"negative input", -2, 40},
                                                  {"zero", 0, 0},
                                                  {"gap between rows, plain", 1, 99, "paired: not valid"},
                                                  {"listed output value as input", 100, 99,
                                                   "paired: not valid"}}),
                                           table("ClientToModelIsValidAlsoOnTheFallback", back,
                                                 {{"listed", -1, 0}, {"unlisted", 9, 0, "back"}}),
                                           table("BitsMoveListedAndDropTheRestSilently", bits,
                                                 {{"empty", 0, 0},
                                                  {"kept in place", 0x1, 0x1},
                                                  {"swapped pair", 0xA, 0xA},
                                                  {"one of the swap", 0x2, 0x8},
                                                  {"bit without a row", 0x4, 0},
                                                  {"bit 31", 0x80000000, 0x40000000},
                                                  {"upper half never converts", onlyBit(33), 0},
                                                  {"all bits", -1, 0x4000000B}})),
                         tableName);

}  // namespace
