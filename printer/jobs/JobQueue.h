// One job queue of a printer: its jobs in queue order, its status, type and
// name, the queue progress record, the queue snapshots it handed out and the
// subscriber managers that deliver its changes. A back-end subclass creates
// the jobs and carries out the printer operations.
//
// A back-end changes a queue only between lock() and unlock() (held by a
// ChangeLock), through the back-end events below and the jobs' own setters;
// the outermost unlock works out what each subscriber manager has to report
// and posts the deliveries to the queue event queue, whose worker calls the
// subscribers:
//
//   {
//       ChangeLock changes(queue);
//       queue.jobQueueOrderUpdated(uuids);   // creates, moves and deletes jobs
//       queue.setStatus(paused);
//   }                                        // delivered here
//
// Threads: the updater thread (back-end events), client threads (snapshots,
// acquire and release, subscriptions), the queue event queue's worker (every
// queue subscriber call) and the job event queue's worker (the jobs'). Every
// field is guarded by the recursive mutex of the printer's BaseVersioning
// (lock()), shared with the jobs, pages and records; a manager's pending
// changes by its manager mutex, taken inside it. Name, type and persistence
// never change. No job-model lock is held while a subscriber is called, nor
// while a synchronous unsubscribe waits for the worker (unless the caller
// held the queue lock itself).
#ifndef ZVTL_PRINTER_JOBQUEUE_H
#define ZVTL_PRINTER_JOBQUEUE_H

#include <cstdint>
#include <deque>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "printer/core/BaseVersioning.h"
#include "printer/core/TLUuid.h"
#include "printer/core/Versioning.h"
#include "printer/jobs/IJobOwner.h"
#include "printer/jobs/IJobQueueSystemStatus.h"
#include "printer/jobs/Job.h"
#include "printer/jobs/JobList.h"
#include "printer/jobs/JobModelEventQueues.h"
#include "printer/jobs/OwnedLogger.h"
#include "printer/jobs/records/IJobQueueProgress.h"
#include "printer/jobs/records/IJobQueueTypes.h"

namespace Tolvane {

class JobQueueSnapshot;

class JobQueue : private OwnedLogger,
                 public Versioning,
                 public IJobQueueSystemStatus::IJobQueue,
                 public IJobOwner {
public:
    class JobQueueChange;
    class JobQueueProgressChange;
    struct JobQueueProgressNotification;
    class JobQueueSubscriberMgr;
    class JobQueueProgressSubscriberMgr;

    using QueueSnapshot = IJobQueueSystemStatus::IJobQueueSnapshot;
    using StatusSubscriber = IJobQueueStatusSubscriber;
    using ProgressSubscriber = IJobQueueProgressSubscriber;

    // base is the printer's and outlives the queue; loggerName empty:
    // "JobQueue". The first live queue starts the job model's event queues.
    JobQueue(const std::string& name, bool persistent, BaseVersioning* base, const std::string& loggerName,
             OptionalEnum<IJobQueueTypes::QueueType> type);
    ~JobQueue() override;
    JobQueue(const JobQueue&) = delete;
    JobQueue& operator=(const JobQueue&) = delete;

    // IJobQueue.
    OptionalEnum<IJobQueueTypes::QueueType> getType() override { return type_; }
    std::string getName() override { return name_; }
    bool isPersistent() override { return persistent_; }
    QueueSnapshot* getJobQueueSnapshot(int32_t history) override;
    QueueSnapshot* getJobQueueSnapshotWithPriority(int32_t priority, int32_t history) override;
    QueueSnapshot* getJobQueueSnapshotWithStatus(const StatusVector& statusVector, int32_t history) override;
    void deleteJobQueueSnapshot(QueueSnapshot* snapshot) override;
    IJobSnapshot* getJobSnapshotWithUuid(const Uuid& uuid) override;
    IJob* acquireJob(const Uuid& uuid) override;
    void releaseJob(const Uuid& uuid) override;
    void releaseJob(IJob* job) override;
    QueueSnapshot* subscribe(ProgressSubscriber* subscriber, const Distance& minInterval,
                             int32_t history) override;
    QueueSnapshot* subscribe(StatusSubscriber* subscriber, const Distance& minInterval,
                             int32_t history) override;
    QueueSnapshot* subscribeWithPriority(StatusSubscriber* subscriber, int32_t priority,
                                         const Distance& minInterval, int32_t history) override;
    QueueSnapshot* subscribeWithStatus(StatusSubscriber* subscriber, const StatusVector& statusVector,
                                       const Distance& minInterval, int32_t history) override;
    void unsubscribe(ProgressSubscriber* subscriber, bool atOnce) override;
    void unsubscribe(StatusSubscriber* subscriber, bool atOnce) override;

    // Locked briefly: the value may change on the back-end's thread.
    OptionalEnum<IJobQueueTypes::QueueStatus> getStatus();
    // A new job for that UUID, owned by the caller until the queue takes it;
    // null when none can be made.
    virtual Job* createJob(const TLUuid& uuid) = 0;
    // Removes and destroys, front to back, every job made delete-pending
    // through jobBeingDeleted that can go now (lock held); no other job is
    // looked at.
    virtual void removeDeletedJobs();

    void lock();
    // Releases one lock level; the outermost hands the changes out.
    void unlock();

    // Back-end events: the caller holds the lock.
    void setStatus(const OptionalEnum<IJobQueueTypes::QueueStatus>& status);
    // The printer's order of the queue's jobs, front first.
    void jobQueueOrderUpdated(const std::list<TLUuid>& order);
    // Takes ownership of job.
    void jobInserted(Job* job, uint32_t position);
    void jobMoved(uint32_t from, uint32_t to);
    void jobBeingDeleted(Job* job);
    void jobDeleted(Job* job);
    void jobDeleted(uint32_t position);
    // No lock taken: the caller holds it.
    Job* findJob(const Uuid& uuid);

    // 0: queue event queue, 1: job event queue, 2: both.
    bool addEvent(std::function<void()> function, int32_t target);

    // IJobOwner.
    EventQueue* jobEventQueue() override { return events_.jobEvents.get(); }
    void jobUpdated(Job& job) override;
    void jobProgressUpdated(Job& job) override;
    void setJobsChanged() override { collectAll(); }
    void revisitJobs() override;

    // For tests and diagnostics (lock held or single-threaded).
    size_t getNumJobs() const { return jobs_.size(); }
    Job* jobAt(size_t position) const { return jobs_.at(position); }
    size_t getNumActiveSnapshots() const { return activeSnapshots_.size(); }
    size_t getNumSubscriberMgrs() const { return statusMgrs_.size(); }
    size_t getNumProgressSubscriberMgrs() const { return progressMgrs_.size(); }
    ILogging* queueLogger() const { return loggerPtr(); }
    IJobQueueProgress* progress() const { return progress_.get(); }
    EventQueue* queueEventQueue() const { return events_.queueEvents.get(); }
    // The jobs a selection shows, front first (lock held).
    std::vector<Job*> selectJobs(const StatusVector* filter, int32_t priority, int32_t history) const;

protected:
    BaseVersioning* base() const { return base_; }

private:
    using StatusMgrs = std::deque<std::shared_ptr<JobQueueSubscriberMgr>>;
    using ProgressMgrs = std::deque<std::shared_ptr<JobQueueProgressSubscriberMgr>>;
    using JobIndex = std::unordered_map<std::string_view, Job*>;
    struct OrderWalk;

    QueueSnapshot* buildJobQueueSnapshot(const StatusVector* filter, int32_t priority, int32_t history);
    void addJobSnapshotToQueue(JobQueueSnapshot& snapshot, Job& job);
    void addSubscriber(StatusSubscriber* subscriber, QueueSnapshot* snapshot, const Distance& minInterval,
                       const StatusVector* filter, int32_t priority, int32_t history);
    std::shared_ptr<JobQueueSubscriberMgr> findSubscriberMgr(const Distance& minInterval,
                                                             const StatusVector* filter, int32_t priority,
                                                             int32_t history);
    // The steps of jobQueueOrderUpdated (lock held).
    bool holdsAt(size_t position, const TLUuid& uuid) const;
    // Marks the job at the walk's position delete-pending; removes it when
    // it can go now, else passes it.
    void dropOrPass(OrderWalk& walk);
    // Drops or passes the jobs ahead of uuid that the order does not name.
    void dropUnnamedBefore(OrderWalk& walk, const TLUuid& uuid);
    // An ordered job marked delete-pending by a glitch is taken back.
    void takeBackOrderedJob(const TLUuid& uuid, Job* job);
    // The position from `from` on of job, or else the first from there of a
    // job with that UUID (a UUID held twice), or else the queue size.
    size_t positionFrom(size_t from, const TLUuid& uuid, const Job* job) const;
    // Brings the job of uuid to position: there already, moved there, or
    // made and inserted (entry is the index's end). False when none could
    // be made.
    bool placeAt(uint32_t position, const TLUuid& uuid, JobIndex::iterator entry);
    void collectJobChanges();
    // The next collection compares every selection in full.
    void collectAll() {
        jobsChanged_ = true;
        collectEverySelection_ = true;
    }
    // The selection rule without the history count.
    static bool isVisible(const Job& job, const StatusVector* filter, int32_t priority);
    void releaseFound(Job& job);
    void checkLocked(const char* event);
    // Releases one lock level without delivering; true when the outermost
    // was released. Taken only through a ReadLock or by unlock itself.
    bool unlockWithoutDelivery();
    template <class Model>
    friend class ReadLock;
    // True when the calling thread held the queue lock before its own lock.
    bool heldByCaller() const { return lockDepth_ > 1; }
    template <class Mgr, class Sub>
    void unsubscribeFrom(std::deque<std::shared_ptr<Mgr>>& mgrs, Sub* subscriber, bool atOnce,
                         const char* label);

    // First member: the event queues outlive everything else of the queue.
    JobModelEventQueues::Pair events_;
    BaseVersioning* base_;
    JobList jobs_;
    // Keyed by the text of the job's own UUID, which lives as long as the
    // job: an entry goes before its job.
    JobIndex jobsByUuid_;
    // Keyed by the pointer handed out, so that a pointer given back twice,
    // or one of another queue, is only looked up, never dereferenced.
    std::unordered_map<const QueueSnapshot*, std::unique_ptr<JobQueueSnapshot>> activeSnapshots_;
    StatusMgrs statusMgrs_;
    ProgressMgrs progressMgrs_;
    bool jobsChanged_ = false;
    // Set with jobs changed by every event but a job's own update: a
    // selection may then differ anywhere. When it is clear, only the jobs
    // updated since the last collection can have entered or left a
    // selection without a history count.
    bool collectEverySelection_ = false;
    std::unordered_set<Job*> updatedJobs_;
    // Jobs marked delete-pending by jobBeingDeleted and not removed or taken
    // back: the only candidates of removeDeletedJobs.
    std::unordered_set<Job*> deletePendingJobs_;
    const OptionalEnum<IJobQueueTypes::QueueType> type_;
    const std::string name_;
    std::unique_ptr<IJobQueueProgress> progress_;
    const bool persistent_;
    OptionalEnum<IJobQueueTypes::QueueStatus> status_;
    int32_t lockDepth_ = 0;
    // Set by the destructor: giving back snapshots then removes no job.
    bool destroying_ = false;
};

}  // namespace Tolvane

#endif
