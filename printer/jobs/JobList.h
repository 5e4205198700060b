// The jobs of a job queue in queue order, owning them. A gap buffer: the
// free slots sit where the last insertion or removal took place, so that a
// run of insertions and removals from front to back (a poll) moves every job
// at most twice in all, while reading a position or exchanging two stays
// O(1). Each job's slot is indexed, so that a job's position is found in
// O(1); a single insertion or removal far from the last costs the jobs in
// between.
//
//   JobList jobs;
//   jobs.insert(jobs.size(), std::move(job));
//   size_t p = jobs.positionOf(raw);   // jobs.size() when not held
//   std::unique_ptr<Job> removed = jobs.erase(p);
//
// Threads: none of its own; its queue's lock guards it. A job is held at
// most once.
#ifndef ZVTL_PRINTER_JOBLIST_H
#define ZVTL_PRINTER_JOBLIST_H

#include <cstddef>
#include <memory>
#include <unordered_map>
#include <vector>

#include "printer/jobs/Job.h"

namespace Tolvane {

class JobList {
public:
    JobList() = default;
    JobList(const JobList&) = delete;
    JobList& operator=(const JobList&) = delete;

    size_t size() const { return slots_.size() - (gapEnd_ - gapBegin_); }
    bool empty() const { return size() == 0; }
    // position < size().
    Job* at(size_t position) const { return slots_[slotOf(position)].get(); }
    // position <= size(); the jobs from position on move back by one.
    void insert(size_t position, std::unique_ptr<Job> job);
    // position < size(); the jobs after it move forward by one.
    std::unique_ptr<Job> erase(size_t position);
    // Exchanges the jobs at two positions, both < size().
    void swap(size_t a, size_t b);
    // The position of job, or size() when the list does not hold it.
    size_t positionOf(const Job* job) const;
    // The held job that job points at, or null; job is only compared, never
    // dereferenced.
    Job* find(const IJob* job) const;

private:
    size_t slotOf(size_t position) const {
        return position < gapBegin_ ? position : position + (gapEnd_ - gapBegin_);
    }
    size_t positionOfSlot(size_t slot) const {
        return slot < gapBegin_ ? slot : slot - (gapEnd_ - gapBegin_);
    }
    // Moves the gap so that it starts at position.
    void moveGap(size_t position);
    // Reallocates with a gap of at least one slot at position.
    void grow(size_t position);
    void place(size_t slot, std::unique_ptr<Job> job);

    // [0, gapBegin_) and [gapEnd_, slots_.size()) hold the jobs; the gap is
    // empty.
    std::vector<std::unique_ptr<Job>> slots_;
    size_t gapBegin_ = 0;
    size_t gapEnd_ = 0;
    // Each held job's slot, keyed by the job as an IJob so that any pointer
    // can be looked up.
    std::unordered_map<const IJob*, size_t> slotByJob_;
};

}  // namespace Tolvane

#endif
