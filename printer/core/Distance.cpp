/*
 * Converts, adds and compares lengths held as a count of units at a resolution, either in integers
 * or in single precision. Integer sums and comparisons rest on valueAt and are formed at the finer
 * of the two resolutions, so the coarser operand is the one converted. As soon as one operand is a
 * float, both operations go through rescale instead.
 */
#include "printer/core/Distance.h"

#include <functional>

#include "printer/core/TruncateReal.h"

namespace {

// value × to / from in single precision, in that order so that results match
// the printer's own arithmetic. A zero resolution counts as no amount at all
// instead of an infinity or NaN.
float rescale(float value, float from, float to) {
    if (from == 0.0f) {
        return 0.0f;
    }
    const float product = value * to;
    return product / from;
}

// 32-bit addition that wraps instead of overflowing into undefined behaviour.
int32_t wrappingAdd(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

// Operands keep their order in every branch, since compare may be a strict less-than. If either
// side is a float, the other is brought to its resolution (a's when both are). Two integers meet
// at the finer one: 1 at 300 against 31 at 9600 is compared as 32 against 31.
template <class Compare>
bool compareDistances(const Distance& a, const Distance& b, Compare compare) {
    if (a.isFloat) {
        const float otherValue = b.isFloat ? b.floatValue : static_cast<float>(b.value);
        const float otherResolution = b.isFloat ? b.floatResolution : static_cast<float>(b.resolution);
        return compare(a.floatValue, rescale(otherValue, otherResolution, a.floatResolution));
    }
    if (b.isFloat) {
        return compare(
            rescale(static_cast<float>(a.value), static_cast<float>(a.resolution), b.floatResolution),
            b.floatValue);
    }
    if (a.resolution > b.resolution) {
        return compare(a.value, b.valueAt(a.resolution));
    }
    return compare(a.valueAt(b.resolution), b.value);
}

}  // namespace

Distance::Distance() : Distance(0, 9600u) {}

Distance::Distance(int32_t v, uint32_t r) : isFloat(false), value(v), resolution(r) {}

Distance::Distance(float v, float r) : isFloat(true), floatValue(v), floatResolution(r) {}

int32_t Distance::valueAt(uint32_t r) const {
    if (r == 0) {
        return 0;
    }
    if (isFloat) {
        // r goes through a signed 32-bit integer on its way to float.
        const float target = static_cast<float>(static_cast<int32_t>(r));
        return truncateReal<int32_t>(rescale(floatValue, floatResolution, target));
    }
    if (resolution == 0) {
        return 0;
    }
    if (r == resolution) {
        return value;
    }
    // Exact step to a finer resolution: 5 at 300 read at 9600 is 5 * 32 = 160.
    if (r % resolution == 0) {
        // Unsigned so that an overflow wraps as in 32-bit arithmetic.
        return static_cast<int32_t>(static_cast<uint32_t>(value) * (r / resolution));
    }
    // Integer division drops the remainder toward zero: 100 at 9600 read at 300 is 100 / 32 = 3,
    // and -100 gives -3. Without the 64-bit cast a negative value would be converted to unsigned
    // before dividing.
    if (resolution % r == 0) {
        return static_cast<int32_t>(static_cast<int64_t>(value) / (resolution / r));
    }
    // Neither resolution divides the other, as with 600 and 400. Float carries 24 significant
    // bits, so large counts lose their low digits here.
    return truncateReal<int32_t>(
        rescale(static_cast<float>(value), static_cast<float>(resolution), static_cast<float>(r)));
}

Distance& Distance::operator+=(const Distance& other) {
    if (!isFloat && !other.isFloat) {
        if (resolution >= other.resolution) {
            value = wrappingAdd(value, other.valueAt(resolution));
        } else {
            // Converts at the old resolution, so this must run before the next line replaces it: 1
            // at 300 plus 1 at 9600 becomes 33 at 9600.
            value = wrappingAdd(valueAt(other.resolution), other.value);
            resolution = other.resolution;
        }
        return *this;
    }
    // A float operand turns this distance into a float one for good; the integer members are not
    // updated afterwards.
    if (!isFloat) {
        const float v = static_cast<float>(value);
        const float r = static_cast<float>(resolution);
        isFloat = true;
        floatValue = v;
        floatResolution = r;
    }
    if (other.isFloat) {
        if (floatResolution >= other.floatResolution) {
            floatValue += rescale(other.floatValue, other.floatResolution, floatResolution);
        } else {
            floatValue = other.floatValue + rescale(floatValue, floatResolution, other.floatResolution);
            floatResolution = other.floatResolution;
        }
    } else {
        // An integer operand is brought to this distance's resolution even when its own is finer,
        // so floatResolution stays as it was.
        floatValue +=
            rescale(static_cast<float>(other.value), static_cast<float>(other.resolution), floatResolution);
    }
    return *this;
}

bool Distance::operator<(const Distance& other) const {
    return compareDistances(*this, other, std::less<>());
}

bool Distance::operator<=(const Distance& other) const {
    return compareDistances(*this, other, std::less_equal<>());
}

// Equality is by length, not by members: 1 at 300 equals 32 at 9600.
bool Distance::operator==(const Distance& other) const {
    return !(*this < other) && !(other < *this);
}
