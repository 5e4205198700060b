/*
 * Checks the text forms of enumerations and bit sets, in both directions where a reader exists.
 * The first tests drive the shared table functions with small tables made here: value to name,
 * name to value, and bits to a joined text or a list. The later ones go through the functions for
 * colours, consumption lists and severities, where a name must match exactly and an unknown value
 * has a fallback text.
 */
#include "printer/core/EnumText.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "printer/core/ColorText.h"
#include "printer/core/ConsumptionText.h"
#include "printer/core/ITolvane.h"

namespace {

// A small table of the common shape: fallback first, then the known values.
enum class Sample : int32_t { Unknown = -1, First = 0, Second = 1 };
// The names differ in case style on purpose of the exact matching: "FIRST" must not be found as
// "first".
const EnumName kSampleNames[] = {{-1, FallbackText::kUNKNOWN_BY_TLH}, {0, "FIRST"}, {1, "Second"}};

// The prefix belongs to a found name. Value 1 with "P_" gives "P_Second", but value 2 with "P_"
// gives an empty text and not a bare "P_".
TEST(EnumTextTest, ToStringGivesPrefixedNameAndEmptyTextOutsideTheTable) {
    struct Row {
        int32_t value;
        std::string prefix;
        std::string expected;
    };
    const Row rows[] = {
        {0, "", "FIRST"}, {1, "P_", "P_Second"}, {-1, "", "UNKNOWN_BY_TLH"},
        {2, "", ""},      {2, "P_", ""},         {-2, "", ""},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(enumToString(kSampleNames, row.value, row.prefix), row.expected) << row.value;
    }
}

// The whole text is compared with prefix plus name, so "Second" fails when the prefix is "P_", and
// so do a trailing blank and the prefix alone.
TEST(EnumTextTest, FromStringIsExactAndLeavesTheTargetAloneWithoutAMatch) {
    struct Row {
        std::string text;
        std::string prefix;
        bool found;
        int32_t value;
    };
    const Row rows[] = {
        {"FIRST", "", true, 0},   {"P_Second", "P_", true, 1}, {"UNKNOWN_BY_TLH", "", true, -1},
        {"first", "", false, 42}, {"FIRST ", "", false, 42},   {"Second", "P_", false, 42},
        {"", "", false, 42},      {"P_", "P_", false, 42},
    };
    for (const Row& row : rows) {
        // 42 is no value of the table and the flag starts false, so any write on a failed match
        // would show.
        OptionalEnum<Sample> out(false, 42);
        EXPECT_EQ(enumFromString(kSampleNames, -1, out, row.text, row.prefix), row.found) << row.text;
        EXPECT_EQ(out.value, row.value) << row.text;
        EXPECT_EQ(out.valid, row.found) << row.text;
    }
}

// The fallback entry is compared first, whatever its place in the table.
TEST(EnumTextTest, FallbackEntryIsMatchedFirst) {
    // Values 0 and 2 share a name. A plain search from the front would give 0; passing 2 as the
    // fallback value makes 2 win.
    const EnumName names[] = {{0, "same"}, {1, "other"}, {2, "same"}};
    OptionalEnum<Sample> out;
    ASSERT_TRUE(enumFromString(names, 2, out, "same", ""));
    EXPECT_EQ(out.value, 2);
}

// The spellings differ in blanks, case and even letter order, as in "UnknwonByTlh". Names are
// matched exactly, so tidying one of them would change both what is written and what is
// recognised.
TEST(EnumTextTest, FallbackSpellingsAreTheSystemsOwn) {
    const std::vector<std::pair<const char*, const char*>> spellings = {
        {FallbackText::kUnknownByTLH, "Unknown By TLH"},
        {FallbackText::kUnknownbyTLH, "Unknown by TLH"},
        {FallbackText::kUNKNOWN_BY_TLH, "UNKNOWN_BY_TLH"},
        {FallbackText::kUnknownByTLHJoined, "UnknownByTLH"},
        {FallbackText::kUnKnownbyTLH, "UnKnownbyTLH"},
        {FallbackText::kUnknownByTlh, "UnknownByTlh"},
        {FallbackText::kUnknwonByTlh, "UnknwonByTlh"},
    };
    for (const auto& spelling : spellings) {
        // Compares the characters; EXPECT_EQ on two char pointers would compare addresses.
        EXPECT_STREQ(spelling.first, spelling.second);
    }
}

// The position in the array is the bit number, so bit 0 carries the fallback name.
const char* const kSetNames[] = {"Unknown By TLH", "one", "two", "three"};

// 0xA has bits 1 and 3 set and gives "one|three", lowest bit first. The empty word stands in for
// an empty set in the joined text and takes the prefix too, while the list stays empty. Bits 4 and
// 5 of 0x30 have no name and add nothing.
TEST(EnumTextTest, SetRenderersListTheOneBitsInOrder) {
    struct Row {
        uint64_t bits;
        const char* emptyWord;
        std::string prefix;
        std::string joined;
        std::vector<std::string> list;
    };
    const std::vector<Row> rows = {
        {0xA, nullptr, "", "one|three", {"one", "three"}},
        {0xA, nullptr, "p.", "p.one|p.three", {"p.one", "p.three"}},
        {0x1, nullptr, "", "Unknown By TLH", {"Unknown By TLH"}},
        {0x0, nullptr, "", "", {}},
        {0x0, "ok", "", "ok", {}},
        {0x0, "ok", "p.", "p.ok", {}},
        {0x30, nullptr, "", "", {}},  // bits above the table
        {0x4, "ok", "", "two", {"two"}},
        {~uint64_t(0),
         nullptr,
         "",
         "Unknown By TLH|one|two|three",
         {"Unknown By TLH", "one", "two", "three"}},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(bitsToString(kSetNames, row.bits, row.emptyWord, row.prefix), row.joined) << row.bits;
        EXPECT_EQ(bitsToStringList(kSetNames, row.bits, row.prefix), row.list) << row.bits;
    }
}

// The named colour values run from -2, the fallback, to 32; the values just outside, -3 and 33,
// give an empty text even with a prefix.
TEST(ColorTextTest, NamesRoundTripWithPrefixAndCaseMatters) {
    EXPECT_EQ(toString(ITolvane::Color(4), "x-"), "x-cyan");
    EXPECT_EQ(toString(ITolvane::Color(-2), ""), "Unknown By TLH");
    EXPECT_EQ(toString(ITolvane::Color(32), ""), "chromatic-green");
    EXPECT_EQ(toString(ITolvane::Color(33), "x-"), "");
    EXPECT_EQ(toString(ITolvane::Color(-3), ""), "");

    // The same target is used for the whole sequence, so after the failed "Cyan" it must still
    // hold the 4 read before.
    OptionalEnum<ITolvane::Color> colour(false, 9);
    EXPECT_TRUE(fromString(colour, "x-cyan", "x-"));
    EXPECT_TRUE(colour.valid);
    EXPECT_EQ(colour.value, 4);
    EXPECT_FALSE(fromString(colour, "Cyan", ""));
    EXPECT_EQ(colour.value, 4);
    EXPECT_TRUE(fromString(colour, "Unknown By TLH", ""));
    EXPECT_EQ(colour.value, -2);

    // An invalid value still renders: out-of-range input holds the fallback.
    EXPECT_EQ(OptionalEnum<ITolvane::Color>(40).toString(""), "Unknown By TLH");
    // The two-argument constructor keeps 8 although the flag is false, and the text follows the
    // value, not the flag.
    EXPECT_EQ(OptionalEnum<ITolvane::Color>(false, 8).toString("c:"), "c:yellow");
}

// Items are joined with ", " and nothing follows the last one, so an empty list gives an empty
// text. Whole amounts print without a decimal point: 36.0 becomes "36".
TEST(ConsumptionTextTest, ListsJoinItemTextsWithCommas) {
    std::vector<MediaConsumption> media = {{"id1", "vendorA", 1.5, 36.0},
                                           {"id2", "vendorB", 0.125, 914400.0}};
    EXPECT_EQ(toString(media), "{ vendorA - id1 , 1.5 , 36 }, { vendorB - id2 , 0.125 , 914400 }");
    EXPECT_EQ(toString(std::vector<MediaConsumption>{}), "");

    InkConsumption cyan;
    cyan.colour = OptionalEnum<ITolvane::Color>(true, 4);
    // The second number counts billionths: 1 + 500000000 / 1000000000 = 1.5.
    cyan.amount = Volume(1, 500000000);
    InkConsumption unknown;
    unknown.colour = OptionalEnum<ITolvane::Color>(false, -2);
    // With a whole part of 0 the sign can come only from the fraction, and it must not be lost:
    // -0.25.
    unknown.amount = Volume(0, -250000000);
    EXPECT_EQ(toString(std::vector<InkConsumption>{cyan, unknown}),
              "{ cyan , 1.5 }, { Unknown By TLH , -0.25 }");
    EXPECT_EQ(toString(std::vector<InkConsumption>{}), "");
}

}  // namespace

#include "printer/core/ISeverityUserReportedStatus.h"

namespace {

// Starting from 1, reading "Warning" sets 2. The two misspelt texts after it must fail and leave
// that 2 in place.
TEST(SeverityTextTest, ParsesExactNamesOnly) {
    using Severity = ISeverityUserReportedStatus::SeverityUserReportedStatus;
    EXPECT_EQ(toString(Severity(3), "s."), "s.Error");
    EXPECT_EQ(toString(Severity(4), ""), "");
    OptionalEnum<Severity> out(false, 1);
    EXPECT_TRUE(fromString(out, "Warning", ""));
    EXPECT_EQ(out.value, 2);
    EXPECT_FALSE(fromString(out, "warning", ""));
    EXPECT_FALSE(fromString(out, "Warning ", ""));
    EXPECT_EQ(out.value, 2);
    EXPECT_EQ(OptionalEnum<Severity>(false, 0).toString(""), "Unknown By TLH");
}

}  // namespace
