/*
 * Holds a queue's estimated completion time as a record that can be copied, compared and reset. It
 * derives straight from JobRecord, so its field helpers have no general part to call first. The
 * single field still goes through the list macro, so extending the list extends every helper.
 */
#include "printer/jobs/records/IJobQueueProgress.h"

namespace Tolvane {

IJobQueueProgress::IJobQueueProgress() = default;

IJobQueueProgress::IJobQueueProgress(const Versioning& parent, const std::string& ownerName)
    : JobRecord(parent, ownerName) {}

IJobQueueProgress::IJobQueueProgress(const IJobQueueProgress& other) : IVersioning(), JobRecord(other) {
    ZVTL_JOB_QUEUE_PROGRESS_FIELDS(ZVTL_RECORD_COPY)
}

// The parameter already has this class's type, but it may point to a derived object, so the exact
// kind is still checked.
void IJobQueueProgress::assignObject(const IJobQueueProgress* other) {
    const IJobQueueProgress* same = sameKind<IJobQueueProgress>(other);
    if (same == nullptr) {
        warnIncompatible(kClassName);
        return;
    }
    // The stamp moves along with the fields, so two records with equal fields can still differ in
    // stamp until one is assigned to the other.
    adoptStamp(*same);
    assignFields(*same);
}

bool IJobQueueProgress::isEqual(const IJobQueueProgress* other) const {
    const IJobQueueProgress* same = sameKind<IJobQueueProgress>(other);
    return same != nullptr && equalFields(*same);
}

IJobQueueProgress* IJobQueueProgress::clone() const {
    return new IJobQueueProgress(*this);
}

std::shared_ptr<IJobQueueProgress> IJobQueueProgress::cloneShared() const {
    return std::make_shared<IJobQueueProgress>(*this);
}

std::shared_ptr<IJobQueueProgress> IJobQueueProgress::createShared(const Versioning& parent,
                                                                   const std::string& ownerName) const {
    return std::make_shared<IJobQueueProgress>(parent, ownerName);
}

void IJobQueueProgress::reset() {
    const IJobQueueProgress defaults;
    assignFields(defaults);
}

void IJobQueueProgress::assignFields(const IJobQueueProgress& other) {
    ZVTL_JOB_QUEUE_PROGRESS_FIELDS(ZVTL_RECORD_ASSIGN)
}

bool IJobQueueProgress::equalFields(const IJobQueueProgress& other) const {
    return true ZVTL_JOB_QUEUE_PROGRESS_FIELDS(ZVTL_RECORD_EQUAL);
}

}  // namespace Tolvane
