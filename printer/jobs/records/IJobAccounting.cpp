/*
 * Keeps a job's submission and completion times and can move both by a common offset. Copying,
 * assigning and comparing are generated from one field list, while the time shift names its two
 * fields by hand, so a new time field must be added there too.
 */
#include "printer/jobs/records/IJobAccounting.h"

namespace Tolvane {

IJobAccounting::IJobAccounting() = default;

IJobAccounting::IJobAccounting(const Versioning& parent, const std::string& ownerName)
    : JobRecord(parent, ownerName) {}

IJobAccounting::IJobAccounting(const IJobAccounting& other) : IVersioning(), JobRecord(other) {
    ZVTL_JOB_ACCOUNTING_FIELDS(ZVTL_RECORD_COPY)
}

void IJobAccounting::assignObject(const IJobAccounting* other) {
    const IJobAccounting* same = sameKind<IJobAccounting>(other);
    if (same == nullptr) {
        warnIncompatible(kClassName);
        return;
    }
    adoptStamp(*same);
    assignFields(*same);
}

bool IJobAccounting::isEqual(const IJobAccounting* other) const {
    const IJobAccounting* same = sameKind<IJobAccounting>(other);
    return same != nullptr && equalFields(*same);
}

IJobAccounting* IJobAccounting::clone() const {
    return new IJobAccounting(*this);
}

std::shared_ptr<IJobAccounting> IJobAccounting::cloneShared() const {
    return std::make_shared<IJobAccounting>(*this);
}

std::shared_ptr<IJobAccounting> IJobAccounting::createShared(const Versioning& parent,
                                                             const std::string& ownerName) const {
    return std::make_shared<IJobAccounting>(parent, ownerName);
}

void IJobAccounting::reset() {
    const IJobAccounting defaults;
    assignFields(defaults);
}

// Zero means not known and is left alone: with times 1000 and 0, an offset of 3600 gives 4600 and
// 0. The changes go through the setters, so the caller must hold the owner's lock.
void IJobAccounting::shiftTimestamps(int64_t offsetSeconds) {
    // The additions wrap around instead of overflowing.
    if (submissionTimestamp_ != 0) {
        // Unsigned arithmetic also handles negative offsets: -60 becomes 2^64 - 60, and adding it
        // to 1000 wraps round to 940.
        setSubmissionTimestamp(static_cast<int64_t>(static_cast<uint64_t>(submissionTimestamp_) +
                                                    static_cast<uint64_t>(offsetSeconds)));
    }
    if (completionTimestamp_ != 0) {
        setCompletionTimestamp(static_cast<int64_t>(static_cast<uint64_t>(completionTimestamp_) +
                                                    static_cast<uint64_t>(offsetSeconds)));
    }
}

void IJobAccounting::assignFields(const IJobAccounting& other) {
    ZVTL_JOB_ACCOUNTING_FIELDS(ZVTL_RECORD_ASSIGN)
}

// The leading true gives the first expanded comparison a left operand.
bool IJobAccounting::equalFields(const IJobAccounting& other) const {
    return true ZVTL_JOB_ACCOUNTING_FIELDS(ZVTL_RECORD_EQUAL);
}

}  // namespace Tolvane
