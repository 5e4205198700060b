/*
 * Keeps an ordered list of jobs with an index by UUID text, hands out snapshots of it, and sends
 * status and progress changes to subscribers through manager objects that work on an event queue.
 * Changes made under the queue lock are gathered, and the release of the outermost lock removes
 * jobs that are due to go and posts the pending notifications. Each manager has a mutex of its
 * own, taken while the queue lock is held. Subscribing builds the snapshot and registers the
 * subscriber under one lock, so that no change falls between the two. A job to be deleted is first
 * marked and hidden, and leaves the list once it reports itself removable.
 */
#include "printer/jobs/JobQueue.h"

#include <algorithm>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "platform/MutexLock.h"
#include "printer/core/ControlEscape.h"
#include "printer/jobs/ChangeLock.h"
#include "printer/jobs/JobQueueChange.h"
#include "printer/jobs/JobQueueProgressChange.h"
#include "printer/jobs/JobQueueProgressSubscriberMgr.h"
#include "printer/jobs/JobQueueSnapshot.h"
#include "printer/jobs/JobQueueSubscriberMgr.h"
#include "printer/jobs/JobSnapshot.h"
#include "printer/jobs/ReadLock.h"
#include "printer/jobs/records/IJobStatus.h"
#include "printer/jobs/records/JobTypesText.h"

namespace Tolvane {

namespace {
// Statuses are compared as numbers: this value and everything above it counts as finished for the
// history limit in selectJobs.
const int32_t kFirstFinishedStatus = IJobTypes::JobStatusCompleted;

// The interval as the log lines print it: value over resolution.
double seconds(const Distance& interval) {
    // The flag tells which pair of fields holds the interval. In the integer form a value of 1500
    // with a resolution of 1000 gives 1.5.
    if (interval.isFloat) {
        return static_cast<double>(interval.floatValue / interval.floatResolution);
    }
    return static_cast<double>(
        static_cast<float>(static_cast<double>(interval.value) / static_cast<double>(interval.resolution)));
}

// Equality is derived from the ordering: two intervals are the same when neither is less than the
// other.
bool sameInterval(const Distance& a, const Distance& b) {
    return !(a < b) && !(b < a);
}

// A null filter equals only another null one and differs from an empty vector, because isVisible
// lets every status through for null and none for an empty vector. The order of the entries
// counts: the values 1, 2 do not match 2, 1.
bool sameFilter(const JobQueue::StatusVector* a, const JobQueue::StatusVector* b) {
    if (a == nullptr || b == nullptr) {
        return a == b;
    }
    if (a->size() != b->size()) {
        return false;
    }
    for (size_t i = 0; i < a->size(); ++i) {
        if ((*a)[i].value != (*b)[i].value) {
            return false;
        }
    }
    return true;
}

std::string statusText(const JobQueue::StatusVector& statusVector) {
    std::string text = "<";
    for (size_t i = 0; i < statusVector.size(); ++i) {
        if (i > 0) {
            text += ", ";
        }
        text += statusVector[i].toString("");
    }
    return text + ">";
}

// A job without a status record counts as status 0, both for the filters and for the comparison
// with the first finished status.
int32_t jobStatusValue(const Job& job) {
    return job.status() != nullptr ? job.status()->getJobStatus().value : 0;
}

// Log text only; a job without settings yields an empty name.
std::string jobName(const Job& job) {
    return job.settings() != nullptr ? job.settings()->getName() : std::string();
}
}  // namespace

// The logger base is set up first because the Versioning base already receives its pointer. The
// event queues acquired here are given back by the release at the end of the destructor, so the
// two calls have to stay paired.
JobQueue::JobQueue(const std::string& name, bool persistent, BaseVersioning* base,
                   const std::string& loggerName, OptionalEnum<IJobQueueTypes::QueueType> type)
    : OwnedLogger(loggerName, "JobQueue"),
      Versioning(base, loggerPtr()),
      base_(base),
      type_(type),
      name_(name),
      persistent_(persistent),
      status_(true, IJobQueueTypes::QueueStatusRunning) {
    loggerPtr()->log(kLevelInformation, "JobQueue::JobQueue(%s)", escapeControlCharacters(name_).c_str());
    progress_.reset(new IJobQueueProgress(*this, name_));
    events_ = JobModelEventQueues::acquire();
}

// Teardown has two phases. Under the lock the managers are taken out and the snapshots and jobs
// destroyed; after it the managers are shut down, which can mean waiting for callbacks still
// running.
JobQueue::~JobQueue() {
    ILogging* log = loggerPtr();
    const std::string name = escapeControlCharacters(name_);
    // These locals take over the managers under the lock and keep them alive for the shutdown that
    // follows once it is released.
    StatusMgrs statusMgrs;
    ProgressMgrs progressMgrs;
    bool mayWait = true;
    {
        // Released without a delivery: nobody is left to deliver to.
        ReadLock held(*this);
        // While this is set, unlock() leaves out removeDeletedJobs, so a lock released during the
        // teardown does not remove jobs behind its back.
        destroying_ = true;
        // Asked while the lock is held and used after its release: if the caller itself holds the
        // queue, shutdown is told not to wait, since a running callback could be waiting for that
        // same lock.
        mayWait = !heldByCaller();
        log->log(kLevelInformation, "JobQueue::~JobQueue(%s)", name.c_str());
        if (!activeSnapshots_.empty()) {
            log->log(kLevelError, "JobQueue::~JobQueue(%s): number of job queue snapshots active: %d",
                     name.c_str(), static_cast<int>(activeSnapshots_.size()));
        }
        // The snapshots go before the jobs, because a queue snapshot gives its job snapshots back
        // to the jobs when it is destroyed.
        activeSnapshots_.clear();
        statusMgrs.swap(statusMgrs_);
        progressMgrs.swap(progressMgrs_);
        // Timers are stopped before the lock is released, ahead of the shutdown that ends each
        // manager's remaining work.
        for (auto& mgr : statusMgrs) {
            mgr->timer().cancel();
        }
        for (auto& mgr : progressMgrs) {
            mgr->timer().cancel();
        }
        // The index first: its keys are the jobs' own texts.
        jobsByUuid_.clear();
        while (!jobs_.empty()) {
            jobs_.erase(0);  // front first
        }
        // These two sets hold plain pointers to the jobs destroyed just above and own nothing;
        // they are emptied before anything could follow them.
        updatedJobs_.clear();
        deletePendingJobs_.clear();
    }
    // Without the lock: the wait for the worker must not block a callback
    // that takes it.
    for (auto& mgr : statusMgrs) {
        mgr->shutdown(mayWait);
    }
    for (auto& mgr : progressMgrs) {
        mgr->shutdown(mayWait);
    }
    statusMgrs.clear();
    progressMgrs.clear();
    progress_.reset();
    // Comes after the managers are gone, since each was built with a plain pointer to the queue
    // events.
    JobModelEventQueues::release();
}

// The depth is changed only while the lock is held: raised after taking it here, lowered before
// giving it back in unlockWithoutDelivery. checkLocked relies on this count.
void JobQueue::lock() {
    Versioning::lock();
    ++lockDepth_;
}

// Returns true when the outermost lock has been released, which unlock() uses to decide whether it
// delivers. Calling this directly releases a level without removing jobs or posting notifications.
bool JobQueue::unlockWithoutDelivery() {
    --lockDepth_;
    return Versioning::unlock();
}

// A copy is returned, so the caller can use it after the lock is gone. Reading takes the lock that
// delivers nothing on release.
OptionalEnum<IJobQueueTypes::QueueStatus> JobQueue::getStatus() {
    ReadLock reading(*this);
    return status_;
}

// Reports a missing lock in the log and does nothing more; the calling method goes on with its
// work.
void JobQueue::checkLocked(const char* event) {
    if (lockDepth_ < 1) {
        loggerPtr()->log(kLevelError, "%s(): object not locked", event);
    }
}

// Delete-pending jobs are hidden from every selection. A negative priority accepts all priorities
// and a null filter all statuses, while an empty filter accepts no job at all.
bool JobQueue::isVisible(const Job& job, const StatusVector* filter, int32_t priority) {
    if (job.isDeletePending()) {
        return false;
    }
    if (priority >= 0 && job.getPriority() != priority) {
        return false;
    }
    const int32_t status = jobStatusValue(job);
    return filter == nullptr ||
           std::any_of(filter->begin(), filter->end(),
                       [status](const OptionalEnum<IJobTypes::JobStatus>& s) { return s.value == status; });
}

// Walks from the back so that the history limit keeps the finished jobs nearest the end, then
// restores queue order. With the queue A finished, B active, C finished and a history of 1, C and
// B are taken, A is skipped, and the result is B, C. The jobs stay owned by the queue.
std::vector<Job*> JobQueue::selectJobs(const StatusVector* filter, int32_t priority, int32_t history) const {
    std::vector<Job*> taken;
    int32_t finished = 0;
    for (size_t p = jobs_.size(); p-- > 0;) {
        Job* job = jobs_.at(p);
        if (!isVisible(*job, filter, priority)) {
            continue;
        }
        if (jobStatusValue(*job) >= kFirstFinishedStatus) {
            // Unfinished jobs are not counted against the limit. A negative history means no
            // limit, and 0 leaves out every finished job.
            if (history >= 0 && finished >= history) {
                continue;
            }
            ++finished;
        }
        taken.push_back(job);
    }
    std::reverse(taken.begin(), taken.end());
    return taken;
}

// The snapshot stays owned by activeSnapshots_, and the pointer returned is both its key there and
// the caller's handle. It is valid until deleteJobQueueSnapshot gets it back or the queue is
// destroyed. Callers hold the queue lock.
JobQueue::QueueSnapshot* JobQueue::buildJobQueueSnapshot(const StatusVector* filter, int32_t priority,
                                                         int32_t history) {
    std::unique_ptr<JobQueueSnapshot> snapshot(new JobQueueSnapshot(*this));
    for (Job* job : selectJobs(filter, priority, history)) {
        addJobSnapshotToQueue(*snapshot, *job);
    }
    QueueSnapshot* handedOut = snapshot.get();
    activeSnapshots_.emplace(handedOut, std::move(snapshot));
    return handedOut;
}

void JobQueue::addJobSnapshotToQueue(JobQueueSnapshot& snapshot, Job& job) {
    IJobSnapshot* taken = job.getJobSnapshot();
    // The cast also gives null for a null snapshot, so one test covers both failures. A snapshot
    // of another kind is handed straight back to its job, because nothing else would return it
    // later, and the job is left out of the queue snapshot.
    auto* own = dynamic_cast<JobSnapshot*>(taken);
    if (own == nullptr) {
        if (taken != nullptr) {
            job.deleteJobSnapshot(taken);
        }
        return;
    }
    loggerPtr()->log(kLevelTrace, "JobQueue::addJobSnapshotToQueue(%s, %s)",
                     escapeControlCharacters(name_).c_str(), job.getUuid().text().c_str());
    snapshot.addJobSnapshot(own);
}

// Takes the jobs of any status and priority: a null filter and priority -1 switch both tests off
// in isVisible. The count in the closing log line includes the new snapshot.
JobQueue::QueueSnapshot* JobQueue::getJobQueueSnapshot(int32_t history) {
    ChangeLock changes(*this);
    ILogging* log = loggerPtr();
    log->log(kLevelInformation, "JobQueue::getJobQueueSnapshot(%s, %d)",
             escapeControlCharacters(name_).c_str(), history);
    QueueSnapshot* snapshot = buildJobQueueSnapshot(nullptr, -1, history);
    log->log(kLevelInformation,
             "JobQueue::getJobQueueSnapshot(%s, %d) done: numJobs: %d, numActiveSnapshots: %d",
             escapeControlCharacters(name_).c_str(), history, static_cast<int>(snapshot->getNumberOfJobs()),
             static_cast<int>(activeSnapshots_.size()));
    return snapshot;
}

JobQueue::QueueSnapshot* JobQueue::getJobQueueSnapshotWithPriority(int32_t priority, int32_t history) {
    ChangeLock changes(*this);
    ILogging* log = loggerPtr();
    log->log(kLevelInformation, "JobQueue::getJobQueueSnapshotWithPriority(%s, priority: %d, history: %d)",
             escapeControlCharacters(name_).c_str(), priority, history);
    // Priority is the only selection here; a negative one would match all jobs, as in
    // getJobQueueSnapshot.
    QueueSnapshot* snapshot = buildJobQueueSnapshot(nullptr, priority, history);
    log->log(kLevelInformation,
             "JobQueue::getJobQueueSnapshotWithPriority(%s, priority: %d, history: %d) done: numJobs: %d, "
             "numActiveSnapshots: %d",
             escapeControlCharacters(name_).c_str(), priority, history,
             static_cast<int>(snapshot->getNumberOfJobs()), static_cast<int>(activeSnapshots_.size()));
    return snapshot;
}

JobQueue::QueueSnapshot* JobQueue::getJobQueueSnapshotWithStatus(const StatusVector& statusVector,
                                                                 int32_t history) {
    ChangeLock changes(*this);
    ILogging* log = loggerPtr();
    const std::string text = statusText(statusVector);
    log->log(kLevelInformation, "JobQueue::getJobQueueSnapshotWithStatus(%s, statusVector: %s, history: %d)",
             escapeControlCharacters(name_).c_str(), text.c_str(), history);
    // The filter is passed by address and used only during the build, so the caller's vector need
    // not outlive this call.
    QueueSnapshot* snapshot = buildJobQueueSnapshot(&statusVector, -1, history);
    log->log(kLevelInformation,
             "JobQueue::getJobQueueSnapshotWithStatus(%s, statusVector: %s, history: %d) done: numJobs: %d, "
             "numActiveSnapshots: %d",
             escapeControlCharacters(name_).c_str(), text.c_str(), history,
             static_cast<int>(snapshot->getNumberOfJobs()), static_cast<int>(activeSnapshots_.size()));
    return snapshot;
}

void JobQueue::deleteJobQueueSnapshot(QueueSnapshot* snapshot) {
    ChangeLock changes(*this);
    ILogging* log = loggerPtr();
    log->log(kLevelInformation, "JobQueue::deleteJobQueueSnapshot(%s)",
             escapeControlCharacters(name_).c_str());
    // Takes the snapshot out of the map before it is destroyed, so the map no longer lists it
    // while its job snapshots are being given back. For an unknown pointer this stays empty and
    // the later reset does nothing.
    std::unique_ptr<JobQueueSnapshot> removed;
    auto it = activeSnapshots_.find(snapshot);
    // The pointer serves only as a key and is not followed, so one already deleted or belonging to
    // another queue ends in the log line.
    if (it == activeSnapshots_.end()) {
        log->log(kLevelError, "JobQueue::deleteJobQueueSnapshot(%s): cannot remove job queue snapshot",
                 escapeControlCharacters(name_).c_str());
    } else {
        removed = std::move(it->second);
        activeSnapshots_.erase(it);
    }
    log->log(kLevelInformation, "JobQueue::deleteJobQueueSnapshot(%s) done: numActiveSnapshots: %d",
             escapeControlCharacters(name_).c_str(), static_cast<int>(activeSnapshots_.size()));
    // Gives its job snapshots back; delete-pending jobs go at the unlock.
    removed.reset();
}

// Gives a snapshot of one job, or null when the UUID is unknown, the job is waiting for deletion
// or the snapshot is not of the expected kind. It is not entered in activeSnapshots_, so
// deleteJobQueueSnapshot does not cover it.
IJobSnapshot* JobQueue::getJobSnapshotWithUuid(const Uuid& uuid) {
    ChangeLock changes(*this);
    ILogging* log = loggerPtr();
    const std::string uuidText = uuid.toString();
    log->log(kLevelInformation, "JobQueue::getJobSnapshotWithUuid(%s, %s)",
             escapeControlCharacters(name_).c_str(), uuidText.c_str());
    IJobSnapshot* result = nullptr;
    Job* job = findJob(uuid);
    if (job != nullptr && !job->isDeletePending()) {
        IJobSnapshot* taken = job->getJobSnapshot();
        if (dynamic_cast<JobSnapshot*>(taken) != nullptr) {
            log->log(kLevelInformation, "JobQueue::getJobSnapshotWithUuid(%s, %s): job name: \"%s\"",
                     escapeControlCharacters(name_).c_str(), uuidText.c_str(),
                     escapeControlCharacters(jobName(*job)).c_str());
            result = taken;
        } else if (taken != nullptr) {
            job->deleteJobSnapshot(taken);
        }
    }
    return result;
}

// The caller gets a hold on the job and must give it back through one of the releaseJob methods. A
// job waiting for deletion is treated as unknown, so no new holds are added to one that is on its
// way out.
IJob* JobQueue::acquireJob(const Uuid& uuid) {
    ChangeLock changes(*this);
    ILogging* log = loggerPtr();
    const std::string uuidText = uuid.toString();
    log->log(kLevelDetail, "JobQueue::acquireJob(%s, %s)", escapeControlCharacters(name_).c_str(),
             uuidText.c_str());
    Job* job = findJob(uuid);
    if (job != nullptr && job->isDeletePending()) {
        job = nullptr;
    }
    if (job != nullptr) {
        job->adquire();
        log->log(kLevelDetail, "JobQueue::acquireJob(%s, %s), JobName = %s",
                 escapeControlCharacters(name_).c_str(), uuidText.c_str(),
                 escapeControlCharacters(jobName(*job)).c_str());
    }
    return job;
}

// Removal is considered only when release() returns true. jobDeleted then destroys the job, so the
// reference must not be used after this call.
void JobQueue::releaseFound(Job& job) {
    if (job.release() && job.isRemovable()) {
        jobDeleted(&job);
    }
}

// Unlike acquireJob, this also finds jobs waiting for deletion: the last holder's release can be
// what lets such a job go. An unknown UUID is ignored.
void JobQueue::releaseJob(const Uuid& uuid) {
    ChangeLock changes(*this);
    loggerPtr()->log(kLevelInformation, "JobQueue::releaseJob(%s, %s)",
                     escapeControlCharacters(name_).c_str(), uuid.toString().c_str());
    Job* job = findJob(uuid);
    if (job != nullptr) {
        releaseFound(*job);
    }
}

// Same effect as the release by UUID, but a pointer that is not in the queue is logged as an
// error.
void JobQueue::releaseJob(IJob* job) {
    ChangeLock changes(*this);
    ILogging* log = loggerPtr();
    // Looked up by identity first: a pointer from elsewhere is never used.
    Job* found = jobs_.find(job);
    log->log(kLevelInformation, "JobQueue::releaseJob(%s, %s)", escapeControlCharacters(name_).c_str(),
             found != nullptr ? found->getUuid().toString().c_str() : "");
    if (found == nullptr) {
        log->log(kLevelError, "JobQueue::releaseJob(). Job not found in the queue!!!");
    } else {
        releaseFound(*found);
    }
}

// Null when no job has this UUID. Delete-pending jobs are found too, so callers that must not hand
// them out check for that themselves. The result is good only while the queue lock is held.
Job* JobQueue::findJob(const Uuid& uuid) {
    const std::string text = uuid.toString();
    auto it = jobsByUuid_.find(text);
    return it != jobsByUuid_.end() ? it->second : nullptr;
}

// Chooses the event queue by number: 0 the queue events, 1 the job events, 2 both. False means
// that at least one push failed or the number is unknown, in which case nothing is posted.
bool JobQueue::addEvent(std::function<void()> function, int32_t target) {
    EventQueue* queueEvents = events_.queueEvents.get();
    EventQueue* jobEvents = events_.jobEvents.get();
    switch (target) {
        case 0:
            return queueEvents->push(std::move(function));
        case 1:
            return jobEvents->push(std::move(function));
        case 2:
            // The first push gets a copy because the function is needed again for the second. If
            // the first fails, the second is not tried.
            return queueEvents->push(function) && jobEvents->push(std::move(function));
        default:
            loggerPtr()->log(kLevelError, "JobQueue::addEvent. Tried to add an unknown event!!");
            return false;
    }
}

// A manager is shared only when interval, filter, priority and history all agree, since its
// subscribers receive the same selection at the same rate. Null tells addSubscriber to create one.
std::shared_ptr<JobQueue::JobQueueSubscriberMgr> JobQueue::findSubscriberMgr(const Distance& minInterval,
                                                                             const StatusVector* filter,
                                                                             int32_t priority,
                                                                             int32_t history) {
    for (const auto& mgr : statusMgrs_) {
        if (sameInterval(mgr->combinedChangeUnit(), minInterval) && sameFilter(mgr->filter(), filter) &&
            mgr->priority() == priority && mgr->history() == history) {
            return mgr;
        }
    }
    return nullptr;
}

void JobQueue::addSubscriber(StatusSubscriber* subscriber, QueueSnapshot* snapshot,
                             const Distance& minInterval, const StatusVector* filter, int32_t priority,
                             int32_t history) {
    // Called with the queue still locked since the snapshot was built, so a new manager's list of
    // reported jobs matches the queue as it stands.
    std::shared_ptr<JobQueueSubscriberMgr> mgr = findSubscriberMgr(minInterval, filter, priority, history);
    if (mgr == nullptr) {
        // A new manager starts with the jobs of this snapshot as already reported. The next
        // collection therefore announces only what differs from what the subscriber has just been
        // given.
        std::list<TLUuid> reported;
        for (const IJobSnapshot* jobSnapshot : snapshot->getJobSnapshots()) {
            reported.push_back(jobSnapshot->getUuid());
        }
        mgr = std::make_shared<JobQueueSubscriberMgr>(events_.queueEvents.get(), name_, type_, sharedLogger(),
                                                      reported, filter, priority, history);
        statusMgrs_.push_back(mgr);
    }
    // The subscriber is added by a task on the event queue, the same queue on which the
    // notifications of unlock() are posted.
    if (!addEvent(mgr->subscribeTask(subscriber, minInterval), 0)) {
        loggerPtr()->log(kLevelError,
                         "JobQueue::addSubscriber. Error trying to add callback to add subscriber.");
    }
    loggerPtr()->log(
        kLevelDetail,
        "JobQueue::addSubscriber(%s, priority: %d, minTime: %.1f\", history: %d) done: numJobs: %d, "
        "numSubscriptionMgrs: %d, numSubscriptionsThisMgr: %d",
        escapeControlCharacters(name_).c_str(), priority, seconds(minInterval), history,
        static_cast<int>(snapshot->getNumberOfJobs()), static_cast<int>(statusMgrs_.size()),
        static_cast<int>(mgr->subscriberCount()));
}

JobQueue::QueueSnapshot* JobQueue::subscribe(StatusSubscriber* subscriber, const Distance& minInterval,
                                             int32_t history) {
    ChangeLock changes(*this);
    loggerPtr()->log(kLevelInformation, "JobQueue::subscribe(%s, minTime: %.1f\", history: %d)",
                     escapeControlCharacters(name_).c_str(), seconds(minInterval), history);
    // The snapshot and the subscription use the same selection, here everything within the
    // history, so the changes sent later continue from what the snapshot shows.
    QueueSnapshot* snapshot = buildJobQueueSnapshot(nullptr, -1, history);
    addSubscriber(subscriber, snapshot, minInterval, nullptr, -1, history);
    return snapshot;
}

JobQueue::QueueSnapshot* JobQueue::subscribeWithPriority(StatusSubscriber* subscriber, int32_t priority,
                                                         const Distance& minInterval, int32_t history) {
    ChangeLock changes(*this);
    loggerPtr()->log(kLevelInformation,
                     "JobQueue::subscribeWithPriority(%s, priority: %d, minTime: %.1f\", history: %d)",
                     escapeControlCharacters(name_).c_str(), priority, seconds(minInterval), history);
    QueueSnapshot* snapshot = buildJobQueueSnapshot(nullptr, priority, history);
    // The priority goes into both calls: a manager with another one would report jobs that are
    // missing from this snapshot.
    addSubscriber(subscriber, snapshot, minInterval, nullptr, priority, history);
    return snapshot;
}

JobQueue::QueueSnapshot* JobQueue::subscribeWithStatus(StatusSubscriber* subscriber,
                                                       const StatusVector& statusVector,
                                                       const Distance& minInterval, int32_t history) {
    ChangeLock changes(*this);
    loggerPtr()->log(kLevelInformation,
                     "JobQueue::subscribeWithStatus(%s, statusVector: %s, minTime: %.1f\", history: %d)",
                     escapeControlCharacters(name_).c_str(), statusText(statusVector).c_str(),
                     seconds(minInterval), history);
    // The same filter selects the snapshot and identifies the manager. Two subscribers giving
    // equal statuses in a different order end up with separate managers.
    QueueSnapshot* snapshot = buildJobQueueSnapshot(&statusVector, -1, history);
    addSubscriber(subscriber, snapshot, minInterval, &statusVector, -1, history);
    return snapshot;
}

// Every progress subscription gets a manager of its own; there is no search for a matching one as
// there is for status subscribers. The history shapes the returned snapshot and is not passed to
// the manager.
JobQueue::QueueSnapshot* JobQueue::subscribe(ProgressSubscriber* subscriber, const Distance& minInterval,
                                             int32_t history) {
    ChangeLock changes(*this);
    ILogging* log = loggerPtr();
    log->log(kLevelInformation, "JobQueue::subscribe progress(%s, minTime: %.1f\", history: %d)",
             escapeControlCharacters(name_).c_str(), seconds(minInterval), history);
    QueueSnapshot* snapshot = buildJobQueueSnapshot(nullptr, -1, history);
    auto mgr = std::make_shared<JobQueueProgressSubscriberMgr>(events_.queueEvents.get(), name_, type_,
                                                               sharedLogger());
    progressMgrs_.push_back(mgr);
    if (!addEvent(mgr->subscribeTask(subscriber, minInterval), 0)) {
        log->log(kLevelError, "JobQueue::subscribe. Error trying to add callback to add subscriber.");
    }
    log->log(kLevelDetail,
             "JobQueue::subscribe progress(%s, minTime: %.1f\", history: %d) done: numJobs: %d, "
             "numActiveSnapshots: %d, numSubscriptionMgrs: %d, numSubscriptionsThisMgr: %d",
             escapeControlCharacters(name_).c_str(), seconds(minInterval), history,
             static_cast<int>(snapshot->getNumberOfJobs()), static_cast<int>(activeSnapshots_.size()),
             static_cast<int>(progressMgrs_.size()), static_cast<int>(mgr->subscriberCount()));
    return snapshot;
}

// Serves both kinds of subscriber. The subscriber is removed from each manager, either directly or
// through the worker, and the managers left unused are then dropped from the list and shut down
// outside the lock.
template <class Mgr, class Sub>
void JobQueue::unsubscribeFrom(std::deque<std::shared_ptr<Mgr>>& mgrs, Sub* subscriber, bool atOnce,
                               const char* label) {
    ChangeLock changes(*this);
    ILogging* log = loggerPtr();
    const std::string name = escapeControlCharacters(name_);
    const bool mayWait = !heldByCaller();
    log->log(kLevelInformation, "JobQueue::unsubscribe%s(%s)", label, name.c_str());
    // A copy of the list, whose shared pointers keep the managers alive and the loop valid while
    // the lock is released and other threads change the original.
    std::vector<std::shared_ptr<Mgr>> touched(mgrs.begin(), mgrs.end());
    if (atOnce) {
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
                log->log(kLevelError,
                         "JobQueue::unsubscribe. Error trying to add callback to remove subscriber.");
            }
        }
        changes.unlock();
        // Waits until the removals have been dealt with, so the test for unused managers further
        // down sees their result.
        for (const Ticket& ticket : tickets) {
            ticket.wait();
        }
        changes.lock();
    }
    std::vector<std::shared_ptr<Mgr>> unused;
    for (const auto& mgr : touched) {
        // Searched afresh because the list may have changed while the lock was released, and
        // erasing shifts the places of later managers as well.
        auto it = std::find(mgrs.begin(), mgrs.end(), mgr);
        if (it == mgrs.end()) {
            continue;  // dropped by a concurrent unsubscribe
        }
        log->log(kLevelDetail, "JobQueue::unsubscribe%s(%s): numSubscriptionsThisMgr: %d", label,
                 name.c_str(), static_cast<int>(mgr->subscriberCount()));
        if (mgr->isUnused()) {
            // The timer is stopped while the lock is still held; the manager itself lives on in
            // the local list until its shutdown.
            mgr->timer().cancel();
            unused.push_back(mgr);
            mgrs.erase(it);
        }
    }
    log->log(kLevelDetail, "JobQueue::unsubscribe%s(%s) done: numSubscriptionMgrs: %d", label, name.c_str(),
             static_cast<int>(mgrs.size()));
    changes.unlock();
    // Out of the lock: the manager waits until nothing of it runs any more.
    for (const auto& mgr : unused) {
        mgr->shutdown(mayWait);
    }
}

void JobQueue::unsubscribe(ProgressSubscriber* subscriber, bool atOnce) {
    unsubscribeFrom(progressMgrs_, subscriber, atOnce, " progress");
}

void JobQueue::unsubscribe(StatusSubscriber* subscriber, bool atOnce) {
    unsubscribeFrom(statusMgrs_, subscriber, atOnce, "");
}

// Gives each status manager the jobs its selection now shows, so that it can work out which
// appeared or vanished. Building a selection means walking the queue, so a cheap test first skips
// the managers for which nothing can have changed. The queue lock must be held.
void JobQueue::collectJobChanges() {
    const OptionalEnum<IJobQueueTypes::QueueStatus> status = status_;
    const uint64_t version = getVersion();
    const int64_t timestamp = getTimestamp();
    for (const auto& mgr : statusMgrs_) {
        // A history count makes a job's visibility depend on the others.
        bool compare = collectEverySelection_ || mgr->history() >= 0;
        if (!compare) {
            // Without a history limit, a job's visibility depends on that job alone. It is enough
            // to find one updated job whose visibility differs from what was reported. The mutex
            // is released at the end of this block and taken again for the collection.
            MutexLock guard(mgr->managerMutex());
            for (Job* job : updatedJobs_) {
                if (isVisible(*job, mgr->filter(), mgr->priority()) != mgr->isReported(job->getUuid())) {
                    compare = true;
                    break;
                }
            }
        }
        if (!compare) {
            continue;
        }
        // Pointers to the UUIDs inside the jobs, not copies. They hold because the queue lock
        // keeps the jobs in place until the manager has read them.
        std::vector<const TLUuid*> current;
        for (Job* job : selectJobs(mgr->filter(), mgr->priority(), mgr->history())) {
            current.push_back(&job->getUuid());
        }
        MutexLock guard(mgr->managerMutex());
        mgr->collectJobChanges(current, status, version, timestamp);
    }
    // Reset after the loop, since every manager has to see the same flag and the same set of
    // updated jobs.
    collectEverySelection_ = false;
    updatedJobs_.clear();
}

// Runs at every level of locking but delivers only at the outermost one. Collection comes before
// the release, while the state is still protected; job removal and notification come after it,
// under a fresh lock.
void JobQueue::unlock() {
    if (jobsChanged_) {
        collectJobChanges();
        jobsChanged_ = false;
        // Marks the queue as changed, which the delivery step tests before it looks at any
        // manager.
        setModifiedFlag();
    }
    // A caller further out still holds the queue and may change more; its own unlock delivers
    // everything together.
    if (!unlockWithoutDelivery()) {
        return;
    }
    // The outermost lock is released: deliver, locked again so that nothing
    // changes meanwhile, and release without delivering a second time.
    ReadLock delivering(*this);
    ILogging* log = loggerPtr();
    // Jobs that can go are removed before the notifications are posted. Having been marked
    // earlier, they are already hidden from the selections.
    if (!destroying_) {
        removeDeletedJobs();
    }
    if (isChanged()) {
        for (const auto& mgr : statusMgrs_) {
            MutexLock guard(mgr->managerMutex());
            // Only a task is posted here; the subscribers are called by the worker. A manager with
            // nothing pending posts none.
            if (!mgr->pending().empty() && !addEvent(mgr->scheduleTask(), 0)) {
                log->log(kLevelError, "JobQueue::unlock. Error trying to add callback to notify.");
            }
        }
        clearChanged();
    }
    if (progress_->isChanged()) {
        for (const auto& mgr : progressMgrs_) {
            MutexLock guard(mgr->managerMutex());
            JobQueueProgressNotification& pending = mgr->pending();
            if (pending.changes->empty()) {
                continue;
            }
            // The worker gets a copy of the progress record as it is now, so later updates cannot
            // alter what is being delivered. Managers without job changes are passed over above
            // and cost no copy.
            pending.progress.reset(progress_->clone());
            if (!addEvent(mgr->scheduleTask(), 0)) {
                log->log(kLevelError, "JobQueue::unlock. Error trying to add callback to notify progress");
            }
        }
        progress_->clearChanged();
    }
}

void JobQueue::revisitJobs() {
    // Its outermost release removes the jobs that can go now and delivers.
    ChangeLock changes(*this);
}

// Candidates are collected first because jobDeleted erases from deletePendingJobs_, which would
// upset a loop running over that set.
void JobQueue::removeDeletedJobs() {
    std::vector<std::pair<size_t, const Job*>> removable;
    for (const Job* job : deletePendingJobs_) {
        if (job->isRemovable()) {
            removable.emplace_back(jobs_.positionOf(job), job);
        }
    }
    // Front to back, each found again: the positions move as jobs go.
    std::sort(removable.begin(), removable.end());
    for (const auto& candidate : removable) {
        // With candidates at 2 and 5, removing the first moves the second to 4, so the stored
        // position serves only for sorting. The range test skips a job that has left the list
        // meanwhile.
        const size_t position = jobs_.positionOf(candidate.second);
        if (position < jobs_.size() && jobs_.at(position)->isRemovable()) {
            jobDeleted(static_cast<uint32_t>(position));
        }
    }
}

void JobQueue::setStatus(const OptionalEnum<IJobQueueTypes::QueueStatus>& status) {
    checkLocked("JobQueue::setStatus");
    // Setting the same value again is no change: the version stays as it is and no subscriber
    // hears of it.
    if (status.value == status_.value) {
        return;
    }
    loggerPtr()->log(kLevelDetail, "JobQueue::setStatus(%s, %s)", escapeControlCharacters(name_).c_str(),
                     status.toString("").c_str());
    status_ = status;
    setModifiedFlag();
    // A change of the queue's status concerns no particular job, so both UUID places of the change
    // get this default one.
    const TLUuid none;
    for (const auto& mgr : statusMgrs_) {
        // Declared before the mutex guard and so released after it. The order matters because
        // releasing the queue lock can lead into unlock(), which takes the same manager mutex.
        ChangeLock changes(*this);
        MutexLock guard(mgr->managerMutex());
        mgr->appendChange(IJobQueueTypes::JobQueueChangeTypeQueueStatusChanged, status, getVersion(),
                          getTimestamp(), none, none);
    }
}

// One walk of jobQueueOrderUpdated over the queue. Jobs are inserted and
// removed only at position, which never goes back, and a move exchanges two
// places: the list's gap follows position and passes each job at most twice
// in the whole update. Jobs before position are passed and never looked at
// again.
struct JobQueue::OrderWalk {
    // The order is kept by reference and must outlive the walk.
    explicit OrderWalk(const std::list<TLUuid>& o) : order(o) {}

    // True when the order names job's UUID. The UUID texts of the order
    // (UUIDs compare as text), viewed in place, are gathered when a job first
    // differs from the order, which most polls never meet.
    bool names(const Job& job) {
        // An empty set stands for texts not gathered yet. For an empty order it stays empty and
        // the answer is no for each job.
        if (named.empty()) {
            named.reserve(order.size());
            for (const TLUuid& u : order) {
                named.insert(u.text());
            }
        }
        return named.count(job.getUuid().text()) != 0;
    }

    const std::list<TLUuid>& order;
    // Views into the texts of the order, not copies, so the order must not change during the walk.
    std::unordered_set<std::string_view> named;
    // Everything before this place is settled: placed as ordered, or left standing because it
    // cannot be removed yet.
    uint32_t position = 0;
};

// Brings the list into the given order, creating jobs it lacks and deleting those it does not
// name. With the queue A, B, C and the order C, A, D, C is exchanged with A, giving C, B, A. B is
// not named and is dropped, if removable, so A stands at 1, and D is created and inserted at 2.
// The result is C, A, D.
void JobQueue::jobQueueOrderUpdated(const std::list<TLUuid>& order) {
    checkLocked("JobQueue::jobQueueOrderUpdated");
    loggerPtr()->log(kLevelInformation, "JobQueue::jobQueueOrderUpdated(%s)",
                     escapeControlCharacters(name_).c_str());
    OrderWalk walk(order);
    for (const TLUuid& u : order) {
        // Clears unnamed jobs out of the way first. After a deletion the wanted job often stands
        // at the position already, and no move is needed.
        dropUnnamedBefore(walk, u);
        auto entry = jobsByUuid_.find(u.text());
        if (entry != jobsByUuid_.end()) {
            takeBackOrderedJob(u, entry->second);
        }
        if (!placeAt(walk.position, u, entry)) {
            continue;  // nothing stands at the position for this UUID
        }
        // At the end of the list there is nothing to step over, so the position does not run past
        // the size.
        if (walk.position < jobs_.size()) {
            ++walk.position;
        }
    }
    // Whatever follows the last placed job is dropped. An empty order arrives here with position 0
    // and goes through the whole queue.
    while (walk.position < jobs_.size()) {
        dropOrPass(walk);
    }
}

// The position must be inside the list; callers test that first. Texts are compared because the
// index is keyed by them as well.
bool JobQueue::holdsAt(size_t position, const TLUuid& uuid) const {
    return jobs_.at(position)->getUuid().text() == uuid.text();
}

// Marks the job for deletion unless that was done before, and removes it if it can go now. After a
// removal the next job slides into this position, so it is not advanced; otherwise it steps on.
// Each call thus uses up one job, which is what ends the loops that call it.
void JobQueue::dropOrPass(OrderWalk& walk) {
    Job* job = jobs_.at(walk.position);
    if (!job->isDeletePending()) {
        jobBeingDeleted(job);
    }
    if (job->isDeletePending() && job->isRemovable()) {
        jobDeleted(walk.position);
    } else {
        ++walk.position;
    }
}

void JobQueue::dropUnnamedBefore(OrderWalk& walk, const TLUuid& uuid) {
    // The comparison with the wanted UUID comes before names(), so a queue already in the right
    // order does not build the set of texts.
    while (walk.position < jobs_.size() && !holdsAt(walk.position, uuid) &&
           !walk.names(*jobs_.at(walk.position))) {
        dropOrPass(walk);
    }
}

// A job named by the order again before it was actually removed is put back in use. It also has to
// leave deletePendingJobs_, or removeDeletedJobs would still consider it.
void JobQueue::takeBackOrderedJob(const TLUuid& uuid, Job* job) {
    if (job == nullptr) {
        loggerPtr()->log(kLevelError, "JobQueue::jobQueueOrderUpdated(): UUID %s refers to a job NULL",
                         uuid.toString().c_str());
    } else if (job->isDeletePending()) {
        loggerPtr()->log(
            kLevelInformation,
            "JobQueue::jobQueueOrderUpdated job deleted due to a glitch, recovered before actual "
            "delete");
        job->clearDeletePending();
        deletePendingJobs_.erase(job);
        collectAll();
    }
}

// Takes the position of the indexed job when it lies at or after from. Otherwise it searches the
// rest by UUID text, since the list may hold another job with the same text. The list's size
// stands for not found.
size_t JobQueue::positionFrom(size_t from, const TLUuid& uuid, const Job* job) const {
    const size_t known = jobs_.positionOf(job);
    if (known >= from && known < jobs_.size()) {
        return known;
    }
    for (size_t k = from; k < jobs_.size(); ++k) {
        if (holdsAt(k, uuid)) {
            return k;
        }
    }
    return jobs_.size();
}

// Puts the job with this UUID at the position by leaving it, creating it or moving it there. False
// is returned only when createJob yields no job, and the caller then uses the same position for
// the next UUID.
bool JobQueue::placeAt(uint32_t position, const TLUuid& uuid, JobIndex::iterator entry) {
    if (position < jobs_.size() && holdsAt(position, uuid)) {
        return true;
    }
    if (entry == jobsByUuid_.end()) {
        Job* job = createJob(uuid);
        if (job == nullptr) {
            return false;
        }
        // Passes ownership on: jobInserted wraps the plain pointer for the list.
        jobInserted(job, position);
        return true;
    }
    const size_t k = positionFrom(position, uuid, entry->second);
    // The job lies behind the position here, as the first test has ruled out the position itself,
    // so jobMoved exchanges exactly these two places.
    if (k < jobs_.size()) {
        jobMoved(static_cast<uint32_t>(k), position);
    }
    return true;
}

// Takes ownership of the job and places it before the one now at position; a position at or past
// the end appends. The reference in the log is that following job, read before the insertion
// shifts it, and is empty when appending.
void JobQueue::jobInserted(Job* job, uint32_t position) {
    checkLocked("JobQueue::jobInserted");
    if (job == nullptr) {
        return;
    }
    std::string reference;
    if (position < jobs_.size()) {
        reference = jobs_.at(position)->getUuid().toString();
    } else {
        position = static_cast<uint32_t>(jobs_.size());
    }
    jobs_.insert(position, std::unique_ptr<Job>(job));
    // Keyed by the new job's text: the entry of a job of the same UUID goes.
    jobsByUuid_.erase(job->getUuid().text());
    // emplace would leave an existing entry as it is, hence the erase before it. The key belongs
    // to this job's own text, so the entry must go before the job does.
    jobsByUuid_.emplace(job->getUuid().text(), job);
    setModifiedFlag();
    loggerPtr()->log(kLevelDetail, "JobQueue::jobInserted(%s, %s, %s). Queue size: %d. map size: %d",
                     escapeControlCharacters(name_).c_str(), job->getUuid().text().c_str(), reference.c_str(),
                     static_cast<int>(jobs_.size()), static_cast<int>(jobsByUuid_.size()));
    collectAll();
}

// Here to names the place before which the job shall stand, and the two jobs are exchanged rather
// than the ones between shifted. In a list of four, from 1 to 3 exchanges places 1 and 2, from 3
// to 0 exchanges 3 and 0, and from 1 to 9 exchanges 1 and 3.
void JobQueue::jobMoved(uint32_t from, uint32_t to) {
    checkLocked("JobQueue::jobMoved");
    const size_t count = jobs_.size();
    if (from >= count) {
        loggerPtr()->log(kLevelError, "JobQueue::jobMoved(%s): position %u out of range, ignored",
                         escapeControlCharacters(name_).c_str(), from);
        return;
    }
    // Both jobs stay alive through the exchange.
    const std::string& moved = jobs_.at(from)->getUuid().text();
    const char* reference = "";
    if (to < count) {
        reference = jobs_.at(to)->getUuid().text().c_str();
    } else {
        to = static_cast<uint32_t>(count);  // past the back: the last place
    }
    // Counted without the moved job, the places behind it are one lower, so a target further back
    // is reduced by one. The same step turns the size, set for a target past the end, into the
    // last index.
    if (from <= to && to > 0) {
        --to;
    }
    jobs_.swap(from, to);
    setModifiedFlag();
    loggerPtr()->log(kLevelDetail, "JobQueue::jobMoved(%s, %s, %s). Queue size: %d. map size: %d",
                     escapeControlCharacters(name_).c_str(), moved.c_str(), reference,
                     static_cast<int>(jobs_.size()), static_cast<int>(jobsByUuid_.size()));
    collectAll();
}

// Marks the job without removing it, so the pointer stays valid afterwards. The job leaves the
// list through jobDeleted, either from the caller or from removeDeletedJobs at an outermost
// unlock.
void JobQueue::jobBeingDeleted(Job* job) {
    checkLocked("JobQueue::jobBeingDeleted");
    if (job == nullptr) {
        return;
    }
    job->toDelete();
    // The job decides in toDelete whether it becomes delete-pending, so it is asked again before
    // it enters the set.
    if (job->isDeletePending()) {
        deletePendingJobs_.insert(job);
    }
    setModifiedFlag();
    loggerPtr()->log(kLevelDetail, "JobQueue::jobBeingDeleted(%s, %s)",
                     escapeControlCharacters(name_).c_str(), job->getUuid().text().c_str());
    collectAll();
}

// Turns the pointer into a position and leaves the work to the other overload, which destroys the
// job. The pointer must be null or point to a live job, because the error line reads its UUID.
void JobQueue::jobDeleted(Job* job) {
    checkLocked("JobQueue::jobDeleted");
    const size_t position = jobs_.positionOf(job);
    if (position < jobs_.size()) {
        jobDeleted(static_cast<uint32_t>(position));
        return;
    }
    loggerPtr()->log(kLevelError, "JobQueue::jobDeleted(%s, %s): job not found in the queue, ignored !!!",
                     escapeControlCharacters(name_).c_str(),
                     job != nullptr ? job->getUuid().toString().c_str() : "");
}

// Removes the job from the index, the list and both pointer sets and destroys it on return. A
// position out of range, or a UUID missing from the index, is logged and leaves the list as it
// was.
void JobQueue::jobDeleted(uint32_t position) {
    checkLocked("JobQueue::jobDeleted");
    if (position >= jobs_.size()) {
        loggerPtr()->log(kLevelError, "JobQueue::jobDeleted(%s): position %u out of range, ignored",
                         escapeControlCharacters(name_).c_str(), position);
        return;
    }
    // A copy, because the closing log line needs the UUID once the job has been taken out.
    const TLUuid uuid = jobs_.at(position)->getUuid();
    auto entry = jobsByUuid_.find(uuid.text());
    if (entry == jobsByUuid_.end()) {
        loggerPtr()->log(kLevelError, "JobQueue::jobDeleted(): UUID %s not found", uuid.toString().c_str());
        return;
    }
    // The entry goes before the job, as its key is the job's own text.
    jobsByUuid_.erase(entry);
    // Ownership moves to this local, so the job is still alive for the erasures and the question
    // below and ends with the method.
    std::unique_ptr<Job> job = jobs_.erase(position);
    updatedJobs_.erase(job.get());
    deletePendingJobs_.erase(job.get());
    if (!job->isDeletePending()) {
        // A job still shown went without a word: the next collection looks
        // at every selection.
        collectEverySelection_ = true;
    }
    loggerPtr()->log(kLevelDetail, "JobQueue::jobDeleted(%s, %s). Queue size: %d. map size: %d",
                     escapeControlCharacters(name_).c_str(), uuid.toString().c_str(),
                     static_cast<int>(jobs_.size()), static_cast<int>(jobsByUuid_.size()));
}

// Notes a change inside a job. Managers that have reported the job get the change entered at once;
// whether the job enters or leaves a selection is worked out later, by collectJobChanges at the
// next unlock.
void JobQueue::jobUpdated(Job& job) {
    setModifiedFlag();
    loggerPtr()->log(kLevelInformation, "JobQueue::jobUpdated(%s, %s)",
                     escapeControlCharacters(name_).c_str(), job.getUuid().text().c_str());
    const IJobQueueTypes::QueueStatus value = static_cast<IJobQueueTypes::QueueStatus>(status_.value);
    const OptionalEnum<IJobQueueTypes::QueueStatus> status =
        status_.value < 4 ? OptionalEnum<IJobQueueTypes::QueueStatus>(true, value)
                          : OptionalEnum<IJobQueueTypes::QueueStatus>(false, 0);
    for (const auto& mgr : statusMgrs_) {
        MutexLock guard(mgr->managerMutex());
        // Subscribers that have not been told of this job get no change for it. If the update
        // makes it visible to them, the later collection finds it.
        if (!mgr->isReported(job.getUuid())) {
            continue;
        }
        mgr->replaceJobChanged(status, getVersion(), getTimestamp(), job.getUuid());
    }
    // A changed status or priority can change what a selection shows.
    jobsChanged_ = true;
    // A plain pointer, kept until the next collection; jobDeleted takes it out if the job goes
    // first.
    updatedJobs_.insert(&job);
}

// Enters the job's progress with every progress manager, regardless of status or priority. The job
// must have a progress record, since it is cloned without a test for null.
void JobQueue::jobProgressUpdated(Job& job) {
    loggerPtr()->log(kLevelInformation, "JobQueue::jobProgressUpdated(%s, %s)",
                     escapeControlCharacters(name_).c_str(), job.getUuid().text().c_str());
    // The queue is locked first, so that an outermost unlock here finds the
    // progress record's changed flag set and delivers.
    ChangeLock queueChanges(*this);
    ChangeLock progressChanges(*progress_);
    progress_->setModifiedFlag();
    for (const auto& mgr : progressMgrs_) {
        // Each manager gets a change and a progress copy of its own, so none of them shares data
        // with another or with the live job. Both are made before the mutex is taken, which keeps
        // it held only briefly.
        auto* change = new JobQueueProgressChange(job.getUuid(), job.progress()->clone());
        MutexLock guard(mgr->managerMutex());
        mgr->replaceJobProgress(change);
    }
}

}  // namespace Tolvane
