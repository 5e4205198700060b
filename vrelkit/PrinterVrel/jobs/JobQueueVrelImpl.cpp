/*
 * Stands between a client and one model queue. Calls go to core_ after UUID texts, statuses and
 * job pointers are converted, and what the model hands out is wrapped and stored in a map keyed by
 * the pointer the client receives. Giving that pointer back takes the entry out under mutex_, then
 * ends the wrapper and returns the model's object without the lock. Subscribing places a
 * forwarding object between model and client, and returns a snapshot that the client gives back
 * like any other.
 */
#include "vrelkit/PrinterVrel/jobs/JobQueueVrelImpl.h"

#include <optional>
#include <utility>

#include "printer/jobs/JobModelEventQueues.h"
#include "vrelkit/PrinterVrel/core/TLHconverter.h"
#include "vrelkit/PrinterVrel/core/VrelDumpFrame.h"
#include "vrelkit/PrinterVrel/jobs/ClientUuid.h"

namespace Tolvane {

namespace {

Distance interval(int32_t minTime) {
    return Distance(minTime, 9600u);
}

// Asked for at each use rather than stored, so a caller works with the worker that is current at
// that moment.
std::shared_ptr<EventQueue> queueWorker() {
    return JobModelEventQueues::current().queueEvents;
}

// Takes the entry keyed by key out of map; an empty value when there is none.
template <class Map>
typename Map::mapped_type takeOut(std::mutex& mutex, Map& map, typename Map::key_type key) {
    // Finding and erasing under one lock means that when two threads give back the same pointer,
    // one gets the entry and the other an empty value. The value is moved out to the caller, so it
    // ends after the lock is released.
    std::lock_guard<std::mutex> guard(mutex);
    auto it = map.find(key);
    if (it == map.end()) {
        return typename Map::mapped_type();
    }
    typename Map::mapped_type out = std::move(it->second);
    map.erase(it);
    return out;
}

}  // namespace

JobQueueVrelImpl::JobQueueVrelImpl(IJobQueueSystemStatus::IJobQueue* core) : core_(core) {}

JobQueueVrelImpl::~JobQueueVrelImpl() {
    // Subscriptions go first, while the maps and core_ are still usable, because a callback under
    // way may still call this queue.
    const std::shared_ptr<EventQueue> worker = queueWorker();
    progressSubscriptions_.retireAll(worker, unregister<JobQueueSystemProgressSubscription>());
    statusSubscriptions_.retireAll(worker, unregister<JobQueueSystemStatusSubscription>());
    std::unordered_map<const ClientJobSnapshot*, UuidSnapshot> uuidSnapshots;
    std::unordered_map<const ClientJob*, std::unique_ptr<JobPrintVrelImpl>> acquiredJobs;
    std::unordered_map<const ClientSnapshot*, std::unique_ptr<JobQueueSnapshotVrel>> queueSnapshots;
    {
        // The maps are only swapped out here and emptied below without the lock: ending an entry
        // calls the model, and a call that came back into this object would block on mutex_, which
        // is not recursive.
        std::lock_guard<std::mutex> guard(mutex_);
        uuidSnapshots.swap(uuidSnapshots_);
        acquiredJobs.swap(acquiredJobs_);
        queueSnapshots.swap(queueSnapshots_);
    }
    for (auto& entry : uuidSnapshots) {
        endUuidSnapshot(std::move(entry.second));
    }
    for (auto& entry : acquiredJobs) {
        endAcquiredJob(std::move(entry.second));
    }
    for (auto& entry : queueSnapshots) {
        endQueueSnapshot(std::move(entry.second));
    }
}

int32_t JobQueueVrelImpl::getType() {
    return TLHconverter::fromTLToVrel(core_->getType());
}

// Keeps order and duplicates, so three statuses give three entries and an empty list gives an
// empty filter.
IJobQueueSystemStatus::IJobQueue::StatusVector JobQueueVrelImpl::toModel(const StatusList& statuses) {
    IJobQueueSystemStatus::IJobQueue::StatusVector out;
    for (int32_t status : statuses) {
        out.push_back(TLHconverter::fromVrelToTL<IJobTypes::JobStatus>(status));
    }
    return out;
}

JobQueueVrelImpl::ClientSnapshot* JobQueueVrelImpl::keep(IJobQueueSystemStatus::IJobQueueSnapshot* core) {
    if (core == nullptr) {
        return nullptr;
    }
    // Built before the lock is taken, because the constructor reads the model's snapshot and its
    // jobs.
    std::unique_ptr<JobQueueSnapshotVrel> snapshot(new JobQueueSnapshotVrel(core, this, core_));
    // Read before the move below empties the unique_ptr; it is both the map key and the pointer
    // the client gets.
    JobQueueSnapshotVrel* raw = snapshot.get();
    std::lock_guard<std::mutex> guard(mutex_);
    queueSnapshots_.emplace(raw, std::move(snapshot));
    return raw;
}

void JobQueueVrelImpl::endQueueSnapshot(std::unique_ptr<JobQueueSnapshotVrel> snapshot) {
    // The model's snapshot is noted first, since the wrapper that knows it goes next. The wrapper
    // must end before the model deletes the snapshot, because its job snapshots still point into
    // it.
    IJobQueueSystemStatus::IJobQueueSnapshot* core = snapshot->core();
    snapshot.reset();
    core_->deleteJobQueueSnapshot(core);
}

void JobQueueVrelImpl::endUuidSnapshot(UuidSnapshot entry) {
    // Both model pointers are read while the wrappers exist. The snapshot is then deleted through
    // its job, not through the queue as queue snapshots are.
    Tolvane::IJobSnapshot* core = entry.snapshot->core();
    Tolvane::Job* job = entry.job->core();
    entry.job.reset();
    entry.snapshot.reset();
    job->deleteJobSnapshot(core);
}

void JobQueueVrelImpl::endAcquiredJob(std::unique_ptr<JobPrintVrelImpl> job) {
    // The wrapper ends before the release, so it never holds a job that has been given back. This
    // release answers the acquireJob call that created the entry.
    Tolvane::Job* core = job->core();
    job.reset();
    core_->releaseJob(core);
}

JobQueueVrelImpl::ClientSnapshot* JobQueueVrelImpl::getJobQueueSnapshot(int32_t history) {
    return keep(core_->getJobQueueSnapshot(history));
}

JobQueueVrelImpl::ClientSnapshot* JobQueueVrelImpl::getJobQueueSnapshotWithPriority(int32_t priority,
                                                                                    int32_t history) {
    return keep(core_->getJobQueueSnapshotWithPriority(priority, history));
}

JobQueueVrelImpl::ClientSnapshot* JobQueueVrelImpl::getJobQueueSnapshotWithStatus(const StatusList& statuses,
                                                                                  int32_t history) {
    return keep(core_->getJobQueueSnapshotWithStatus(toModel(statuses), history));
}

void JobQueueVrelImpl::deleteJobQueueSnapshot(ClientSnapshot* snapshot) {
    std::unique_ptr<JobQueueSnapshotVrel> taken = takeOut(mutex_, queueSnapshots_, snapshot);
    // Null, an unknown pointer or one already given back has no entry, so the call does nothing
    // and the model is not reached.
    if (taken != nullptr) {
        endQueueSnapshot(std::move(taken));
    }
}

JobQueueVrelImpl::ClientJobSnapshot* JobQueueVrelImpl::getJobSnapshotWithUuid(const std::string& uuid) {
    const std::optional<TLUuid> parsed = parseClientUuid(uuid, "getJobSnapshotWithUuid");
    if (!parsed) {
        return nullptr;
    }
    Tolvane::IJobSnapshot* core = core_->getJobSnapshotWithUuid(*parsed);
    if (core == nullptr) {
        return nullptr;
    }
    // The cast asks for any Job, not just a print job, so a UUID query can return jobs that the
    // queue snapshot's list leaves out.
    auto* job = dynamic_cast<Tolvane::Job*>(core->getJob());
    if (job == nullptr) {
        return nullptr;
    }
    UuidSnapshot entry;
    // The false marks a job that was not acquired; it lives and ends with its snapshot, and
    // releaseJob does not find it.
    entry.job.reset(new JobVrel(job, core_, false));
    entry.snapshot.reset(new JobSnapshotVrel(core, entry.job.get()));
    JobSnapshotVrel* raw = entry.snapshot.get();
    std::lock_guard<std::mutex> guard(mutex_);
    uuidSnapshots_.emplace(raw, std::move(entry));
    return raw;
}

void JobQueueVrelImpl::deleteJobSnapshot(ClientJobSnapshot* snapshot) {
    // Only null is logged; a pointer that is not in the map is ignored silently below.
    if (snapshot == nullptr) {
        showJobQueueItem("JobQueueVrelImpl::deleteJobSnapshot. Tried to delete a null snapshot. ", "n/a");
        return;
    }
    UuidSnapshot taken = takeOut(mutex_, uuidSnapshots_, snapshot);
    if (taken.snapshot != nullptr) {
        endUuidSnapshot(std::move(taken));
    }
}

JobQueueVrelImpl::ClientJob* JobQueueVrelImpl::acquireJob(const std::string& uuid) {
    const std::optional<TLUuid> parsed = parseClientUuid(uuid, "acquireJob");
    if (!parsed) {
        return nullptr;
    }
    Tolvane::IJob* core = core_->acquireJob(*parsed);
    auto* print = dynamic_cast<Tolvane::JobPrint*>(core);
    // A cast of null is null, so this covers both no job and a job of another kind. The latter was
    // acquired all the same, so it is released before null is returned.
    if (print == nullptr) {
        if (core != nullptr) {
            core_->releaseJob(core);
        }
        return nullptr;
    }
    std::unique_ptr<JobPrintVrelImpl> job(new JobPrintVrelImpl(print, core_, true));
    JobPrintVrelImpl* raw = job.get();
    std::lock_guard<std::mutex> guard(mutex_);
    // The key is the job's ClientJob address, the one a client passes to releaseJob; with several
    // bases it can differ from the address of the whole object.
    acquiredJobs_.emplace(static_cast<ClientJob*>(raw), std::move(job));
    return raw;
}

void JobQueueVrelImpl::releaseJob(ClientJob* job) {
    // Only jobs from acquireJob are in this map, so a job read from a snapshot releases nothing
    // here.
    std::unique_ptr<JobPrintVrelImpl> taken = takeOut(mutex_, acquiredJobs_, job);
    if (taken != nullptr) {
        endAcquiredJob(std::move(taken));
    }
}

Tolvane::Job* JobQueueVrelImpl::coreJobOf(ClientJob* job) {
    // Accepts JobVrel and the print jobs derived from it, whether acquired or from a snapshot. The
    // cast reads the object itself instead of looking it up in a map, so job must be null or still
    // alive.
    auto* ours = dynamic_cast<JobVrel*>(job);
    return ours != nullptr ? ours->core() : nullptr;
}

bool JobQueueVrelImpl::addJobToBack(ClientJob* job, int32_t /*value*/) {
    Tolvane::Job* core = coreJobOf(job);
    // The model is given the job's UUID, not the job; a null or foreign job gives false before the
    // model is called.
    return core != nullptr && core_->addJobToBack(core->getUuid());
}

bool JobQueueVrelImpl::addJobToFront(ClientJob* job, int32_t /*value*/) {
    Tolvane::Job* core = coreJobOf(job);
    return core != nullptr && core_->addJobToFront(core->getUuid());
}

bool JobQueueVrelImpl::moveJobToBack(const std::string& uuid) {
    const std::optional<TLUuid> parsed = parseClientUuid(uuid, "moveJobToBack");
    // An unreadable text stops the expression at parsed, so the model is not called and the answer
    // is false.
    return parsed && core_->moveJobToBack(*parsed);
}

bool JobQueueVrelImpl::moveJobToFront(const std::string& uuid) {
    const std::optional<TLUuid> parsed = parseClientUuid(uuid, "moveJobToFront");
    return parsed && core_->moveJobToFront(*parsed);
}

bool JobQueueVrelImpl::moveJobToAfter(const std::string& uuid, const std::string& referenceUuid,
                                      int32_t flag) {
    const std::optional<TLUuid> job = parseClientUuid(uuid, "moveJobToAfter");
    // The reference is parsed only if the first text was a UUID, so two bad texts are handled as
    // one failure, at the first.
    const std::optional<TLUuid> reference =
        job ? parseClientUuid(referenceUuid, "moveJobToAfter") : std::nullopt;
    // Any flag but zero counts as true: 0 gives false, while 1 and -1 both give true.
    return job && reference && core_->moveJobToAfter(*job, *reference, flag != 0);
}

bool JobQueueVrelImpl::moveJobToBefore(const std::string& uuid, const std::string& referenceUuid,
                                       int32_t flag) {
    const std::optional<TLUuid> job = parseClientUuid(uuid, "moveJobToBefore");
    const std::optional<TLUuid> reference =
        job ? parseClientUuid(referenceUuid, "moveJobToBefore") : std::nullopt;
    return job && reference && core_->moveJobToBefore(*job, *reference, flag != 0);
}

bool JobQueueVrelImpl::setJobPriority(const std::string& uuid, int32_t priority) {
    const std::optional<TLUuid> parsed = parseClientUuid(uuid, "setJobPriority");
    return parsed && core_->setJobPriority(*parsed, priority);
}

bool JobQueueVrelImpl::removeJob(const std::string& uuid) {
    const std::optional<TLUuid> parsed = parseClientUuid(uuid, "removeJob");
    return parsed && core_->removeJob(*parsed);
}

JobQueueVrelImpl::ClientSnapshot* JobQueueVrelImpl::subscribe(ClientProgressSubscriber* subscriber,
                                                              int32_t minTime, int32_t history) {
    // Without a subscriber this is a plain snapshot request: no forwarding object is made, minTime
    // is unused, and there is nothing to unsubscribe.
    if (subscriber == nullptr) {
        return getJobQueueSnapshot(history);
    }
    // The model gets the forwarding object from add, not the client's subscriber, so unsubscribing
    // has to go through the same list to find it.
    return keep(core_->subscribe(progressSubscriptions_.add(subscriber), interval(minTime), history));
}

JobQueueVrelImpl::ClientSnapshot* JobQueueVrelImpl::subscribe(ClientStatusSubscriber* subscriber,
                                                              int32_t minTime, int32_t history) {
    if (subscriber == nullptr) {
        return getJobQueueSnapshot(history);
    }
    return keep(core_->subscribe(statusSubscriptions_.add(subscriber), interval(minTime), history));
}

JobQueueVrelImpl::ClientSnapshot* JobQueueVrelImpl::subscribeWithPriority(ClientStatusSubscriber* subscriber,
                                                                          int32_t priority, int32_t minTime,
                                                                          int32_t history) {
    if (subscriber == nullptr) {
        return getJobQueueSnapshotWithPriority(priority, history);
    }
    // Shares statusSubscriptions_ with the other status subscriptions, so one unsubscribe overload
    // serves the plain, priority and status forms.
    return keep(core_->subscribeWithPriority(statusSubscriptions_.add(subscriber), priority,
                                             interval(minTime), history));
}

JobQueueVrelImpl::ClientSnapshot* JobQueueVrelImpl::subscribeWithStatus(ClientStatusSubscriber* subscriber,
                                                                        const StatusList& statuses,
                                                                        int32_t minTime, int32_t history) {
    if (subscriber == nullptr) {
        return getJobQueueSnapshotWithStatus(statuses, history);
    }
    // Converted in its own statement, so the filter is complete before add makes a forwarding
    // object; the order of evaluation among a call's arguments is not fixed.
    const IJobQueueSystemStatus::IJobQueue::StatusVector filter = toModel(statuses);
    return keep(
        core_->subscribeWithStatus(statusSubscriptions_.add(subscriber), filter, interval(minTime), history));
}

void JobQueueVrelImpl::unsubscribe(ClientProgressSubscriber* subscriber, bool immediately) {
    // The list finds the forwarding object for this subscriber and is given the function that
    // removes it at core_. A subscriber it does not find is only logged.
    if (!progressSubscriptions_.retireFirst(subscriber, immediately, queueWorker(),
                                            unregister<JobQueueSystemProgressSubscription>())) {
        showJobQueueItem("JobQueueVrelImpl::unsubscribe. Vrelkit progress subscriber not found. ", "n/a");
    }
}

void JobQueueVrelImpl::unsubscribe(ClientStatusSubscriber* subscriber, bool immediately) {
    // Looks only among status subscriptions; an object that is also a progress subscriber keeps
    // those until the other overload is called.
    if (!statusSubscriptions_.retireFirst(subscriber, immediately, queueWorker(),
                                          unregister<JobQueueSystemStatusSubscription>())) {
        showJobQueueItem("JobQueueVrelImpl::unsubscribe. Vrelkit status subscriber not found. ", "n/a");
    }
}

}  // namespace Tolvane
