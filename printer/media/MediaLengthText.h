// How the media change-log blocks write a Length: as stored (the value, then
// "@" and the units per inch unless those are 0, meaning microns), in inches
// or in millimetres.
#ifndef ZVTL_PRINTER_MEDIALENGTHTEXT_H
#define ZVTL_PRINTER_MEDIALENGTHTEXT_H

#include <ostream>

#include "printer/core/Length.h"

// Writes the value and, unless the units per inch are 0, "@" + units per inch,
// in the stream's own number format.
void writeStoredLength(std::ostream& out, const Length& length);
// The stored form, then " (" + the length in inches + " in )".
void writeLengthWithInches(std::ostream& out, const Length& length);
// The value divided by the units per inch, or by 25400 when those are 0.
double lengthInInches(const Length& length);
double lengthInMillimetres(const Length& length);

#endif
