/*
 * Translates ink colours to text and back through one table, so both directions use the same
 * spelling. A new colour needs a row here, or it has no name in either direction.
 */
#include "printer/core/ColorText.h"

#include "printer/core/EnumText.h"

namespace {
// Values start at -2, so a value is not its row's index: red is 1 but has index 3.
const EnumName kColorNames[] = {
    {-2, FallbackText::kUnknownByTLH},
    {-1, "undefined"},
    {0, "void"},
    {1, "red"},
    {2, "green"},
    {3, "blue"},
    {4, "cyan"},
    {5, "light-cyan"},
    {6, "magenta"},
    {7, "light-magenta"},
    {8, "yellow"},
    {9, "black"},
    {10, "photo-black"},
    {11, "matte-black"},
    {12, "white"},
    {13, "fixer"},
    {14, "gray"},
    {15, "light-gray"},
    {16, "dark-gray"},
    {17, "orange"},
    {18, "violet"},
    {19, "pre-treatment"},
    {20, "post-treatment"},
    {21, "digital-blue-1"},
    {22, "digital-blue-2"},
    {23, "scratch-agent"},
    {24, "light-orange"},
    {25, "light-red"},
    {26, "light-green"},
    {27, "light-blue"},
    {28, "light-violet"},
    {29, "transparent"},
    {30, "chromatic-red"},
    {31, "chromatic-blue"},
    {32, "chromatic-green"},
};
}  // namespace

namespace ITolvane {

std::string toString(Color value, const std::string& prefix) {
    return enumToString(kColorNames, static_cast<int32_t>(value), prefix);
}

// The -2 is the value of the table's unknown row; keep the two equal.
bool fromString(OptionalEnum<Color>& out, const std::string& text, const std::string& prefix) {
    return enumFromString(kColorNames, -2, out, text, prefix);
}

}  // namespace ITolvane
