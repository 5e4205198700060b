/*
 * Converts the print-quality and ink-density selectors to text and back, with one table for each
 * that both directions share. The numbers must match the enumerators in the header, so a new
 * enumerator needs a row here too.
 */
#include "WS/schema/ColorSelectors.h"

#include "printer/core/EnumText.h"

namespace {
const EnumName kQualityNames[] = {
    {-1, FallbackText::kUnknownByTLH},
    {0, "quality-fast"},
    {1, "quality-normal"},
    {2, "quality-best"},
};
const EnumName kDensityNames[] = {
    {-1, FallbackText::kUnknownByTLH},
    {0, "profile-1"},
    {1, "profile-2"},
    {2, "profile-3"},
    {3, "profile-4"},
    {4, "profile-5"},
    {5, "profile-6"},
};
}  // namespace

std::string toString(QualitySelector value, const std::string& prefix) {
    return enumToString(kQualityNames, value, prefix);
}

bool fromString(OptionalEnum<QualitySelector>& out, const std::string& text, const std::string& prefix) {
    // The -1 is QualitySelectorUnknownByTLH, the number of the table's fallback row.
    return enumFromString(kQualityNames, -1, out, text, prefix);
}

std::string toString(InkDensityProfile value, const std::string& prefix) {
    return enumToString(kDensityNames, value, prefix);
}

bool fromString(OptionalEnum<InkDensityProfile>& out, const std::string& text, const std::string& prefix) {
    return enumFromString(kDensityNames, -1, out, text, prefix);
}
