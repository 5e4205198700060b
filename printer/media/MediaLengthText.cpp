/*
 * Writes a length as stored or with its inches, and converts it to inches or millimetres, reading
 * 0 units per inch as microns.
 */
#include "printer/media/MediaLengthText.h"

namespace {
constexpr double kMicronsPerInch = 25400.0;
}  // namespace

void writeStoredLength(std::ostream& out, const Length& length) {
    out << length.value;
    if (length.unitsPerInch != 0.0) {
        out << "@" << length.unitsPerInch;
    }
}

void writeLengthWithInches(std::ostream& out, const Length& length) {
    writeStoredLength(out, length);
    out << " (" << lengthInInches(length) << " in )";
}

double lengthInInches(const Length& length) {
    return length.value / (length.unitsPerInch != 0.0 ? length.unitsPerInch : kMicronsPerInch);
}

double lengthInMillimetres(const Length& length) {
    // Goes through microns first: 600 units at 300 per inch are 50800 microns, so 50.8 mm.
    const double microns =
        length.unitsPerInch != 0.0 ? length.value * kMicronsPerInch / length.unitsPerInch : length.value;
    return microns / 1000.0;
}
