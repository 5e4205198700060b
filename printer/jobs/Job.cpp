/*
 * Holds one job's state under a shared lock and turns the changes made to it into change records
 * for its subscriber managers. Setters and page operations mark the job as they run. Page records
 * go into the managers' pending lists at that moment, while ordinary job and progress records wait
 * for the outermost unlock, which also posts the delivery tasks to the job event queue. Acquires,
 * snapshots, managers and waiting unsubscribes each keep a delete-pending job from being
 * removable, and giving back a snapshot or a subscription makes the owner look at its jobs again.
 */
#include "printer/jobs/Job.h"

#include <algorithm>
#include <utility>

#include "platform/MutexLock.h"
#include "printer/core/ControlEscape.h"
#include "printer/jobs/ChangeLock.h"
#include "printer/jobs/JobChange.h"
#include "printer/jobs/JobPendingChanges.h"
#include "printer/jobs/JobProgressSubscriberMgr.h"
#include "printer/jobs/JobSnapshot.h"
#include "printer/jobs/JobSubscriberMgr.h"
#include "printer/jobs/Page.h"
#include "printer/jobs/PageChange.h"
#include "printer/jobs/PageProgressChange.h"
#include "printer/jobs/PageSnapshot.h"

namespace Tolvane {

namespace {
// The interval as the log lines print it: value over resolution.
double seconds(const Distance& interval) {
    if (interval.isFloat) {
        return static_cast<double>(interval.floatValue / interval.floatResolution);
    }
    // Both parts become double before the division, so a value of 1 over a resolution of 4 gives
    // 0.25 instead of an integer quotient of 0.
    return static_cast<double>(
        static_cast<float>(static_cast<double>(interval.value) / static_cast<double>(interval.resolution)));
}

// Relies on operator< alone: two intervals match when neither orders before the other, so that
// ordering decides which subscribers share a manager.
bool sameInterval(const Distance& a, const Distance& b) {
    return !(a < b) && !(b < a);
}

// Returns a clone that the caller owns, or null for an unchanged record. In a change record, null
// therefore stands for "this part is not reported".
template <class R>
R* copyIfChanged(const R* record) {
    return record->isChanged() ? record->clone() : nullptr;
}
}  // namespace

// The logger base is listed before Versioning because Versioning's initializer already calls
// loggerPtr(). The four records are still null after this constructor; the derived constructor
// supplies them through setRecords().
Job::Job(IJobOwner* owner, const JobIdentity& identity, BaseVersioning* base, const std::string& loggerName)
    : OwnedLogger(loggerName, "Job"),
      Versioning(base, loggerPtr()),
      owner_(owner),
      base_(base),
      identity_(identity) {
    loggerPtr()->log(kLevelInformation, "Job::Job(%s)", identity_.uuid.toString().c_str());
}

// Leftover acquires and snapshots are only logged, and destruction goes ahead. The owner is
// expected to have checked isRemovable() first.
Job::~Job() {
    const std::string uuid = identity_.uuid.toString();
    ILogging* log = loggerPtr();
    log->log(kLevelDetail, "Job::~Job(%s)", uuid.c_str());
    if (acquireCount_ > 0) {
        log->log(kLevelError, "Job::~Job(%s): number of job adquires active: %d", uuid.c_str(),
                 acquireCount_);
    }
    if (!activeSnapshots_.empty()) {
        log->log(kLevelError, "Job::~Job(%s): number of snapshots active: %d", uuid.c_str(),
                 static_cast<int>(activeSnapshots_.size()));
    }
    // The job owns registered snapshots, so a pointer a client still holds to one of them stops
    // being valid here.
    for (auto& entry : activeSnapshots_) {
        delete entry.second;
    }
    activeSnapshots_.clear();
    // Work still queued for a manager finds it detached and reaches nothing.
    for (auto& mgr : subscriberMgrs_) {
        mgr->detach();
    }
    subscriberMgrs_.clear();
    for (auto& mgr : progressMgrs_) {
        mgr->detach();
    }
    progressMgrs_.clear();
    pages_.clear();
    settings_.reset();
    status_.reset();
    progress_.reset();
    accounting_.reset();
}

// Has to run before the first unlock(), which reads all four records without a null check. A
// second call would destroy the records set earlier.
void Job::setRecords(IJobSettings* settings, IJobStatus* status, IJobProgress* progress,
                     IJobAccounting* accounting) {
    settings_.reset(settings);
    status_.reset(status);
    progress_.reset(progress);
    accounting_.reset(accounting);
}

// Stricter than the results of release() and toDelete(), which look at only some of these
// conditions. The owner needs this one before it destroys the job.
bool Job::isRemovable() const {
    return deletePending_ && acquireCount_ <= 0 && waitingUnsubscribes_ == 0 && activeSnapshots_.empty() &&
           subscriberMgrs_.empty() && progressMgrs_.empty();
}

// The pointer stays owned by pages_ and is valid only until pageDeleted() erases the entry, so it
// should not be kept beyond the lock.
Page* Job::findPage(uint32_t pageId) const {
    auto it = pages_.find(pageId);
    return it != pages_.end() ? it->second.get() : nullptr;
}

// Progress is left out on purpose of this test: unlock() checks it separately and sends it to the
// progress managers, so a progress change alone does not produce a job change.
bool Job::recordsChanged() const {
    return settings_->isChanged() || status_->isChanged() || accounting_->isChanged();
}

// Sets two marks with different lifetimes: the versioning flag lasts until the outermost unlock()
// clears it, while markedModified_ covers just the current lock level and makes that level's
// release call jobUpdated().
void Job::markModified() {
    setModifiedFlag();
    markedModified_ = true;
}

// False when there is no owner, no queue, or the queue refuses the task. Callers log this and
// carry on; pending records already written stay in their manager.
bool Job::post(std::function<void()> function) {
    EventQueue* queue = owner_ != nullptr ? owner_->jobEventQueue() : nullptr;
    return queue != nullptr && queue->push(std::move(function));
}

// Only logs; the calling method continues even when the lock is not held.
void Job::checkLocked(const char* text) {
    if (!isLocked()) {
        loggerPtr()->log(kLevelError, "%s", text);
    }
}

// Works in two stages. Each level that marked something reports to the owner before it is
// released; the publishing part below runs only when the last level goes. With two nested
// ChangeLocks, the inner release may call jobUpdated(), but subscribers' records are handed out
// once, at the outer release.
void Job::unlock() {
    // A record changed through its own pointer does not mark the job, so such changes are picked
    // up here.
    if (recordsChanged()) {
        markModified();
    }
    if (markedModified_ && owner_ != nullptr) {
        owner_->jobUpdated(*this);
    }
    // This level's mark becomes the changed flag now.
    markedModified_ = false;
    // A record of the same base keeps the shared mutex held from this release
    // to the lock below: in between, the queue could otherwise remove and
    // destroy a job that a client's last snapshot was just given back to.
    settings_->lock();
    // A false result means an outer level of this job is still held. Nothing is published yet and
    // the changed flags stay set for that level to find.
    if (!Versioning::unlock()) {
        settings_->unlock();
        return;
    }
    // The outermost lock is released: hand its changes out, locked again so
    // that nothing changes while the records are copied.
    lock();
    settings_->unlock();
    ILogging* log = loggerPtr();
    // After toDelete() no more progress is published, though the flags are still cleared below.
    if (progress_->isChanged() && !deletePending_) {
        if (owner_ != nullptr) {
            owner_->jobProgressUpdated(*this);
        }
        for (const auto& mgr : progressMgrs_) {
            {
                // The scope ends before the post, so the manager mutex is not held while the event
                // queue is called. Each manager gets its own clone.
                MutexLock guard(mgr->managerMutex());
                mgr->replaceJobProgress(progress_->clone());
            }
            if (!post(mgr->scheduleTask())) {
                log->log(kLevelError,
                         "Job::unlock. Error trying to add callback to notify subscriber of a progress.");
            }
        }
    }
    // The delete-pending test protects the record queued by toDelete(): addJobChange() keeps a
    // single job change per manager, so publishing here would replace a pending JobDeleted with
    // JobChanged.
    if (isChanged() && !deletePending_) {
        addJobChange(IJobTypes::JobChangeTypeJobChanged);
        for (const auto& mgr : subscriberMgrs_) {
            if (mgr->hasPendingChanges() && !post(mgr->scheduleTask())) {
                log->log(kLevelError, "Job::unlock. Error trying to add callback to notify subscriber.");
            }
        }
    }
    // The flags are cleared only after every manager has its copies, because those copies are
    // selected by isChanged().
    clearChanged();
    settings_->clearChanged();
    status_->clearChanged();
    progress_->clearChanged();
    accounting_->clearChanged();
    markedModified_ = false;
    // Must be the base class version. Job::unlock() would find the outermost level released again,
    // lock again and recurse without end.
    Versioning::unlock();
}

// Needs the lock held, so that the job and its pages are copied in one consistent state. The count
// logged here is taken before registration: for a first snapshot it shows 0, and getJobSnapshot()
// then logs 1.
JobSnapshot* Job::buildJobSnapshot() {
    JobSnapshot* snapshot = createSnapshot();
    if (snapshot == nullptr) {
        return nullptr;
    }
    loggerPtr()->log(kLevelDetail, "Job::getJobSnapshot(%s): numActiveSnapshots: %d, jobName: %s",
                     identity_.uuid.toString().c_str(), static_cast<int>(activeSnapshots_.size()),
                     escapeControlCharacters(settings_->getName()).c_str());
    for (auto& entry : pages_) {
        IPage2DSnapshot* pageSnapshot = entry.second->getSnapshot(snapshot);
        // Only a PageSnapshot can be added to the job snapshot. Anything else is deleted here, and
        // deleting a null result does nothing.
        PageSnapshot* own = dynamic_cast<PageSnapshot*>(pageSnapshot);
        if (own != nullptr) {
            snapshot->addPageSnapshot(own);
        } else {
            delete pageSnapshot;
        }
    }
    // From here on the job owns the snapshot, until deleteJobSnapshot() or the destructor deletes
    // it.
    activeSnapshots_.emplace(static_cast<const IJobSnapshot*>(snapshot), snapshot);
    return snapshot;
}

// May return null when createSnapshot() yields none; nothing is registered in that case.
IJobSnapshot* Job::getJobSnapshot() {
    ChangeLock changes(*this);
    JobSnapshot* snapshot = buildJobSnapshot();
    loggerPtr()->log(kLevelInformation, "Job::getJobSnapshot(%s): numActiveSnapshots: %d",
                     identity_.uuid.toString().c_str(), static_cast<int>(activeSnapshots_.size()));
    return snapshot;
}

void Job::deleteJobSnapshot(IJobSnapshot* snapshot) {
    ChangeLock changes(*this);
    const std::string uuid = identity_.uuid.toString();
    // A null, unknown or already returned pointer is not found, so it is logged and nothing is
    // deleted. The rest of the method still runs.
    auto it = activeSnapshots_.find(snapshot);
    if (it == activeSnapshots_.end()) {
        loggerPtr()->log(kLevelError, "Job::deleteJobSnapshot((%s): cannot remove job snapshot",
                         uuid.c_str());
    } else {
        JobSnapshot* own = it->second;
        activeSnapshots_.erase(it);
        delete own;
    }
    loggerPtr()->log(kLevelInformation, "Job::deleteJobSnapshot(%s): numActiveSnapshots: %d", uuid.c_str(),
                     static_cast<int>(activeSnapshots_.size()));
    const bool deletePending = deletePending_;
    // Read before the unlock: once it is released the queue may destroy this
    // job.
    IJobOwner* owner = owner_;
    changes.unlock();
    // The snapshot may have been the last thing that kept a delete-pending job, so the owner
    // checks again. Only local copies are used after the unlock, since the job may be gone by
    // then.
    if (deletePending && owner != nullptr) {
        owner->revisitJobs();
    }
}

// Subscribers with the same interval and the same with-pages flag share one manager. The interval
// is not passed to a new manager here; it travels with the subscribe task that the caller posts.
template <class Mgr>
std::shared_ptr<Mgr> Job::managerFor(std::vector<std::shared_ptr<Mgr>>& mgrs, const Distance& minInterval,
                                     bool withPages) {
    for (const auto& mgr : mgrs) {
        if (sameInterval(mgr->combinedChangeUnit(), minInterval) && mgr->withPages() == withPages) {
            return mgr;
        }
    }
    EventQueue* queue = owner_ != nullptr ? owner_->jobEventQueue() : nullptr;
    if (queue == nullptr) {
        return nullptr;
    }
    auto mgr = std::make_shared<Mgr>(queue, identity_.uuid, sharedLogger(), withPages);
    mgrs.push_back(mgr);
    return mgr;
}

// The snapshot is built and the manager is listed under one lock hold. A change made after the
// snapshot is therefore recorded for that manager, even if the worker has not yet run the task
// that adds the subscriber.
IJobSnapshot* Job::subscribeCommon(IJobSubscriber* subscriber, const Distance& minInterval, bool withPages,
                                   const char* method) {
    ChangeLock changes(*this);
    ILogging* log = loggerPtr();
    const std::string uuid = identity_.uuid.toString();
    log->log(kLevelInformation, "Job::%s(%s, minTime: %.1f\")", method, uuid.c_str(), seconds(minInterval));
    // A missing acquire is only reported; the subscription goes ahead.
    if (acquireCount_ < 1) {
        log->log(kLevelError, "Job::%s(): WARNING: subscribe called without having acquired the job", method);
    }
    JobSnapshot* snapshot = buildJobSnapshot();
    std::shared_ptr<JobSubscriberMgr> mgr = managerFor(subscriberMgrs_, minInterval, withPages);
    // When there is no manager or the post fails, the caller still receives the snapshot, and the
    // log line is the only sign that no subscription was made.
    if (mgr == nullptr || !post(mgr->subscribeTask(subscriber, minInterval))) {
        log->log(kLevelError, "Job::subscribeCommon. Error trying to add callback to add subscriber.");
    }
    log->log(kLevelDetail,
             "Job::%s(%s, minTime: %.1f\") done: numActiveSnapshots: %d, numSubscriptionMgrs: %d, "
             "numSubscriptionsThisMgr: %d",
             method, uuid.c_str(), seconds(minInterval), static_cast<int>(activeSnapshots_.size()),
             static_cast<int>(subscriberMgrs_.size()),
             mgr != nullptr ? static_cast<int>(mgr->subscriberCount()) : 0);
    return snapshot;
}

// Same steps as the overload above, but on progressMgrs_. A client that wants both job changes and
// progress at one interval is thus served by two separate managers.
IJobSnapshot* Job::subscribeCommon(IJobProgressSubscriber* subscriber, const Distance& minInterval,
                                   bool withPages, const char* method) {
    ChangeLock changes(*this);
    ILogging* log = loggerPtr();
    const std::string uuid = identity_.uuid.toString();
    log->log(kLevelInformation, "Job::%s progress(%s, minTime: %.1f\")", method, uuid.c_str(),
             seconds(minInterval));
    if (acquireCount_ < 1) {
        log->log(kLevelError, "Job::%s progress(): WARNING: subscribe called without having acquired the job",
                 method);
    }
    JobSnapshot* snapshot = buildJobSnapshot();
    std::shared_ptr<JobProgressSubscriberMgr> mgr = managerFor(progressMgrs_, minInterval, withPages);
    if (mgr == nullptr || !post(mgr->subscribeTask(subscriber, minInterval))) {
        log->log(kLevelError, "Job::subscribeCommon. Error trying to add callback to add subscriber.");
    }
    log->log(kLevelDetail,
             "Job::%s progress(%s, minTime: %.1f\") done: numActiveSnapshots: %d, numSubscriptionMgrs: %d",
             method, uuid.c_str(), seconds(minInterval), static_cast<int>(activeSnapshots_.size()),
             static_cast<int>(progressMgrs_.size()));
    return snapshot;
}

IJobSnapshot* Job::subscribe(IJobProgressSubscriber* subscriber, const Distance& minInterval) {
    return subscribeCommon(subscriber, minInterval, false, "subscribe");
}

IJobSnapshot* Job::subscribe(IJobSubscriber* subscriber, const Distance& minInterval) {
    return subscribeCommon(subscriber, minInterval, false, "subscribe");
}

IJob2DSnapshot* Job::subscribeWithPages(IJob2DJobPagesProgressSubscriber* subscriber,
                                        const Distance& minInterval) {
    // The cast to the base interface selects the progress overload of subscribeCommon(), and a
    // null snapshot stays null through the dynamic_cast.
    return dynamic_cast<IJob2DSnapshot*>(subscribeCommon(static_cast<IJobProgressSubscriber*>(subscriber),
                                                         minInterval, true, "subscribeWithPages"));
}

IJob2DSnapshot* Job::subscribeWithPages(IJob2DJobPagesSubscriber* subscriber, const Distance& minInterval) {
    // Here the cast selects the job-change overload, so the subscriber lands in subscriberMgrs_.
    return dynamic_cast<IJob2DSnapshot*>(
        subscribeCommon(static_cast<IJobSubscriber*>(subscriber), minInterval, true, "subscribeWithPages"));
}

// Removes the subscriber from the managers of one list, then drops the managers left unused. The
// interval of the subscription is not known here, so every manager in the list is asked.
template <class Mgr, class Sub>
void Job::unsubscribeFrom(std::vector<std::shared_ptr<Mgr>>& mgrs, Sub* subscriber, bool atOnce,
                          const char* label) {
    ChangeLock changes(*this);
    ILogging* log = loggerPtr();
    const std::string uuid = identity_.uuid.toString();
    log->log(kLevelInformation, "Job::unsubscribe%s(%s)", label, uuid.c_str());
    // A copy, because other threads may change the list while the lock is released below. The
    // shared pointers also keep each manager alive for the second loop.
    std::vector<std::shared_ptr<Mgr>> touched(mgrs.begin(), mgrs.end());
    if (atOnce) {
        // This path keeps the lock throughout and does not wait for the worker.
        for (const auto& mgr : touched) {
            mgr->unsubscribeAtOnce(subscriber);
        }
    } else {
        // Every removal is handed to the worker now; the lock is released
        // before waiting, so that a callback running meanwhile may take it.
        using Ticket = typename Mgr::RemovalTicket;
        std::vector<Ticket> tickets;
        for (const auto& mgr : touched) {
            tickets.push_back(mgr->postRemoval(subscriber));
            if (!tickets.back().posted()) {
                log->log(kLevelError, "Job::unsubscribe. Error trying to add callback to remove subscriber.");
            }
        }
        // Keeps the job while the lock is released: another unsubscribe may
        // leave it unused meanwhile, and the queue must not destroy a job
        // that this call locks again after its wait.
        ++waitingUnsubscribes_;
        changes.unlock();
        for (const Ticket& ticket : tickets) {
            ticket.wait();
        }
        // The lock has to be back before the counter drops; otherwise the job could look removable
        // while this call still uses it.
        changes.lock();
        --waitingUnsubscribes_;
    }
    for (const auto& mgr : touched) {
        // Looked up afresh for each manager, since erasing an entry, here or in another thread
        // during the wait, invalidates earlier iterators.
        auto it = std::find(mgrs.begin(), mgrs.end(), mgr);
        if (it == mgrs.end()) {
            continue;  // dropped by a concurrent unsubscribe
        }
        log->log(kLevelDetail, "Job::unsubscribe%s(%s): numSubscriptionsThisMgr: %d", label, uuid.c_str(),
                 static_cast<int>(mgr->subscriberCount()));
        if (mgr->isUnused()) {
            // Work still queued for it, or a delivery of it under way, keeps
            // it alive and finds it detached.
            mgr->detach();
            mgrs.erase(it);
        }
    }
    log->log(kLevelDetail, "Job::unsubscribe%s(%s) done: numSubscriptionMgrs: %d", label, uuid.c_str(),
             static_cast<int>(mgrs.size()));
    const bool deletePending = deletePending_;
    // Read before the unlock: once it is released the queue may destroy this
    // job.
    IJobOwner* owner = owner_;
    changes.unlock();
    // Dropping the last manager may have made a delete-pending job removable, so the owner is
    // asked to check, outside this call's lock.
    if (deletePending && owner != nullptr) {
        owner->revisitJobs();
    }
}

void Job::unsubscribe(IJobProgressSubscriber* subscriber, bool atOnce) {
    unsubscribeFrom(progressMgrs_, subscriber, atOnce, " progress");
}

void Job::unsubscribe(IJobSubscriber* subscriber, bool atOnce) {
    unsubscribeFrom(subscriberMgrs_, subscriber, atOnce, "");
}

void Job::adquire() {
    ChangeLock changes(*this);
    ++acquireCount_;
    loggerPtr()->log(kLevelInformation, "Job::adquire(%s): num adquired: %d",
                     identity_.uuid.toString().c_str(), acquireCount_);
}

// A surplus release is logged and leaves the count at 0, so it never goes negative. The result
// tells the caller to act: with a count of 1 on a delete-pending job, the count becomes 0 and the
// result is true. Unlike deleteJobSnapshot(), this method does not call the owner.
bool Job::release() {
    ChangeLock changes(*this);
    const std::string uuid = identity_.uuid.toString();
    if (acquireCount_ <= 0) {
        loggerPtr()->log(kLevelError, "Job::release(%s). Too many job releases!!!", uuid.c_str());
    } else {
        --acquireCount_;
    }
    loggerPtr()->log(kLevelInformation, "Job::release(%s): num active adquired: %d", uuid.c_str(),
                     acquireCount_);
    const bool result = acquireCount_ <= 0 && deletePending_;
    return result;
}

// The first call does the work; later calls skip it and only evaluate the result again, until
// clearDeletePending() resets the flag.
bool Job::toDelete() {
    ChangeLock changes(*this);
    if (!deletePending_) {
        loggerPtr()->log(kLevelInformation, "Job::toDelete() deleting all pages");
        // The ids are copied first because pageDeleted() erases from pages_, which would
        // invalidate an iterator walking it.
        std::vector<uint32_t> ids;
        for (const auto& entry : pages_) {
            ids.push_back(entry.first);
        }
        for (uint32_t id : ids) {
            pageDeleted(id);
        }
        // Comes before the JobDeleted record is built, so that record carries a page count of 0.
        setNumPages(0);
        if (!subscriberMgrs_.empty()) {
            addJobChange(IJobTypes::JobChangeTypeJobDeleted);
            for (const auto& mgr : subscriberMgrs_) {
                // Posted here because unlock() publishes nothing once the job is delete-pending.
                if (mgr->hasPendingChanges() && !post(mgr->scheduleTask())) {
                    loggerPtr()->log(kLevelError,
                                     "Job::toDelete. Error trying to add callback to notify subscriber.");
                }
            }
        }
        // Set last: pageDeleted() records no page changes when this flag is already true, so
        // setting it earlier would lose the deletions above.
        deletePending_ = true;
    }
    // Subscriber managers are not considered, so true here does not yet mean that isRemovable()
    // holds.
    const bool result = acquireCount_ <= 0 && activeSnapshots_.empty();
    return result;
}

// Only resets the flag, which lets unlock() publish again. The pages removed by toDelete() do not
// come back, and the page count stays 0 until a back-end operation sets it.
void Job::clearDeletePending() {
    deletePending_ = false;
    loggerPtr()->log(kLevelDetail, "Job::clearDeletePending: Job uuid (%s)",
                     identity_.uuid.toString().c_str());
}

void Job::setJobPriority(int32_t priority) {
    checkLocked("Job::setJobPriority(): object not locked");
    // An unchanged value returns before any mark, so it causes no notification.
    if (priority == identity_.priority) {
        return;
    }
    loggerPtr()->log(kLevelDetail, "Job::setJobPriority(%s, %d)", identity_.uuid.toString().c_str(),
                     priority);
    identity_.priority = priority;
    markModified();
    // The owner hears of a priority change immediately, in addition to the jobUpdated() call that
    // follows when this lock level is released.
    if (owner_ != nullptr) {
        owner_->setJobsChanged();
    }
}

// Stores the reported count only. It neither creates nor removes pages, so it can differ from the
// number of pages held.
void Job::setNumPages(uint32_t count) {
    checkLocked("Job::setNumPages(): object not locked");
    if (count == numPages_) {
        return;
    }
    loggerPtr()->log(kLevelDetail, "Job::setNumPages(%s, %ld)", identity_.uuid.toString().c_str(),
                     static_cast<long>(count));
    numPages_ = count;
    markModified();
}

// Makes the held pages match the list. With 1, 2, 4 held and 4, 3, 1, 3 listed, the ids become 1,
// 3, 4: page 1 is kept, page 2 is deleted when the walk reaches 3, page 3 is created, and page 4
// is kept.
void Job::pageCollectionUpdated(const std::vector<uint32_t>& updatedPageList) {
    checkLocked("Job::pageCollectionUpdated(): object not locked");
    ILogging* log = loggerPtr();
    const std::string uuid = identity_.uuid.toString();
    // The walk below needs the ids ascending and without repeats; the
    // printer's list may hold them in any order.
    std::vector<uint32_t> ids(updatedPageList);
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    log->log(kLevelInformation, "Job::pageCollectionUpdated(%s) -->", uuid.c_str());
    log->log(kLevelInformation, "Job::pageCollectionUpdated(%s) updatedPageList=%d", uuid.c_str(),
             static_cast<int>(ids.size()));
    log->log(kLevelInformation, "Job::pageCollectionUpdated(%s) pageCollection_=%d", uuid.c_str(),
             static_cast<int>(pages_.size()));
    // A copy of the held ids, because the deletions and additions below modify pages_ during the
    // walk.
    std::vector<uint32_t> atEntry;
    for (const auto& entry : pages_) {
        atEntry.push_back(entry.first);
    }
    // Merge the held ids with the listed ones, in id order: a held id not
    // listed is deleted, a listed id not held is created.
    size_t held = 0;
    for (uint32_t id : ids) {
        while (held < atEntry.size() && atEntry[held] < id) {
            log->log(kLevelInformation,
                     "Job::pageCollectionUpdated(%s) deleting pages not present in the updated list",
                     uuid.c_str());
            pageDeleted(atEntry[held]);
            ++held;
        }
        if (held < atEntry.size() && atEntry[held] == id) {
            // A page on both sides is left as it is, with no change record.
            ++held;
            continue;
        }
        // If createPage() returns null, addPage() ignores it and the size check below reports the
        // mismatch.
        addPage(createPage(id));
    }
    // What remains is larger than the last listed id. With an empty list the loop above does not
    // run, and every held page is deleted here.
    for (; held < atEntry.size(); ++held) {
        log->log(kLevelInformation, "Job::pageCollectionUpdated(%s) deleting remaining pages", uuid.c_str());
        pageDeleted(atEntry[held]);
    }
    // Equal sizes count as success; the lines after this only log the three id lists to help find
    // the difference.
    if (pages_.size() == ids.size()) {
        return;
    }
    log->log(kLevelError,
             "Job::pageCollectionUpdated(): updatedPageListSize = %d, PageCollectionNumberPages = %d",
             static_cast<int>(ids.size()), static_cast<int>(pages_.size()));
    log->log(
        kLevelDetail,
        "Job::pageCollectionUpdated(): job: %s, updatedPageListSize = %d, PageCollectionNumberPages = %d, %d",
        uuid.c_str(), static_cast<int>(ids.size()), static_cast<int>(pages_.size()),
        static_cast<int>(atEntry.size()));
    // Each line goes out at both levels, so the lists appear in the detail log as well as next to
    // the error.
    auto twice = [log](const char* format, uint32_t value) {
        log->log(kLevelDetail, format, static_cast<int>(value));
        log->log(kLevelError, format, static_cast<int>(value));
    };
    for (const auto& entry : pages_) {
        twice("pageIndex in PageCollection p = %d", entry.first);
    }
    for (uint32_t id : atEntry) {
        twice("pageIndex in PageCollectionAtEnter p = %d", id);
    }
    for (uint32_t id : ids) {
        twice("pageID in pageList_ = %d", id);
    }
}

void Job::addPage(Page* page) {
    checkLocked("Job::addPage(): object not locked");
    // Taking ownership at once means the page is destroyed on every early return.
    std::unique_ptr<Page> owned(page);
    if (!owned) {
        return;
    }
    const uint32_t id = owned->getPageId();
    const std::string uuid = identity_.uuid.toString();
    if (pages_.count(id) != 0) {
        // Refused: the page is destroyed here rather than leaked.
        loggerPtr()->log(kLevelError, "Job::addPage(%s, %lld) already exists, ignore the addPage",
                         uuid.c_str(), static_cast<long long>(id));
        return;
    }
    // The reference is taken before the move because owned is null afterwards, while the page
    // itself stays at the same address.
    Page& stored = *owned;
    pages_.emplace(id, std::move(owned));
    loggerPtr()->log(kLevelDetail, "Job::addPage(%s, %lld)", uuid.c_str(), static_cast<long long>(id));
    // A delete-pending job still stores the page but tells no subscriber.
    if (!deletePending_) {
        markModified();
        addPageChange(stored, IJobTypes::PageChangeTypePageAdded);
    }
}

// An id that is not held is ignored without a log line, so deleting twice does no harm.
void Job::pageDeleted(uint32_t pageId) {
    checkLocked("Job::pageDeleted(): object not locked");
    auto it = pages_.find(pageId);
    if (it == pages_.end()) {
        return;
    }
    loggerPtr()->log(kLevelDetail, "Job::deletePage(%s, %lld)", identity_.uuid.toString().c_str(),
                     static_cast<long long>(pageId));
    if (!deletePending_) {
        markModified();
        // Has to come before the erase, since the change record is cloned from the page's own
        // records.
        addPageChange(*it->second, IJobTypes::PageChangeTypePageDeleted);
    }
    pages_.erase(it);
}

// Records the change for the managers at once; the delivery is posted when the outermost lock
// level is released.
void Job::pageUpdated(Page& page) {
    checkLocked("Job::pageUpdated(): object not locked");
    loggerPtr()->log(kLevelInformation, "Job::pageUpdated(%s, %lld)", identity_.uuid.toString().c_str(),
                     static_cast<long long>(page.getPageId()));
    if (!deletePending_) {
        markModified();
        addPageChange(page, IJobTypes::PageChangeTypePageChanged);
    }
}

void Job::pageProgressUpdated(Page& page) {
    checkLocked("Job::pageProgressUpdated(): object not locked");
    loggerPtr()->log(kLevelInformation, "Job::pageProgressUpdated(%s,  %lld)",
                     identity_.uuid.toString().c_str(), static_cast<long long>(page.getPageId()));
    ChangeLock progressChanges(*progress_);
    // Marks the job's progress record although only a page moved on. The outermost unlock() tests
    // this flag before posting to the progress managers, so without it the page record could stay
    // pending.
    progress_->setModifiedFlag();
    addPageProgressChange(page);
}

// Leaves exactly one job change pending in each manager, merging what was waiting there. If a
// pending change carried the status and now only the settings changed, the new one carries both,
// each with current values.
void Job::addJobChange(IJobTypes::JobChangeType type) {
    for (const auto& mgr : subscriberMgrs_) {
        // Cloned inside the loop because each manager's change record is given its own copies.
        IJobSettings* settings = copyIfChanged(settings_.get());
        IJobStatus* status = copyIfChanged(status_.get());
        IJobAccounting* accounting = copyIfChanged(accounting_.get());
        MutexLock guard(mgr->managerMutex());
        auto& pending = mgr->pending().jobChanges;
        // Each part a superseded change carried is reported again, with the
        // job's current values.
        for (IJobSubscriber::IJobChange* old : pending) {
            if (settings == nullptr && old->getSettings() != nullptr) {
                settings = settings_->clone();
            }
            if (status == nullptr && old->getStatus() != nullptr) {
                status = status_->clone();
            }
            if (accounting == nullptr && old->getAccounting() != nullptr) {
                accounting = accounting_->clone();
            }
            delete old;
        }
        pending.clear();
        pending.push_back(new JobChange(OptionalEnum<IJobTypes::JobChangeType>(true, type), getVersion(),
                                        getTimestamp(), numPages_, settings, status, accounting));
    }
}

// Merges pending changes for each page but keeps the order of events meaningful. Added, Changed,
// Changed leaves Added and one Changed; a following Deleted replaces that Changed and leaves Added
// and Deleted.
void Job::addPageChange(Page& page, IJobTypes::PageChangeType type) {
    const uint64_t pageId = page.getPageId();
    for (const auto& mgr : subscriberMgrs_) {
        IPage2DSettings* settings = page.settings()->isChanged() ? page.cloneSettings() : nullptr;
        IPage2DStatus* status = page.status()->isChanged() ? page.cloneStatus() : nullptr;
        IPage2DAccounting* accounting = page.accounting()->isChanged() ? page.cloneAccounting() : nullptr;
        MutexLock guard(mgr->managerMutex());
        auto& pending = mgr->pending().pageChanges;
        for (auto it = pending.begin(); it != pending.end();) {
            IJob2DJobPagesSubscriber::IJob2DPagesChange* old = *it;
            // A new Added drops every pending change of that page, even a Deleted. For the other
            // types only an older Changed is dropped, so a subscriber still learns that the page
            // was added.
            const bool superseded =
                old->getPageId() == pageId && (type == IJobTypes::PageChangeTypePageAdded ||
                                               old->getType().value == IJobTypes::PageChangeTypePageChanged);
            if (!superseded) {
                ++it;
                continue;
            }
            // Parts of the dropped change are carried over with the page's current values, so
            // merging does not lose a part that has not been delivered.
            if (settings == nullptr && old->getSettings() != nullptr) {
                settings = page.cloneSettings();
            }
            if (status == nullptr && old->getStatus() != nullptr) {
                status = page.cloneStatus();
            }
            if (accounting == nullptr && old->getAccounting() != nullptr) {
                accounting = page.cloneAccounting();
            }
            delete old;
            it = pending.erase(it);
        }
        pending.push_back(new PageChange(OptionalEnum<IJobTypes::PageChangeType>(true, type), getVersion(),
                                         getTimestamp(), pageId, settings, status, accounting));
    }
    // Cleared after the loop, since clearing inside it would leave the second and later managers
    // without the changed parts.
    page.clearChanged();
    page.settings()->clearChanged();
    page.status()->clearChanged();
    page.accounting()->clearChanged();
}

// Keeps only the latest progress for each page: an older pending entry for the same id is deleted.
// The progress is cloned whether or not its changed flag is set.
void Job::addPageProgressChange(Page& page) {
    const uint64_t pageId = page.getPageId();
    for (const auto& mgr : progressMgrs_) {
        MutexLock guard(mgr->managerMutex());
        auto& pending = mgr->pendingPageProgress();
        for (auto it = pending.begin(); it != pending.end();) {
            if ((*it)->getPageId() == pageId) {
                delete *it;
                it = pending.erase(it);
            } else {
                ++it;
            }
        }
        pending.push_back(new PageProgressChange(getVersion(), getTimestamp(), pageId, page.cloneProgress()));
    }
    page.progress()->clearChanged();
}

}  // namespace Tolvane
