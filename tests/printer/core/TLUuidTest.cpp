/*
 * Checks how UUID texts are normalised, compared and ordered. Text given to a TLUuid becomes
 * upper-case groups of 8-4-4-4-12 digits, or an empty string for the nil UUID, and comparisons
 * then work on that text. Copying from another Uuid takes its text as it stands, so the tests use
 * RawUuid to bring in strings that normalisation would change.
 */
#include "printer/core/TLUuid.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

namespace {

using Tolvane::TLUuid;
using Tolvane::Uuid;

// The same UUID in both cases: the upper-case form is the normalised one, the lower-case form
// serves as input that has to change.
const std::string kUpper = "6BA7B810-9DAD-11D1-80B4-00C04FD430C8";
const std::string kLower = "6ba7b810-9dad-11d1-80b4-00c04fd430c8";

// Another implementation of the interface, holding its text as given.
class RawUuid : public Uuid {
public:
    explicit RawUuid(std::string text) : text_(std::move(text)) {}
    std::string toString() const override { return text_; }
    bool isEmpty() const override { return text_.empty(); }
    // Both comparisons go through toString of the other object, so they work with any
    // implementation of the interface.
    bool operator!=(const Uuid& other) const override { return text_ != other.toString(); }
    bool operator==(const Uuid& other) const override { return text_ == other.toString(); }
    // The new object belongs to the caller.
    Uuid* clone() const override { return new RawUuid(text_); }

private:
    std::string text_;
};

struct NormaliseCase {
    const char* input;
    const char* expected;
};

class NormaliseTest : public ::testing::TestWithParam<NormaliseCase> {};

TEST_P(NormaliseTest, GivesUpperCaseGroupsWithoutBraces) {
    const NormaliseCase& c = GetParam();
    // The free function and the constructor get the same input and must agree. An empty expected
    // text also means that isEmpty is true, which makes the nil UUID count as empty.
    EXPECT_EQ(normalizeUuidText(c.input), c.expected);
    const TLUuid uuid(c.input);
    EXPECT_EQ(uuid.toString(), c.expected);
    EXPECT_EQ(uuid.isEmpty(), std::string(c.expected).empty());
}

// Some rows traced: 123456789 keeps its low 32 bits and gives 23456789. In 0x10 the reading stops
// at x, so the group is 0. Seventeen hexadecimal digits exceed 64 bits and give 0, while sixteen f
// digits still fit and are cut to FFFFFFFF. A text without a usable digit has only zero groups,
// which is the nil UUID and so an empty string.
INSTANTIATE_TEST_SUITE_P(
    Texts, NormaliseTest,
    ::testing::Values(
        NormaliseCase{"{6ba7b810-9dad-11d1-80b4-00c04fd430c8}", "6BA7B810-9DAD-11D1-80B4-00C04FD430C8"},
        NormaliseCase{"6ba7b810-9dad-11d1-80b4-00c04fd430c8", "6BA7B810-9DAD-11D1-80B4-00C04FD430C8"},
        NormaliseCase{"6BA7B810-9DAD-11D1-80B4-00C04FD430C8", "6BA7B810-9DAD-11D1-80B4-00C04FD430C8"},
        NormaliseCase{"a-b-c-d-e", "0000000A-000B-000C-000D-00000000000E"},
        NormaliseCase{"{a-b-c-d-e}", "0000000A-000B-000C-000D-00000000000E"}, NormaliseCase{"", ""},
        NormaliseCase{"{", ""}, NormaliseCase{"{}", ""}, NormaliseCase{"}", ""},
        NormaliseCase{"00000000-0000-0000-0000-000000000000", ""},
        NormaliseCase{"{00000000-0000-0000-0000-000000000000}", ""},
        // Missing groups read as 0, empty groups too.
        NormaliseCase{"{1}", "00000001-0000-0000-0000-000000000000"},
        NormaliseCase{"1--2", "00000001-0000-0002-0000-000000000000"},
        // Text after the fifth group is ignored.
        NormaliseCase{"1-2-3-4-5-6-7", "00000001-0002-0003-0004-000000000005"},
        // Wide groups are cut to their field's width.
        NormaliseCase{"123456789-1ffff-2-3-1234567890abcdef", "23456789-FFFF-0002-0003-567890ABCDEF"},
        // Reading stops at the first character that is not hexadecimal...
        NormaliseCase{"12g4-0x10-1", "00000012-0000-0001-0000-000000000000"},
        // ...and a group that does not start with a digit, or overflows 64 bits, is 0.
        NormaliseCase{" 1-+2-g3-4", "00000000-0000-0000-0004-000000000000"},
        NormaliseCase{"11111111111111111-1", "00000000-0001-0000-0000-000000000000"},
        NormaliseCase{"ffffffffffffffff-1", "FFFFFFFF-0001-0000-0000-000000000000"},
        NormaliseCase{"not a uuid", ""}));

TEST(FormatUuidFieldsTest, ZeroFillsUpperCaseFieldsAndUsesLow48BitsOfTheLast) {
    EXPECT_EQ(formatUuidFields(0, 0, 0, 0, 0), "");
    EXPECT_EQ(formatUuidFields(1, 2, 3, 4, 5), "00000001-0002-0003-0004-000000000005");
    EXPECT_EQ(formatUuidFields(0xABCDEF01u, 0xFFFF, 0xA, 0xB, 0xFFFFFFFFFFFFFFFFull),
              "ABCDEF01-FFFF-000A-000B-FFFFFFFFFFFF");
    // Twelve hexadecimal digits hold 48 bits, so bit 48 is the first to drop out and only ABC
    // remains.
    EXPECT_EQ(formatUuidFields(0, 0, 0, 0, (uint64_t{1} << 48) | 0xABC),
              "00000000-0000-0000-0000-000000000ABC");
    // Only bits that are not printed: still the nil UUID.
    EXPECT_EQ(formatUuidFields(0, 0, 0, 0, uint64_t{1} << 48), "");
}

TEST(TLUuidTest, ComparesNormalisedTextAndClones) {
    const TLUuid braced("{" + kLower + "}");
    const TLUuid plain(kUpper);
    EXPECT_TRUE(braced == plain);
    EXPECT_FALSE(braced != plain);
    EXPECT_TRUE(braced != TLUuid("a-b-c-d-e"));
    EXPECT_TRUE(TLUuid().isEmpty());
    EXPECT_EQ(TLUuid().toString(), "");
    // A lone brace normalises to the empty text and so equals a default-constructed UUID.
    EXPECT_TRUE(TLUuid() == TLUuid("{"));

    std::unique_ptr<Uuid> clone(plain.clone());
    // The clone must be a TLUuid itself, not just some Uuid with the same text.
    ASSERT_NE(dynamic_cast<TLUuid*>(clone.get()), nullptr);
    EXPECT_TRUE(*clone == plain);
    EXPECT_EQ(clone->toString(), kUpper);
}

TEST(TLUuidTest, CopyOfAnotherUuidKeepsItsTextUnchanged) {
    const RawUuid raw(kLower);
    // This constructor takes over the other object's text without normalising it, unlike the one
    // that takes a string.
    const TLUuid copy(raw);
    EXPECT_EQ(copy.toString(), kLower);
    EXPECT_TRUE(copy == raw);
    // Case matters: the lower-case copy is not the normalised UUID.
    EXPECT_TRUE(copy != TLUuid(kLower));
    EXPECT_FALSE(copy == TLUuid(kLower));
}

TEST(TLUuidTest, OrderIsTheReverseOfByteOrder) {
    // less is true when the own text is the greater one in byte order. A longer text comes before
    // its own prefix, so AB sorts before A, and the empty text comes last.
    const struct {
        std::string own;
        std::string other;
        bool less;
    } cases[] = {
        {"B", "A", true},     {"A", "B", false}, {"A", "A", false},   {"AB", "A", true}, {"A", "AB", false},
        {"", "A", false},     {"A", "", true},   {"\x80", "A", true},  // bytes compare unsigned
        {"A", "\x80", false},
    };
    for (const auto& c : cases) {
        // The detour through RawUuid keeps short texts intact; given directly, B would be
        // normalised to 0000000B-0000 and so on.
        EXPECT_EQ(TLUuid(RawUuid(c.own)) < RawUuid(c.other), c.less) << c.own << " < " << c.other;
    }

    std::map<TLUuid, int> jobs;
    jobs[TLUuid("A0000000-0000-0000-0000-000000000001")] = 1;
    jobs[TLUuid("B0000000-0000-0000-0000-000000000001")] = 2;
    // After normalisation this is the same key as the first one, so it replaces the value 1 with 3
    // and the map keeps two entries.
    jobs[TLUuid("{a0000000-0000-0000-0000-000000000001}")] = 3;
    ASSERT_EQ(jobs.size(), 2u);
    // With the reversed order the B key comes first and the A key last.
    EXPECT_EQ(jobs.begin()->first.toString(), "B0000000-0000-0000-0000-000000000001");
    EXPECT_EQ(jobs.rbegin()->second, 3);
}

}  // namespace
