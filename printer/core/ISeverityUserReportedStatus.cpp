/*
 * Keeps the severity texts in one table that both directions pass to the shared lookups of
 * EnumText, so writing and reading cannot drift apart.
 */
#include "printer/core/ISeverityUserReportedStatus.h"

#include "printer/core/EnumText.h"

namespace {
// The entry with value 0 is the fallback that fromString names by that number; change both
// together.
const EnumName kSeverityNames[] = {
    {0, FallbackText::kUnknownByTLH},
    {1, "Informative"},
    {2, "Warning"},
    {3, "Error"},
};
}  // namespace

std::string toString(ISeverityUserReportedStatus::SeverityUserReportedStatus value,
                     const std::string& prefix) {
    return enumToString(kSeverityNames, value, prefix);
}

bool fromString(OptionalEnum<ISeverityUserReportedStatus::SeverityUserReportedStatus>& out,
                const std::string& text, const std::string& prefix) {
    return enumFromString(kSeverityNames, 0, out, text, prefix);
}
