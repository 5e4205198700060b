// A double-precision length with its units per inch; 0 units per inch means
// the value is already in microns. Used for paper sizes, margins and limits.
// A C++ type of the client interfaces: clients build with the same compiler
// and standard library as the library.
#ifndef ZVTLHOST_LENGTH_H
#define ZVTLHOST_LENGTH_H

#include "zvtlhost/Export.h"

class Length {
public:
    Length() : Length(25400.0, 0.0) {}
    Length(double upi, double v) : unitsPerInch(upi), value(v) {}

    // Equal within DBL_EPSILON after converting other into this one's units.
    // A NaN anywhere makes both == and != false.
    ZVTL_API bool operator==(const Length& other) const;
    ZVTL_API bool operator!=(const Length& other) const;

    double unitsPerInch;
    double value;
};

#endif
