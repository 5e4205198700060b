// One change of a job queue as its status subscribers receive it: the queue's
// status, or a job added, changed, moved or deleted, with the queue's stamp
// of that moment.
//
// Immutable while a subscriber can see it; made under the queue lock and read
// on the queue event queue's worker after the hand-over under the manager
// mutex. Its manager may take a delivered record back and reassign it.
#ifndef ZVTL_PRINTER_JOBQUEUECHANGE_H
#define ZVTL_PRINTER_JOBQUEUECHANGE_H

#include <cstdint>

#include "printer/jobs/JobQueue.h"

namespace Tolvane {

class JobQueue::JobQueueChange : public IJobQueueStatusSubscriber::IJobQueueChange {
public:
    JobQueueChange(const OptionalEnum<IJobQueueTypes::JobQueueChangeType>& type,
                   const OptionalEnum<IJobQueueTypes::QueueStatus>& status, uint64_t version,
                   int64_t timestamp, const TLUuid& job, const TLUuid& refJob);

    const OptionalEnum<IJobQueueTypes::JobQueueChangeType>& getType() const override { return type_; }
    const OptionalEnum<IJobQueueTypes::QueueStatus>& getStatus() const override { return status_; }
    uint64_t getVersion() const override { return version_; }
    int64_t getTimestamp() const override { return timestamp_; }
    const TLUuid& getJob() const override { return job_; }
    const TLUuid& getRefJob() const override { return refJob_; }
    IJobQueueChange* clone() const override;

    // Overwrites every field, keeping the UUIDs' storage: for a record its
    // manager took back after delivery.
    void assign(const OptionalEnum<IJobQueueTypes::JobQueueChangeType>& type,
                const OptionalEnum<IJobQueueTypes::QueueStatus>& status, uint64_t version, int64_t timestamp,
                const TLUuid& job, const TLUuid& refJob);

private:
    OptionalEnum<IJobQueueTypes::JobQueueChangeType> type_;
    OptionalEnum<IJobQueueTypes::QueueStatus> status_;
    uint64_t version_;
    int64_t timestamp_;
    TLUuid job_;
    TLUuid refJob_;
};

}  // namespace Tolvane

#endif
