/*
 * Copies, compares, resets and time-shifts the accounting record of a print job. The field list
 * macro drives copying, assignment and comparison, so a field added there is covered by all three,
 * while a new time also needs its own step in shiftTimestamps. Each operation handles the general
 * job fields through the base class.
 */
#include "printer/jobs/records/IJob2DPrintAccounting.h"

namespace Tolvane {

IJob2DPrintAccounting::IJob2DPrintAccounting() = default;

IJob2DPrintAccounting::IJob2DPrintAccounting(const Versioning& parent, const std::string& ownerName)
    : IJobAccounting(parent, ownerName) {}

// IVersioning is a virtual base, so this most derived constructor initializes it itself.
IJob2DPrintAccounting::IJob2DPrintAccounting(const IJob2DPrintAccounting& other)
    : IVersioning(), IJobAccounting(other) {
    ZVTL_JOB2D_PRINT_ACCOUNTING_FIELDS(ZVTL_RECORD_COPY)
}

void IJob2DPrintAccounting::assignObject(const IJobAccounting* other) {
    const IJob2DPrintAccounting* same = sameKind<IJob2DPrintAccounting>(other);
    if (same == nullptr) {
        warnIncompatible(kClassName);
        return;
    }
    // Only this path takes over the stamp; assignFields is shared with reset, which must leave it
    // alone.
    adoptStamp(*same);
    assignFields(*same);
}

bool IJob2DPrintAccounting::isEqual(const IJobAccounting* other) const {
    const IJob2DPrintAccounting* same = sameKind<IJob2DPrintAccounting>(other);
    return same != nullptr && equalFields(*same);
}

IJob2DPrintAccounting* IJob2DPrintAccounting::clone() const {
    return new IJob2DPrintAccounting(*this);
}

std::shared_ptr<IJobAccounting> IJob2DPrintAccounting::cloneShared() const {
    return std::make_shared<IJob2DPrintAccounting>(*this);
}

std::shared_ptr<IJobAccounting> IJob2DPrintAccounting::createShared(const Versioning& parent,
                                                                    const std::string& ownerName) const {
    return std::make_shared<IJob2DPrintAccounting>(parent, ownerName);
}

void IJob2DPrintAccounting::reset() {
    const IJob2DPrintAccounting defaults;
    assignFields(defaults);
}

// Zero means no time was recorded and stays zero. With an offset of -60, an arrival of 1000
// becomes 940, and an arrival of 0 is skipped.
void IJob2DPrintAccounting::shiftTimestamps(int64_t offsetSeconds) {
    IJobAccounting::shiftTimestamps(offsetSeconds);
    // The additions wrap around instead of overflowing.
    if (arrivalTimestamp_ != 0) {
        setArrivalTimestamp(static_cast<int64_t>(static_cast<uint64_t>(arrivalTimestamp_) +
                                                 static_cast<uint64_t>(offsetSeconds)));
    }
    if (printingTimestamp_ != 0) {
        setPrintingTimestamp(static_cast<int64_t>(static_cast<uint64_t>(printingTimestamp_) +
                                                  static_cast<uint64_t>(offsetSeconds)));
    }
}

void IJob2DPrintAccounting::assignFields(const IJob2DPrintAccounting& other) {
    IJobAccounting::assignFields(other);
    ZVTL_JOB2D_PRINT_ACCOUNTING_FIELDS(ZVTL_RECORD_ASSIGN)
}

bool IJob2DPrintAccounting::equalFields(const IJob2DPrintAccounting& other) const {
    // The expansion continues the expression, so the print fields add to the base comparison.
    return IJobAccounting::equalFields(other) ZVTL_JOB2D_PRINT_ACCOUNTING_FIELDS(ZVTL_RECORD_EQUAL);
}

}  // namespace Tolvane
