/*
 * Holds the texts of the printhead health status and of the four status bit sets, and turns values
 * into them. The health table pairs each number with its text, while in the bit tables the
 * position of a text is its bit number. The toString functions only pick the table; enumToString
 * and bitsToString do the rendering.
 */
#include "printer/ink/PrintheadTypes.h"

#include "printer/core/EnumText.h"

namespace {

const EnumName kHealthNames[] = {
    {0, FallbackText::kUnknownByTLH},
    {1, "In warranty"},
    {2, "Ok"},
    {3, "Trelquin"},
    {4, "Recover"},
    {5, "Failure"},
    {6, "Altered"},
};

// Order matters: bits 0x06 have bits 1 and 2 set and give "Unknown|Expired". A text inserted in
// the middle would shift the meaning of every later bit.
const char* const kStatusBits[] = {
    FallbackText::kUnknownByTLH, "Unknown", "Expired", "Wrong", "Wrong region", "Wrong model", "Non-ZV",
    "ServicingRequired",
};

// One text for each of the 26 bits of the set, so 0x1002, bits 1 and 12, gives "Working|No pen".
const char* const kDetailedStatusBits[] = {
    FallbackText::kUnknownByTLH,
    "Working",
    "FAILS_LOGICAL_V",
    "FAILS_CONTINUITY",
    "SHUTDOWN",
    "FAILS_VPP",
    "Temperature extremely high",
    "Temperature extremely low",
    "Temp too high",
    "Temp too low",
    "Bad pelvor info",
    "Bad pelvor access",
    "No pen",
    "Wrong model",
    "Mismatch",
    "Not responding extremely low",
    "CS data transmit error",
    "Fails energy calibration",
    "Empty dummy",
    "Full dummy",
    "End of life",
    "Expired warranty",
    "Non-ZV ink",
    "Altered ink",
    "Expired ink",
    "WrongSlot",
};

const char* const kUserReportedStatusBits[] = {
    FallbackText::kUnknownByTLH,
    "Replacement inserted",
    "Missing",
    "Incomplete",
    "Separately",
    "Wrong",
    "Remove",
    "Reseat",
    "Replace action",
    "Non zv",
    "Ready",
    "Replacement missing",
    "MISMATCH",
    "Altered",
};

// Bits 0x06 give "Present|In replacement".
const char* const kSlotStatusBits[] = {FallbackText::kUnknownByTLH, "Present", "In replacement"};

}  // namespace

std::string toString(PrintheadHealthStatus value, const std::string& prefix) {
    return enumToString(kHealthNames, value, prefix);
}

std::string PrintheadStatusSet::toString(const std::string& prefix) const {
    return bitsToString(kStatusBits, bits, nullptr, prefix);
}

std::string PrintheadDetailedStatusSet::toString(const std::string& prefix) const {
    return bitsToString(kDetailedStatusBits, bits, nullptr, prefix);
}

std::string PrintheadUserReportedStatusSet::toString(const std::string& prefix) const {
    return bitsToString(kUserReportedStatusBits, bits, nullptr, prefix);
}

std::string PrintheadSlotStatusSet::toString(const std::string& prefix) const {
    return bitsToString(kSlotStatusBits, bits, nullptr, prefix);
}
