/*
 * Holds a queue's status, a copy of its progress and a list of job snapshots, and answers lookups,
 * time estimates and comparisons from them. The queue adds the job snapshots in queue order, and
 * this must be finished before the first lookup, which builds the UUID index once. The destructor
 * hands each job snapshot back to its job, so the jobs have to be alive until then.
 */
#include "printer/jobs/JobQueueSnapshot.h"

#include "printer/core/ControlEscape.h"

#include "printer/jobs/Job.h"
#include "printer/jobs/JobQueue.h"
#include "printer/jobs/JobSnapshot.h"
#include "printer/jobs/records/IJob2DPrintProgress.h"

namespace Tolvane {

// Progress is cloned so that later updates of the queue's record do not show here. The queue
// itself is kept as a plain pointer, so it must outlive the snapshot.
JobQueueSnapshot::JobQueueSnapshot(JobQueue& queue)
    : Versioning(queue, false),
      queue_(&queue),
      queueName_(queue.getName()),
      logger_(queue.queueLogger()),
      progress_(queue.progress()->clone()),
      status_(queue.getStatus()) {
    logger_->log(kLevelInformation, "JobQueueSnapshot::JobQueueSnapshot(%s): created",
                 escapeControlCharacters(queueName_).c_str());
}

JobQueueSnapshot::~JobQueueSnapshot() {
    logger_->log(kLevelInformation, "JobQueueSnapshot::~JobQueueSnapshot(%s): deleted",
                 escapeControlCharacters(queueName_).c_str());
    for (IJobSnapshot* jobSnapshot : jobs_) {
        // Job snapshots are not deleted directly: the job that made one takes it back. The list
        // holds interface pointers, hence the cast to reach job().
        auto* own = dynamic_cast<JobSnapshot*>(jobSnapshot);
        if (own != nullptr && own->job() != nullptr) {
            own->job()->deleteJobSnapshot(jobSnapshot);
        }
    }
}

void JobQueueSnapshot::addJobSnapshot(JobSnapshot* jobSnapshot) {
    if (jobSnapshot == nullptr) {
        return;
    }
    if (logger_->isEnabled(kLevelTrace)) {
        logger_->log(kLevelTrace, "JobQueueSnapshot::addJobSnapshot(%s)",
                     jobSnapshot->getUuid().toString().c_str());
    }
    jobs_.push_back(jobSnapshot);
}

const JobQueueSnapshot::Index& JobQueueSnapshot::index() const {
    // Lookups are const and may come from several threads; call_once lets one build the index
    // while the others wait. It is never rebuilt, so a job snapshot added afterwards would not be
    // found.
    std::call_once(indexed_, [this] {
        index_.reserve(jobs_.size());
        for (IJobSnapshot* jobSnapshot : jobs_) {
            index_.emplace(jobSnapshot->getUuid().text(), jobSnapshot);
        }
    });
    return index_;
}

IJobSnapshot* JobQueueSnapshot::getJobSnapshotWithUuid(const Uuid& uuid) const {
    const std::string text = uuid.toString();
    const Index& byUuid = index();
    auto it = byUuid.find(text);
    return it != byUuid.end() ? it->second : nullptr;
}

// Adds up the estimates from the front to job, which is matched by pointer and not by UUID. With
// print jobs of 60, 30 and 45, the second starts after 60 and is done after 90. Jobs that are not
// prints, or have no 2D print progress, add nothing. A null job, or one from another snapshot,
// never matches and yields the total, 135.
uint64_t JobQueueSnapshot::sumPrintingTimes(const IJobSnapshot* job, bool includeJob) const {
    uint64_t sum = 0;
    for (const IJobSnapshot* jobSnapshot : jobs_) {
        const bool isJob = jobSnapshot == job;
        if (isJob && !includeJob) {
            break;
        }
        if (jobSnapshot->getType().value == IJobTypes::TypePrint) {
            const auto* progress = dynamic_cast<const IJob2DPrintProgress*>(jobSnapshot->getProgress());
            if (progress != nullptr) {
                sum += progress->getEstimatedPrintingTime();
            }
        }
        if (isJob) {
            break;
        }
    }
    return sum;
}

uint64_t JobQueueSnapshot::getEstimatedTimeUntilDone(const IJobSnapshot* job) const {
    return sumPrintingTimes(job, true);
}

uint64_t JobQueueSnapshot::getEstimatedTimeUntilStart(const IJobSnapshot* job) const {
    return sumPrintingTimes(job, false);
}

// Describes the way from this snapshot to other: with A, B here and B, C there, C is added and A
// removed. The lists point at UUIDs inside the snapshots, removed ones in this and the rest in
// other, so they must not be used after either is given back. A null other gives false with empty
// lists.
bool JobQueueSnapshot::compare(const IJobQueueSnapshot* other, std::list<const Uuid*>& added,
                               std::list<const Uuid*>& removed, std::list<const Uuid*>& changed) const {
    logger_->log(kLevelInformation, "JobQueueSnapshot::compare(%s)",
                 escapeControlCharacters(queueName_).c_str());
    added.clear();
    removed.clear();
    changed.clear();
    if (other == nullptr) {
        return false;
    }
    bool result = true;
    for (const IJobSnapshot* o : other->getJobSnapshots()) {
        const IJobSnapshot* mine = getJobSnapshotWithUuid(o->getUuid());
        if (mine == nullptr) {
            added.push_back(&o->getUuid());
            result = false;
        } else if (mine->isDifferent(o)) {
            changed.push_back(&o->getUuid());
            result = false;
        }
    }
    for (const IJobSnapshot* t : jobs_) {
        if (other->getJobSnapshotWithUuid(t->getUuid()) == nullptr) {
            removed.push_back(&t->getUuid());
            result = false;
        }
    }
    // Covers what the lists cannot show, such as a new queue status, so the result can be false
    // with all three empty.
    return result && isEqual(other);
}

bool JobQueueSnapshot::isEqual(const IJobQueueSnapshot* other) const {
    const auto* that = dynamic_cast<const JobQueueSnapshot*>(other);
    if (that == nullptr) {
        return false;
    }
    if (status_.value != that->status_.value) {
        return false;
    }
    if (progress_->getCompletionTime() != that->progress_->getCompletionTime()) {
        return false;
    }
    // Equal sizes make index i valid in both lists below, where jobs are compared position by
    // position.
    if (jobs_.size() != that->jobs_.size()) {
        return false;
    }
    for (size_t i = 0; i < jobs_.size(); ++i) {
        if (that->jobs_[i]->isDifferent(jobs_[i])) {
            return false;
        }
    }
    return true;
}

IJobQueueSystemStatus::IJobQueue* JobQueueSnapshot::getJobQueue() const {
    return queue_;
}

}  // namespace Tolvane
