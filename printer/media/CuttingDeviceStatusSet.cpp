/*
 * Turns a cutting device's status bits into text through a name table.
 */
#include "printer/media/CuttingDeviceStatusSet.h"

#include "printer/core/EnumText.h"

namespace {
// The position is the bit number: value 18, bits 1 and 4, gives "hardware-error|check-pending".
const char* const kBitNames[] = {
    FallbackText::kUnknownByTLH, "hardware-error", "any-module-not-present",
    "calibration-pending",       "check-pending",  "disabled",
};
}  // namespace

std::string CuttingDeviceStatusSet::toString(const std::string& prefix) const {
    return bitsToString(kBitNames, bits, "ok", prefix);
}
