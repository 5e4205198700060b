// One job of a job queue: its identity, its four records, its pages (by page
// id), the job snapshots it has handed out and its subscriber managers. The
// print job derives from it, creates the records and makes snapshots and
// pages.
//
// A back-end changes a job only between lock() and Job::unlock() (held by a
// ChangeLock); the outermost unlock turns what changed into change records
// for every subscriber manager and posts their delivery to the job event
// queue, where the managers call their subscribers no more often than their
// interval.
//
//   {
//       ChangeLock changes(job);
//       job.setNumPages(3);
//       {
//           ChangeLock status(*job.status());
//           job.status()->setJobStatus(...);
//       }
//       job.pageCollectionUpdated({0, 1, 2});
//   }                                   // delivered here
//
// Threads: the updater thread (back-end operations), client threads
// (snapshots, subscriptions, acquire and release through the queue), the job
// event queue's worker (every subscriber call). Every field is guarded by the
// recursive mutex of the printer's shared BaseVersioning (lock()), which the
// job shares with its queue, pages and records; a manager's pending changes
// are guarded by its manager mutex, taken inside it. No job-model lock is held
// while a subscriber is called, nor while a synchronous unsubscribe waits for
// the worker: it posts its removals, releases its lock, waits, and locks again
// to drop the managers left without subscribers; while it waits the job is
// not removable. (A caller that holds the lock itself around a synchronous
// unsubscribe keeps it held during that wait.)
#ifndef ZVTL_PRINTER_JOB_H
#define ZVTL_PRINTER_JOB_H

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "printer/core/BaseVersioning.h"
#include "printer/core/Versioning.h"
#include "printer/jobs/IJob2D.h"
#include "printer/jobs/IJobOwner.h"
#include "printer/jobs/JobIdentity.h"
#include "printer/jobs/OwnedLogger.h"
#include "printer/jobs/records/IJobAccounting.h"
#include "printer/jobs/records/IJobProgress.h"
#include "printer/jobs/records/IJobSettings.h"
#include "printer/jobs/records/IJobStatus.h"

namespace Tolvane {

class JobSnapshot;
class Page;

class Job : private OwnedLogger, public Versioning, public virtual IJob2D {
public:
    class JobChange;
    class PageChange;
    class PageProgressChange;
    struct JobPendingChanges;
    class JobSubscriberMgr;
    class JobProgressSubscriberMgr;

    // owner is not owned and outlives the job; loggerName empty: "Job".
    Job(IJobOwner* owner, const JobIdentity& identity, BaseVersioning* base, const std::string& loggerName);
    ~Job() override;
    Job(const Job&) = delete;
    Job& operator=(const Job&) = delete;

    // A new snapshot of this job, not yet registered (lock held).
    virtual JobSnapshot* createSnapshot() = 0;
    // A new page with that id, owned by the caller until addPage takes it.
    virtual Page* createPage(uint32_t pageId) = 0;

    // IJob / IJob2D.
    IJobSnapshot* getJobSnapshot() override;
    void deleteJobSnapshot(IJobSnapshot* snapshot) override;
    IJobSnapshot* subscribe(IJobProgressSubscriber* subscriber, const Distance& minInterval) override;
    IJobSnapshot* subscribe(IJobSubscriber* subscriber, const Distance& minInterval) override;
    void unsubscribe(IJobProgressSubscriber* subscriber, bool atOnce) override;
    void unsubscribe(IJobSubscriber* subscriber, bool atOnce) override;
    IJob2DSnapshot* subscribeWithPages(IJob2DJobPagesProgressSubscriber* subscriber,
                                       const Distance& minInterval) override;
    IJob2DSnapshot* subscribeWithPages(IJob2DJobPagesSubscriber* subscriber,
                                       const Distance& minInterval) override;

    // Releases one lock level; the outermost release hands the changes made
    // since the outermost lock to the subscriber managers and the queue.
    void unlock();

    // For the owning queue; each takes the lock itself.
    void adquire();
    // True when no acquire is left and the job is delete-pending.
    bool release();
    // Deletes the pages, queues JOB_DELETED and marks the job delete-pending;
    // true when no acquire and no snapshot is left.
    bool toDelete();
    // The queue takes back a job that shows up again in the printer's list
    // (logged here); the lock is held.
    void clearDeletePending();

    // Back-end operations: the caller holds the lock.
    void setJobPriority(int32_t priority);
    void setNumPages(uint32_t count);
    // The ids of the pages the printer listed, in any order, repeats allowed.
    void pageCollectionUpdated(const std::vector<uint32_t>& updatedPageList);
    // Takes ownership; a page whose id is taken is destroyed.
    void addPage(Page* page);
    void pageDeleted(uint32_t pageId);

    // From Page::unlock, inside the lock.
    void pageUpdated(Page& page);
    void pageProgressUpdated(Page& page);

    // What the queue reads, with the lock held.
    const JobIdentity& getIdentity() const { return identity_; }
    const TLUuid& getUuid() const { return identity_.uuid; }
    int32_t getPriority() const { return identity_.priority; }
    uint32_t getNumPages() const { return numPages_; }
    bool isDeletePending() const { return deletePending_; }
    int32_t getAcquireCount() const { return acquireCount_; }
    size_t getNumActiveSnapshots() const { return activeSnapshots_.size(); }
    size_t getNumSubscriberMgrs() const { return subscriberMgrs_.size(); }
    size_t getNumProgressSubscriberMgrs() const { return progressMgrs_.size(); }
    // Delete-pending, no acquire, no snapshot, no manager and no blocking
    // unsubscribe left.
    bool isRemovable() const;
    IJobOwner* getOwner() const { return owner_; }

    IJobSettings* settings() const { return settings_.get(); }
    IJobStatus* status() const { return status_.get(); }
    IJobProgress* progress() const { return progress_.get(); }
    IJobAccounting* accounting() const { return accounting_.get(); }
    // The page with that id, or null.
    Page* findPage(uint32_t pageId) const;
    size_t getNumPagesHeld() const { return pages_.size(); }

protected:
    // Called once by the derived job's constructor; the job owns them.
    void setRecords(IJobSettings* settings, IJobStatus* status, IJobProgress* progress,
                    IJobAccounting* accounting);
    BaseVersioning* base() const { return base_; }

private:
    using SubscriberMgrs = std::vector<std::shared_ptr<JobSubscriberMgr>>;
    using ProgressMgrs = std::vector<std::shared_ptr<JobProgressSubscriberMgr>>;

    JobSnapshot* buildJobSnapshot();
    IJobSnapshot* subscribeCommon(IJobSubscriber* subscriber, const Distance& minInterval, bool withPages,
                                  const char* method);
    IJobSnapshot* subscribeCommon(IJobProgressSubscriber* subscriber, const Distance& minInterval,
                                  bool withPages, const char* method);
    void addJobChange(IJobTypes::JobChangeType type);
    void addPageChange(Page& page, IJobTypes::PageChangeType type);
    void addPageProgressChange(Page& page);
    // Job changes: settings, status and accounting changed records.
    bool recordsChanged() const;
    void markModified();
    bool post(std::function<void()> function);
    void checkLocked(const char* text);
    // Finds the manager of that interval and with-pages flag, or makes one;
    // null when there is no job event queue.
    template <class Mgr>
    std::shared_ptr<Mgr> managerFor(std::vector<std::shared_ptr<Mgr>>& mgrs, const Distance& minInterval,
                                    bool withPages);
    template <class Mgr, class Sub>
    void unsubscribeFrom(std::vector<std::shared_ptr<Mgr>>& mgrs, Sub* subscriber, bool atOnce,
                         const char* label);

    IJobOwner* owner_;
    BaseVersioning* base_;
    std::unique_ptr<IJobSettings> settings_;
    std::unique_ptr<IJobStatus> status_;
    std::unique_ptr<IJobProgress> progress_;
    std::unique_ptr<IJobAccounting> accounting_;
    // Keyed by the interface pointer handed out, so that a pointer given back
    // twice, or one of another job, is only looked up, never dereferenced.
    std::unordered_map<const IJobSnapshot*, JobSnapshot*> activeSnapshots_;
    // Ordered by page id, so that any 32-bit id costs one entry.
    std::map<uint32_t, std::unique_ptr<Page>> pages_;
    SubscriberMgrs subscriberMgrs_;
    ProgressMgrs progressMgrs_;
    JobIdentity identity_;
    uint32_t numPages_ = 0;
    int32_t acquireCount_ = 0;
    // Blocking unsubscribes waiting for the worker with the lock released.
    int32_t waitingUnsubscribes_ = 0;
    bool deletePending_ = false;
    // The job was marked modified in the lock level being released.
    bool markedModified_ = false;
};

}  // namespace Tolvane

#endif
