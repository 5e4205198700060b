/*
 * Fills, copies and refills the record of one queue change. Jobs are named by UUID and not by
 * pointer, so a record stays readable after its job is destroyed.
 */
#include "printer/jobs/JobQueueChange.h"

namespace Tolvane {

JobQueue::JobQueueChange::JobQueueChange(const OptionalEnum<IJobQueueTypes::JobQueueChangeType>& type,
                                         const OptionalEnum<IJobQueueTypes::QueueStatus>& status,
                                         uint64_t version, int64_t timestamp, const TLUuid& job,
                                         const TLUuid& refJob)
    : type_(type), status_(status), version_(version), timestamp_(timestamp), job_(job), refJob_(refJob) {}

// Ownership passes to the caller; the copy shares nothing with its source, so a later assign on
// the source leaves it untouched.
JobQueue::IJobQueueStatusSubscriber::IJobQueueChange* JobQueue::JobQueueChange::clone() const {
    return new JobQueueChange(type_, status_, version_, timestamp_, job_, refJob_);
}

// Fields are overwritten one by one without a lock here, so no subscriber may still be reading the
// record.
void JobQueue::JobQueueChange::assign(const OptionalEnum<IJobQueueTypes::JobQueueChangeType>& type,
                                      const OptionalEnum<IJobQueueTypes::QueueStatus>& status,
                                      uint64_t version, int64_t timestamp, const TLUuid& job,
                                      const TLUuid& refJob) {
    type_ = type;
    status_ = status;
    version_ = version;
    timestamp_ = timestamp;
    job_ = job;
    refJob_ = refJob;
}

}  // namespace Tolvane
