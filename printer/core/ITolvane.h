// Enumerations shared across the printer model: ink colours and the locales
// an output device supports. Both are held in OptionalEnum, range-checked.
#ifndef ZVTL_PRINTER_ITOLVANE_H
#define ZVTL_PRINTER_ITOLVANE_H

#include <cstdint>

#include "printer/core/OptionalEnum.h"

namespace ITolvane {

// The values run without a gap from -2 to 32, which lets OptionalEnumRange below describe them by
// two bounds.
enum Color : int32_t {
    ColorUnknownByTLH = -2,
    ColorUndefined = -1,
    // Zero is an ordinary enumerator here, so a zero-initialised Color means ColorVoid and not the
    // unknown state, which is -2.
    ColorVoid = 0,
    ColorRed = 1,
    ColorGreen = 2,
    ColorBlue = 3,
    ColorCyan = 4,
    ColorLightCyan = 5,
    ColorMagenta = 6,
    ColorLightMagenta = 7,
    ColorYellow = 8,
    ColorBlack = 9,
    ColorPhotoBlack = 10,
    ColorMatteBlack = 11,
    ColorWhite = 12,
    ColorFixer = 13,
    ColorGray = 14,
    ColorLightGray = 15,
    ColorDarkGray = 16,
    ColorOrange = 17,
    ColorViolet = 18,
    ColorPreTreatment = 19,
    ColorPostTreatment = 20,
    ColorDigitalBlue1 = 21,
    ColorDigitalBlue2 = 22,
    ColorScratchAgent = 23,
    ColorLightOrange = 24,
    ColorLightRed = 25,
    ColorLightGreen = 26,
    ColorLightBlue = 27,
    ColorLightViolet = 28,
    ColorTransparent = 29,
    ColorChromaticRed = 30,
    ColorChromaticBlue = 31,
    ColorChromaticGreen = 32,
};

// -2: the printer gave no locale; -1: it gave one the model does not know.
enum Language : int32_t {
    LanguageNoValue = -2,
    LanguageUndefined = -1,
    // Zero is a real locale, so a zeroed Language reads as LanguageEnUS; a missing value has to be
    // set to LanguageNoValue explicitly.
    LanguageEnUS = 0,
    LanguageEsES = 1,
    LanguageCaES = 2,
    LanguageZhTW = 3,
    LanguageJaJP = 4,
    LanguageDeDE = 5,
    LanguageFrFR = 6,
    LanguageItIT = 7,
    LanguageKoKR = 8,
    LanguagePtPT = 9,
    LanguageRuRU = 10,
    LanguageZhCH = 11,
    LanguagePlPL = 12,
    LanguagePtBR = 13,
    LanguageNlNL = 14,
    LanguageSvSE = 15,
};

}  // namespace ITolvane

// A specialisation has to be declared before the first use that would instantiate the template for
// this type, so it stands in the same header as the enum.
template <>
struct OptionalEnumRange<ITolvane::Color> {
    static constexpr int32_t low = ITolvane::ColorUnknownByTLH;
    // Names the last enumerator; a colour added after it needs this bound moved too.
    static constexpr int32_t high = ITolvane::ColorChromaticGreen;
};

template <>
struct OptionalEnumRange<ITolvane::Language> {
    // The range starts at -2, so both negative states lie inside it along with the locales 0 to
    // 15.
    static constexpr int32_t low = ITolvane::LanguageNoValue;
    static constexpr int32_t high = ITolvane::LanguageSvSE;
};

#endif
