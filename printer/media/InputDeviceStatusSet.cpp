/*
 * Turns an input device's status bits into text by handing the name table, the bits and the text
 * for all-zero bits to the shared bitsToString.
 */
#include "printer/media/InputDeviceStatusSet.h"

#include "printer/core/EnumText.h"

namespace {
// The index is the bit number, so the order matters: bits 1 and 3 give "no-media|ready". Keep 28
// entries, one per bit.
const char* const kBitNames[] = {
    FallbackText::kUnknownByTLH,
    "no-media",
    "printing",
    "ready",
    "initializing",
    "checking",
    "not-active",
    "error",
    "standby",
    "idle",
    "almost-out-of-media",
    "installed",
    "attached",
    "media-protected",
    "comm-error",
    "bad-length-plots",
    "bad-media-movements",
    "hardware-error",
    "out-of-media",
    "media-length-consumed",
    "invalid-width",
    "incorrectly-loaded",
    "media-sensitive",
    "media-uncuttable",
    "length-tracking-enabled",
    "locked-by-output",
    "media-present-not-loaded",
    "cable-disconnected",
};
}  // namespace

std::string InputDeviceStatusSet::toString(const std::string& prefix) const {
    return bitsToString(kBitNames, bits, "not-initialized", prefix);
}
