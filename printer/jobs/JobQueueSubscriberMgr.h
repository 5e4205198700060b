// The status subscribers of one job queue that share one selection (minimum
// interval, status filter, priority, history). It remembers which jobs its
// subscribers know, in their order, turns the queue's changes into change
// records and delivers them in batches on the queue event queue's worker, no
// more often than the interval.
//
// Held by std::shared_ptr; it keeps the queue's name, type and a share of its
// logger, never the queue, so work still queued for it after the queue let
// go of it (shutdown) never reaches the queue.
//
// Threads: the queue's threads fill the pending records and run
// collectJobChanges under managerMutex() while they hold the queue lock; the
// reported jobs are guarded by managerMutex() too. notify, deliveries and
// every subscriber call run on the worker with no lock held.
#ifndef ZVTL_PRINTER_JOBQUEUESUBSCRIBERMGR_H
#define ZVTL_PRINTER_JOBQUEUESUBSCRIBERMGR_H

#include <functional>
#include <list>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "printer/core/ILogging.h"
#include "printer/jobs/GenericSubscriptionSystemWithTimer.h"
#include "printer/jobs/JobQueue.h"

namespace Tolvane {

class JobQueue::JobQueueSubscriberMgr
    : public GenericSubscriptionSystemWithTimer<
          IJobQueueStatusSubscriber, const std::list<IJobQueueStatusSubscriber::IJobQueueChange*>&> {
public:
    using ChangeList = std::list<IJobQueueStatusSubscriber::IJobQueueChange*>;

    // reported: the jobs of the first subscription's snapshot, front first;
    // filter is copied when given.
    JobQueueSubscriberMgr(EventQueue* queue, const std::string& queueName,
                          const OptionalEnum<IJobQueueTypes::QueueType>& queueType,
                          std::shared_ptr<ILogging> logger, const std::list<TLUuid>& reported,
                          const StatusVector* filter, int32_t priority, int32_t history);
    ~JobQueueSubscriberMgr() override;

    void notify() override;

    // The caller holds managerMutex() for these six.
    ChangeList& pending() ZVTL_REQUIRES(managerMutex()) { return *pending_; }
    // Appends a record, reusing one delivered before when there is one.
    ChangeList::iterator appendChange(IJobQueueTypes::JobQueueChangeType type,
                                      const OptionalEnum<IJobQueueTypes::QueueStatus>& status,
                                      uint64_t version, int64_t timestamp, const TLUuid& job,
                                      const TLUuid& refJob) ZVTL_REQUIRES(managerMutex());
    // Appends a JOB_CHANGED record of job in place of a pending one of the
    // same job.
    void replaceJobChanged(const OptionalEnum<IJobQueueTypes::QueueStatus>& status, uint64_t version,
                           int64_t timestamp, const TLUuid& job) ZVTL_REQUIRES(managerMutex());
    bool isReported(const TLUuid& job) const ZVTL_REQUIRES(managerMutex());
    // Appends the JOB_DELETED, JOB_ADDED and JOB_MOVED records that take the
    // reported jobs to current, each with the given queue status and stamp.
    // current points at the jobs' own UUIDs: no copy per job and unlock.
    void collectJobChanges(const std::vector<const TLUuid*>& current,
                           const OptionalEnum<IJobQueueTypes::QueueStatus>& status, uint64_t version,
                           int64_t timestamp) ZVTL_REQUIRES(managerMutex());
    const std::list<TLUuid>& reportedJobs() const ZVTL_REQUIRES(managerMutex()) { return reported_; }

    bool hasPendingChanges() const;
    // Fixed at construction.
    const StatusVector* filter() const { return filter_.get(); }
    int32_t priority() const { return priority_; }
    int32_t history() const { return history_; }

    // Ends every delivery: clears the subscribers, detaches, and waits until
    // nothing posted for it is queued or running (see syncWithWorker).
    void shutdown(bool mayWait);

protected:
    void notifyOne(IJobQueueStatusSubscriber* subscriber, const ChangeList& changes) override;

private:
    static void destroy(ChangeList& list);

    // Keyed by the text of the entry's own UUID: an entry's key goes before
    // the entry.
    using Index = std::unordered_map<std::string_view, std::list<TLUuid>::iterator>;

    // Rebuilds reportedIndex_ from reported_ (its first entry of each UUID).
    void indexReported() ZVTL_REQUIRES(managerMutex());

    std::unique_ptr<ChangeList> pending_ ZVTL_GUARDED_BY(managerMutex());
    std::list<TLUuid> reported_ ZVTL_GUARDED_BY(managerMutex());
    // Each reported job's entry, by UUID text, so that a queue of many jobs
    // costs one look-up per job change.
    Index reportedIndex_ ZVTL_GUARDED_BY(managerMutex());
    // The pending JOB_CHANGED record of each job, keyed by the text of the
    // record's own job UUID.
    using PendingIndex = std::unordered_map<std::string_view, ChangeList::iterator>;
    PendingIndex pendingJobChanged_ ZVTL_GUARDED_BY(managerMutex());
    // Delivered records with their list nodes, and the index nodes of the
    // delivered batch, kept for the next changes (a change of every job then
    // allocates nothing); at most one per reported job.
    ChangeList spare_ ZVTL_GUARDED_BY(managerMutex());
    std::vector<PendingIndex::node_type> spareIndexNodes_ ZVTL_GUARDED_BY(managerMutex());
    const std::string queueName_;
    const OptionalEnum<IJobQueueTypes::QueueType> queueType_;
    const std::shared_ptr<ILogging> logger_;
    const std::unique_ptr<StatusVector> filter_;
    const int32_t priority_;
    const int32_t history_;
};

}  // namespace Tolvane

#endif
