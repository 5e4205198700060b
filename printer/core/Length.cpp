/*
 * Compares two lengths by converting the right-hand one into the left-hand one's units and testing
 * the difference against DBL_EPSILON. A unitsPerInch of zero marks a value held in microns.
 */
#include "printer/core/Length.h"

#include <cfloat>
#include <cmath>

namespace {

constexpr double kMicronsPerInch = 25400.0;

// this.value minus other converted into this one's units.
double difference(const Length& self, const Length& other) {
    if (self.unitsPerInch == other.unitsPerInch) {
        return self.value - other.value;
    }
    double converted;
    if (self.unitsPerInch == 0.0) {
        // For example, 36 at 72 units per inch becomes 36 / 72 * 25400 = 12700 microns.
        converted = other.value / other.unitsPerInch * kMicronsPerInch;
    } else if (other.unitsPerInch == 0.0) {
        converted = other.value / kMicronsPerInch * self.unitsPerInch;
    } else {
        converted = other.value / other.unitsPerInch * self.unitsPerInch;
    }
    return self.value - converted;
}

}  // namespace

bool Length::operator==(const Length& other) const {
    return std::fabs(difference(*this, other)) <= DBL_EPSILON;
}

bool Length::operator!=(const Length& other) const {
    return std::fabs(difference(*this, other)) > DBL_EPSILON;
}
