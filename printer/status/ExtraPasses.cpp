/*
 * Converts the extra-passes setting to and from text through one shared table, so both directions
 * keep the same spelling.
 */
#include "printer/status/ExtraPasses.h"

#include "printer/core/EnumText.h"

namespace {
const EnumName kExtraPassesNames[] = {
    {0, FallbackText::kUnknownByTLH},
    {1, "off"},
    {2, "on"},
};
}  // namespace

std::string toString(ExtraPasses value, const std::string& prefix) {
    return enumToString(kExtraPassesNames, value, prefix);
}

// Takes "off" as 1 and "on" as 2, the reverse of toString.
bool fromString(OptionalEnum<ExtraPasses>& out, const std::string& text, const std::string& prefix) {
    return enumFromString(kExtraPassesNames, 0, out, text, prefix);
}
