/*
 * Builds, copies, compares and resets the record of one job's state. The field list macro in the
 * header is expanded here once each for copying, assigning and comparing, so a field added to that
 * list reaches all three without edits here. Public calls taking a pointer first narrow it with
 * sameKind, then hand a reference to assignFields or equalFields.
 */
#include "printer/jobs/records/IJobStatus.h"

namespace Tolvane {

IJobStatus::IJobStatus() = default;

IJobStatus::IJobStatus(const Versioning& parent, const std::string& ownerName)
    : JobRecord(parent, ownerName) {}

// IVersioning is a virtual base, so the most derived class initialises it, here to its default and
// not from other. JobRecord's own initialiser for it is not used.
IJobStatus::IJobStatus(const IJobStatus& other) : IVersioning(), JobRecord(other) {
    ZVTL_JOB_STATUS_FIELDS(ZVTL_RECORD_COPY)
}

void IJobStatus::assignObject(const IJobStatus* other) {
    const IJobStatus* same = sameKind<IJobStatus>(other);
    if (same == nullptr) {
        warnIncompatible(kClassName);
        return;
    }
    adoptStamp(*same);
    assignFields(*same);
}

bool IJobStatus::isEqual(const IJobStatus* other) const {
    const IJobStatus* same = sameKind<IJobStatus>(other);
    return same != nullptr && equalFields(*same);
}

// A subclass has to override this, or its copies are cut down to the IJobStatus part.
IJobStatus* IJobStatus::clone() const {
    return new IJobStatus(*this);
}

std::shared_ptr<IJobStatus> IJobStatus::cloneShared() const {
    return std::make_shared<IJobStatus>(*this);
}

std::shared_ptr<IJobStatus> IJobStatus::createShared(const Versioning& parent,
                                                     const std::string& ownerName) const {
    return std::make_shared<IJobStatus>(parent, ownerName);
}

// Copies from a detached default record without calling adoptStamp. JobStatus returns to the
// default built with 2 (JobStatusConnected) and CompletionStatus to the one built with 1
// (JobCompletionStatusOk), not to the Unknown values.
void IJobStatus::reset() {
    const IJobStatus defaults;
    assignFields(defaults);
}

void IJobStatus::assignFields(const IJobStatus& other) {
    ZVTL_JOB_STATUS_FIELDS(ZVTL_RECORD_ASSIGN)
}

bool IJobStatus::equalFields(const IJobStatus& other) const {
    // The leading true is the left operand that the first field's expansion continues from.
    return true ZVTL_JOB_STATUS_FIELDS(ZVTL_RECORD_EQUAL);
}

}  // namespace Tolvane
