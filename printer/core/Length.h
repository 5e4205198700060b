// A double-precision length with its units per inch; 0 units per inch means
// the value is already in microns. Used for paper sizes, margins and limits.
#ifndef ZVTL_PRINTER_LENGTH_H
#define ZVTL_PRINTER_LENGTH_H

class Length {
public:
    Length() : Length(25400.0, 0.0) {}
    Length(double upi, double v) : unitsPerInch(upi), value(v) {}

    // Equal within DBL_EPSILON after converting other into this one's units.
    // A NaN anywhere makes both == and != false.
    bool operator==(const Length& other) const;
    bool operator!=(const Length& other) const;

    double unitsPerInch;
    double value;
};

#endif
