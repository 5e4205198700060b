// The printer setting that adds printing passes, with its text table
// (fallback "Unknown By TLH") and parser.
#ifndef ZVTL_PRINTER_EXTRAPASSES_H
#define ZVTL_PRINTER_EXTRAPASSES_H

#include <cstdint>
#include <string>

#include "printer/core/OptionalEnum.h"

enum ExtraPasses : int32_t {
    ExtraPassesUnknownByTLH = 0,
    ExtraPassesOff = 1,
    ExtraPassesOn = 2,
};

// "Unknown By TLH", "off", "on".
std::string toString(ExtraPasses value, const std::string& prefix);
bool fromString(OptionalEnum<ExtraPasses>& out, const std::string& text, const std::string& prefix);

#endif
