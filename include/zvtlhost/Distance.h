// A length or time interval counted in units of 1/resolution, the change unit
// of most subscriptions. The integer form is the normal one; the float form
// exists for the few callers that need fractions. Arithmetic and comparisons
// bring both sides to the finer of the two resolutions. A C++ type of the
// client interfaces: clients build with the same compiler and standard
// library as the library.
//
//   Distance unit(5000, 9600u);      // 5000/9600 of an inch
//   int32_t atDpi600 = unit.valueAt(600);
#ifndef ZVTLHOST_DISTANCE_H
#define ZVTLHOST_DISTANCE_H

#include <cstdint>

#include "zvtlhost/Export.h"

class Distance {
public:
    // {integer, 0, 9600}: nothing, at the model's usual resolution.
    ZVTL_API Distance();
    ZVTL_API Distance(int32_t value, uint32_t resolution);
    ZVTL_API Distance(float value, float resolution);

    // The value expressed at resolution r, truncated toward zero.
    ZVTL_API int32_t valueAt(uint32_t r) const;

    ZVTL_API Distance& operator+=(const Distance& other);
    ZVTL_API bool operator<(const Distance& other) const;
    ZVTL_API bool operator<=(const Distance& other) const;
    // Neither is less than the other.
    ZVTL_API bool operator==(const Distance& other) const;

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
