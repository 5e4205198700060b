// A length or time interval counted in units of 1/resolution, the change unit
// of most subscriptions. The integer form is the normal one; the float form
// exists for the few callers that need fractions. Arithmetic and comparisons
// bring both sides to the finer of the two resolutions.
//
//   Distance unit(5000, 9600u);      // 5000/9600 of an inch
//   int32_t atDpi600 = unit.valueAt(600);
#ifndef ZVTL_PRINTER_DISTANCE_H
#define ZVTL_PRINTER_DISTANCE_H

#include <cstdint>

class Distance {
public:
    // {integer, 0, 9600}: nothing, at the model's usual resolution.
    Distance();
    Distance(int32_t value, uint32_t resolution);
    Distance(float value, float resolution);

    // The value expressed at resolution r, truncated toward zero.
    int32_t valueAt(uint32_t r) const;

    Distance& operator+=(const Distance& other);
    bool operator<(const Distance& other) const;
    bool operator<=(const Distance& other) const;
    // Neither is less than the other.
    bool operator==(const Distance& other) const;

    // isFloat selects which member of each union is meaningful.
    bool isFloat;
    union {
        int32_t value;
        float floatValue;
    };
    union {
        uint32_t resolution;
        float floatResolution;
    };
};

#endif
