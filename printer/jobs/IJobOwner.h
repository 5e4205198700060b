// What a job needs of the job queue that owns it: the job event queue on which
// its subscribers are served, the queue's bookkeeping when the job changed,
// and the queue URI for printer operations. The job queue implements it.
//
// Threads: jobUpdated, jobProgressUpdated and setJobsChanged are called with
// the printer's job-model lock held (the job's lock, shared with the queue).
// revisitJobs is called by a delete-pending job once it may have become
// removable (a snapshot given back, a subscriber gone): it locks and unlocks
// the queue so that the queue's outermost unlock removes removable jobs.
#ifndef ZVTL_PRINTER_IJOBOWNER_H
#define ZVTL_PRINTER_IJOBOWNER_H

#include <string>

#include "printer/jobs/EventQueue.h"

namespace Tolvane {

class Job;

class IJobOwner {
public:
    // The process-wide job event queue; it outlives every job of the queue.
    virtual EventQueue* jobEventQueue() = 0;
    // The job was marked modified in the lock now being released.
    virtual void jobUpdated(Job& job) = 0;
    // The job's progress record changed in the outermost lock just released.
    virtual void jobProgressUpdated(Job& job) = 0;
    // Which jobs a selection shows, or their order, may have changed.
    virtual void setJobsChanged() = 0;
    virtual void revisitJobs() = 0;
    // A copy of the queue's URI, made under the queue's own mutex.
    virtual std::string getJobQueueUrl() = 0;
    virtual ~IJobOwner() = default;
};

}  // namespace Tolvane

#endif
