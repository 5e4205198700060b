/*
 * Turns a conflict set into text by giving the bit-to-text helper a name table.
 */
#include "printer/jobs/records/ConflictMask.h"

#include "printer/core/EnumText.h"

namespace {
// The index is the bit number, so the order is fixed and the 25 entries match bits 0 to 24. For
// example, 0x202 has bits 1 and 9 set, which select CONFLICT_MEDIA_SOURCE and
// CONFLICT_OUTPUT_FULL.
const char* const kConflictNames[] = {
    FallbackText::kUNKNOWN_BY_TLH,
    "CONFLICT_MEDIA_SOURCE",
    "CONFLICT_MEDIA_TYPE",
    "CONFLICT_MEDIA_WIDTH",
    "CONFLICT_MEDIA_LENGTH",
    "CONFLICT_OUTPUT_MEDIA_TYPE",
    "CONFLICT_OUTPUT_FINISHING",
    "CONFLICT_OUTPUT_WIDTH",
    "CONFLICT_OUTPUT_LENGTH",
    "CONFLICT_OUTPUT_FULL",
    "CONFLICT_OUTPUT_NEEDS_TO_BE_EMPTY",
    "CONFLICT_OUTPUT_NEEDS_ATTENDED",
    "CONFLICT_OUTPUT_NOT_READY",
    "CONFLICT_OUTPUT_CONSUMABLES_TABS",
    "CONFLICT_CONSUMABLES_NOT_READY",
    "YCutterMinimumWaste",
    "YCutterMinimumWidth",
    "YCutterNotReady",
    "YCutterMediaTypeUncuttable",
    "BorderlessUnsupported",
    "MediaProtected",
    "OutputRadiusInputUnsupported",
    "MissingInkColorantsRequired",
    "MediaSourceNotSelectable",
    "MediaSourceRequiresConfirmation",
};
}  // namespace

std::string ConflictMask::toString(const std::string& prefix) const {
    return bitsToString(kConflictNames, bits, nullptr, prefix);
}
