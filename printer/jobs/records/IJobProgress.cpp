/*
 * Holds a job's percentage and serves as the base for more detailed progress records. Derived
 * classes override the public operations and call the protected field helpers here for the general
 * part.
 */
#include "printer/jobs/records/IJobProgress.h"

namespace Tolvane {

IJobProgress::IJobProgress() = default;

IJobProgress::IJobProgress(const Versioning& parent, const std::string& ownerName)
    : JobRecord(parent, ownerName) {}

IJobProgress::IJobProgress(const IJobProgress& other) : IVersioning(), JobRecord(other) {
    ZVTL_JOB_PROGRESS_FIELDS(ZVTL_RECORD_COPY)
}

// Handles the general field only; derived kinds bring their own override, since this one accepts
// nothing but a plain IJobProgress.
void IJobProgress::assignObject(const IJobProgress* other) {
    const IJobProgress* same = sameKind<IJobProgress>(other);
    if (same == nullptr) {
        warnIncompatible(kClassName);
        return;
    }
    adoptStamp(*same);
    assignFields(*same);
}

bool IJobProgress::isEqual(const IJobProgress* other) const {
    const IJobProgress* same = sameKind<IJobProgress>(other);
    return same != nullptr && equalFields(*same);
}

// A derived class has to override this and cloneShared, or its copy would be cut down to the
// general part.
IJobProgress* IJobProgress::clone() const {
    return new IJobProgress(*this);
}

std::shared_ptr<IJobProgress> IJobProgress::cloneShared() const {
    return std::make_shared<IJobProgress>(*this);
}

std::shared_ptr<IJobProgress> IJobProgress::createShared(const Versioning& parent,
                                                         const std::string& ownerName) const {
    return std::make_shared<IJobProgress>(parent, ownerName);
}

void IJobProgress::reset() {
    const IJobProgress defaults;
    assignFields(defaults);
}

// Not virtual, so a derived class calls it by qualified name before assigning its own fields.
void IJobProgress::assignFields(const IJobProgress& other) {
    ZVTL_JOB_PROGRESS_FIELDS(ZVTL_RECORD_ASSIGN)
}

bool IJobProgress::equalFields(const IJobProgress& other) const {
    return true ZVTL_JOB_PROGRESS_FIELDS(ZVTL_RECORD_EQUAL);
}

}  // namespace Tolvane
