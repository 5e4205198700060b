// The insertion-ordered list with an id index: what find answers when ids
// repeat, which ids count as the same, and that the order stays the one of
// addition.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "printer/core/ITolvane.h"
#include "printer/core/IdIndexedList.h"

namespace {

using Tolvane::IdIndexedList;

TEST(IdIndexedListTest, FindGivesTheFirstElementOfAnIdAndTheListKeepsEveryOneInOrder) {
    IdIndexedList<const char*, uint32_t> list;
    EXPECT_EQ(list.find(0), nullptr);
    const char* const added[][2] = {{"a", "4"}, {"b", "0"}, {"c", "4"}, {"d", "9"}, {"e", "0"}};
    for (const auto& entry : added) {
        list.append(entry[0], static_cast<uint32_t>(std::stoul(entry[1])));
    }
    const struct {
        uint32_t id;
        const char* found;
    } cases[] = {{4, "a"}, {0, "b"}, {9, "d"}, {1, nullptr}};
    for (const auto& c : cases) {
        EXPECT_EQ(list.find(c.id), c.found) << c.id;
    }
    EXPECT_EQ(list.elements(), (std::vector<const char*>{"a", "b", "c", "d", "e"}));

    EXPECT_EQ(list.release(), (std::vector<const char*>{"a", "b", "c", "d", "e"}));
    EXPECT_EQ(list.size(), 0u);
    EXPECT_EQ(list.find(4), nullptr);
}

TEST(IdIndexedListTest, TextIdsAndEnumerationsByValueAlone) {
    IdIndexedList<int, std::string> texts;
    texts.append(1, "tank");
    texts.append(2, "Tank");
    EXPECT_EQ(texts.find("tank"), 1);
    EXPECT_EQ(texts.find("Tank"), 2);
    EXPECT_EQ(texts.find("tank "), 0);

    // As OptionalEnum compares: an invalid id of the same value is that id.
    IdIndexedList<int, OptionalEnum<ITolvane::Color>> colours;
    colours.append(1, OptionalEnum<ITolvane::Color>(false, 5));
    colours.append(2, OptionalEnum<ITolvane::Color>(true, 5));
    EXPECT_EQ(colours.find(OptionalEnum<ITolvane::Color>(true, 5)), 1);
    EXPECT_EQ(colours.find(OptionalEnum<ITolvane::Color>(true, 6)), 0);
}

}  // namespace
