// The frozen picture of a job queue that the queue hands to a client: the
// queue status, a copy of its progress record, its stamp of that moment and
// one job snapshot per job of the selection, front first. Back-ends compare
// two of them to find what changed.
//
// Threads: built under the queue lock and immutable afterwards, so its
// getters need no lock; the UUID index is built once, by the first look-up,
// under a once flag. Destroyed only by its queue (given back, or with the
// queue); the destructor gives the job snapshots back to their jobs, which
// takes the queue lock the queue already holds.
#ifndef ZVTL_PRINTER_JOBQUEUESNAPSHOT_H
#define ZVTL_PRINTER_JOBQUEUESNAPSHOT_H

#include <cstdint>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "printer/core/Versioning.h"
#include "printer/jobs/IJobQueueSystemStatus.h"
#include "printer/jobs/IJobSnapshot.h"
#include "printer/jobs/records/IJobQueueProgress.h"

namespace Tolvane {

class JobQueue;
class JobSnapshot;

class JobQueueSnapshot : public Versioning, public IJobQueueSystemStatus::IJobQueueSnapshot {
public:
    // queue is locked by the caller and outlives the snapshot.
    explicit JobQueueSnapshot(JobQueue& queue);
    ~JobQueueSnapshot() override;
    JobQueueSnapshot(const JobQueueSnapshot&) = delete;
    JobQueueSnapshot& operator=(const JobQueueSnapshot&) = delete;

    // Takes over the job's reference on it; called in queue order, before
    // the snapshot is handed out.
    void addJobSnapshot(JobSnapshot* jobSnapshot);

    uint32_t getNumberOfJobs() const override { return static_cast<uint32_t>(jobs_.size()); }
    const OptionalEnum<IJobQueueTypes::QueueStatus>& getStatus() const override { return status_; }
    IJobSnapshot* getJobSnapshotWithUuid(const Uuid& uuid) const override;
    const std::vector<IJobSnapshot*>& getJobSnapshots() const override { return jobs_; }
    IJobQueueProgress* getProgress() const override { return progress_.get(); }
    uint64_t getEstimatedTimeUntilDone(const IJobSnapshot* job) const override;
    uint64_t getEstimatedTimeUntilStart(const IJobSnapshot* job) const override;
    bool compare(const IJobQueueSnapshot* other, std::list<const Uuid*>& added,
                 std::list<const Uuid*>& removed, std::list<const Uuid*>& changed) const override;
    bool isEqual(const IJobQueueSnapshot* other) const override;
    bool isDifferent(const IJobQueueSnapshot* other) const override { return !isEqual(other); }
    IJobQueueSystemStatus::IJobQueue* getJobQueue() const override;

private:
    // The estimated printing times of the print jobs in front of job, and
    // with includeJob of job itself; every job when job is not here.
    uint64_t sumPrintingTimes(const IJobSnapshot* job, bool includeJob) const;

    // Each UUID's first job snapshot, keyed by the text of the job snapshot's
    // own UUID, so that compare costs one look-up per job.
    using Index = std::unordered_map<std::string_view, IJobSnapshot*>;
    const Index& index() const;

    JobQueue* queue_;
    const std::string queueName_;
    ILogging* logger_;                 // the queue's
    std::vector<IJobSnapshot*> jobs_;  // each a JobSnapshot of its job
    std::unique_ptr<IJobQueueProgress> progress_;
    OptionalEnum<IJobQueueTypes::QueueStatus> status_;
    mutable std::once_flag indexed_;
    mutable Index index_;  // written once, under indexed_
};

}  // namespace Tolvane

#endif
