/*
 * Checks the two-part volume type: addition must carry between the fields and give both the same
 * sign, and equality must look at both. One millilitre is 1000000000 picolitres.
 */
#include "printer/core/Volume.h"

#include <gtest/gtest.h>

namespace {

struct AddCase {
    Volume left, right, expected;
};

TEST(VolumeTest, AdditionCarriesPicolitresAndAlignsSigns) {
    // The rows cover a carry in each direction and a borrow across zero. For instance 1/0 plus
    // 0/-1 would leave mixed signs, so one millilitre is broken up and the result is 0/999999999.
    const AddCase cases[] = {
        {Volume(0, 600000000), Volume(0, 500000000), Volume(1, 100000000)},
        {Volume(0, -500000000), Volume(0, -500000000), Volume(-1, 0)},
        {Volume(1, 0), Volume(0, -1), Volume(0, 999999999)},
        {Volume(-1, 0), Volume(0, 1), Volume(0, -999999999)},
        {Volume(0, 999999999), Volume(0, 1), Volume(1, 0)},
        {Volume(2, 300), Volume(3, 400), Volume(5, 700)},
        {Volume(-2, -300), Volume(1, 0), Volume(-1, -300)},
        {Volume(0, 0), Volume(0, 0), Volume(0, 0)},
    };
    for (const AddCase& c : cases) {
        Volume sum = c.left;
        sum += c.right;
        EXPECT_EQ(sum.millilitres, c.expected.millilitres)
            << c.left.millilitres << "/" << c.left.picolitres << " + " << c.right.millilitres << "/"
            << c.right.picolitres;
        EXPECT_EQ(sum.picolitres, c.expected.picolitres)
            << c.left.millilitres << "/" << c.left.picolitres << " + " << c.right.millilitres << "/"
            << c.right.picolitres;
    }
}

// Operands built outside the invariant (two picolitre fields near the 32-bit
// limit) must neither overflow nor leave the sum outside it.
TEST(VolumeTest, AdditionOfOutOfRangePicolitresKeepsTheInvariant) {
    // The picolitres add up to 4000000000, beyond the signed 32-bit maximum of 2147483647, and
    // must come out as four whole millilitres.
    Volume sum(0, 2000000000);
    sum += Volume(0, 2000000000);
    EXPECT_EQ(sum.millilitres, 4);
    EXPECT_EQ(sum.picolitres, 0);
}

TEST(VolumeTest, EqualityComparesBothFields) {
    EXPECT_TRUE(Volume(1, 2) == Volume(1, 2));
    EXPECT_FALSE(Volume(1, 2) == Volume(1, 3));
    EXPECT_FALSE(Volume(1, 2) == Volume(2, 2));
    EXPECT_TRUE(Volume() == Volume(0, 0));
}

}  // namespace
