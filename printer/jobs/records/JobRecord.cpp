/*
 * Gives the job records their stamp handling, lock check and trace lines. A setter first calls
 * checkLocked, stops if the value is unchanged, and otherwise asks traceEnabled before turning the
 * value into text for trace. Detached records have no logger, so they pass through the same steps
 * silently.
 */
#include "printer/jobs/records/JobRecord.h"

#include <locale>
#include <sstream>

#include "printer/core/ConsumptionText.h"
#include "printer/core/ControlEscape.h"
#include "printer/core/ValueText.h"

namespace Tolvane {

namespace {

// Fixed-point text in the classic locale, whatever the process locale.
std::string fixed(double value, int decimals) {
    std::ostringstream out;
    out.imbue(std::locale::classic());
    // In fixed mode the precision counts digits after the point, so 33.333 with 1 decimal gives
    // 33.3; otherwise it would count significant digits.
    out.setf(std::ios::fixed, std::ios::floatfield);
    out.precision(decimals);
    out << value;
    return out.str();
}

}  // namespace

namespace record_text {

// The unused int keeps all overloads callable in the same way, as setField passes decimals
// whatever the field's type.
std::string of(uint64_t count, int) {
    return std::to_string(count);
}

std::string of(uint32_t identifier, int) {
    return std::to_string(identifier);
}

std::string of(bool flag, int) {
    return flag ? "true" : "false";
}

std::string of(const std::string& text, int) {
    return text;
}

std::string of(double real, int decimals) {
    return fixed(real, decimals);
}

std::string of(int64_t time, int) {
    return time > 0 ? formatUtcTime(time) : std::string();
}

std::string of(const Length& length, int) {
    // Units per inch 0 means the value is in microns.
    const double inches =
        length.unitsPerInch != 0.0 ? length.value / length.unitsPerInch : length.value / 25400.0;
    // For example, 150 at 300 units per inch is 0.500 in and 150 * 25400 / 300 = 12700 microns,
    // printed as 12.7 mm. The zero test also keeps the division defined.
    const double microns =
        length.unitsPerInch != 0.0 ? length.value * 25400.0 / length.unitsPerInch : length.value;
    return fixed(inches, 3) + " in, " + fixed(microns / 1000.0, 1) + " mm";
}

std::string of(const ConflictMask& conflicts, int) {
    return conflicts.toString("");
}

std::string of(const std::vector<MediaConsumption>& list, int) {
    return toString(list);
}

std::string of(const std::vector<InkConsumption>& list, int) {
    return toString(list);
}

}  // namespace record_text

JobRecord::JobRecord() : Versioning(nullptr, nullptr) {}

JobRecord::JobRecord(const Versioning& parent, const std::string& ownerName)
    : Versioning(parent, true), ownerName_(ownerName) {}

// The null base means a copy of an attached record does not share its owner's mutex or counter.
// Derived copy constructors add the fields.
JobRecord::JobRecord(const JobRecord& other)
    : IVersioning(), Versioning(nullptr, nullptr), ownerName_(other.ownerName_) {
    setModificationStamp(other.getVersion(), other.getTimestamp());
}

// assignObject calls this before its setters, so a change they mark comes after the adopted stamp.
void JobRecord::adoptStamp(const IVersioning& other) {
    setModificationStamp(other.getVersion(), other.getTimestamp());
}

void JobRecord::warnIncompatible(const char* className) {
    if (logger() != nullptr) {
        logger()->log(kLevelWarning,
                      std::string(className) + "::assignObject() can't assign a NULL or incompatible object");
    }
}

// Only reports. It runs before the equality test, so even a setter call that changes nothing is
// logged when the lock is missing.
void JobRecord::checkLocked(const char* className, const char* setter) {
    if (!isLocked() && logger() != nullptr) {
        logger()->log(kLevelError, std::string(className) + "::" + setter + "(): object not locked");
    }
}

bool JobRecord::traceEnabled() {
    return logger() != nullptr && logger()->isEnabled(traceLevel());
}

// Uses the logger without a null test, so call it only after traceEnabled has returned true.
void JobRecord::trace(const char* className, const char* setter, const std::string& valueText) {
    // A value may be a printer's text: its control characters are written as \xNN.
    logger()->log(traceLevel(), std::string(className) + "::" + setter + "(" + ownerName_ + ", " +
                                    escapeControlCharacters(valueText) + ")");
}

}  // namespace Tolvane
