// Names of the ink colours (values -2 to 32), as the ink elements hold them.
#ifndef ZVTL_PRINTER_COLORTEXT_H
#define ZVTL_PRINTER_COLORTEXT_H

#include <string>

#include "printer/core/ITolvane.h"
#include "printer/core/OptionalEnum.h"

namespace ITolvane {
std::string toString(Color value, const std::string& prefix);
bool fromString(OptionalEnum<Color>& out, const std::string& text, const std::string& prefix);
}  // namespace ITolvane

#endif
