/*
 * Turns a drawer's status bits into text through a name table.
 */
#include "printer/media/DrawerStatusSet.h"

#include "printer/core/EnumText.h"

namespace {
// The position is the bit number: value 10, bits 1 and 3, gives "installed|open".
const char* const kBitNames[] = {
    FallbackText::kUnknownByTLH, "installed", "error", "open", "jam-door-open", "busy", "detected",
};
}  // namespace

std::string DrawerStatusSet::toString(const std::string& prefix) const {
    return bitsToString(kBitNames, bits, "not-installed", prefix);
}
