/*
 * Names the 1 bits of an output device status by handing a fixed table to the shared bit
 * formatter.
 */
#include "printer/media/OutputDeviceStatusSet.h"

#include "printer/core/EnumText.h"

namespace {
// Indexed by bit number, one entry for each of the 31 bits, so order matters: bits 3 and 4 with an
// empty prefix give "ready|initializing".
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
    "full-of-media",
    "jammed",
    "installed",
    "attached",
    "open",
    "attended",
    "disabled",
    "warming-up",
    "comm-error",
    "upgrading-fw",
    "busy",
    "internal-error",
    "pickup-required",
    "almost-full-of-media",
    "almost-out-of-tabs",
    "out-of-tabs",
    "cable-disconnected",
    "collect-printed-pages",
    "offline-fold",
    "detected",
    "job-waiting-printed-pages-collected",
};
}  // namespace

std::string OutputDeviceStatusSet::toString(const std::string& prefix) const {
    return bitsToString(kBitNames, bits, "not-initialized", prefix);
}
