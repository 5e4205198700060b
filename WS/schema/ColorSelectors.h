// The two selectors of a colour-pipeline resource request, the print quality
// and the ink-density profile the resource is for, with their text tables
// (fallback "Unknown By TLH") and parsers. The texts other than the fallback
// are the second-generation schema's values, in schema order, so a model
// value equals its second-generation code.
//
// Threads: stateless.
#ifndef ZVTL_WS_COLORSELECTORS_H
#define ZVTL_WS_COLORSELECTORS_H

#include <cstdint>
#include <string>

#include "printer/core/OptionalEnum.h"

enum QualitySelector : int32_t {
    QualitySelectorUnknownByTLH = -1,
    QualitySelectorFast = 0,
    QualitySelectorNormal = 1,
    QualitySelectorBest = 2,
};

enum InkDensityProfile : int32_t {
    InkDensityProfileUnknownByTLH = -1,
    InkDensityProfile1 = 0,
    InkDensityProfile2 = 1,
    InkDensityProfile3 = 2,
    InkDensityProfile4 = 3,
    InkDensityProfile5 = 4,
    InkDensityProfile6 = 5,
};

// "quality-fast", "quality-normal", "quality-best"; empty outside -1..2.
std::string toString(QualitySelector value, const std::string& prefix);
// Exact, case-sensitive; the output is left alone without a match.
bool fromString(OptionalEnum<QualitySelector>& out, const std::string& text, const std::string& prefix);
// "profile-1" .. "profile-6"; empty outside -1..5.
std::string toString(InkDensityProfile value, const std::string& prefix);
bool fromString(OptionalEnum<InkDensityProfile>& out, const std::string& text, const std::string& prefix);

#endif
