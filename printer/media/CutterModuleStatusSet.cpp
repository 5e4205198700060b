/*
 * Names a cutter module's status bits; kBitNames is indexed by bit number, so value 6 gives
 * "hardware-error|module-not-present".
 */
#include "printer/media/CutterModuleStatusSet.h"

#include "printer/core/EnumText.h"

namespace {
const char* const kBitNames[] = {
    FallbackText::kUnknownByTLH,
    "hardware-error",
    "module-not-present",
};
}  // namespace

std::string CutterModuleStatusSet::toString(const std::string& prefix) const {
    return bitsToString(kBitNames, bits, "ok", prefix);
}
