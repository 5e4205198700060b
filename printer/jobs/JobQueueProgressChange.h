// The new progress of one job as a queue's progress subscribers receive it:
// the job's UUID and a detached copy of its progress record, owned here.
//
// Immutable; made under the queue lock and read on the queue event queue's
// worker after the hand-over under the manager mutex.
#ifndef ZVTL_PRINTER_JOBQUEUEPROGRESSCHANGE_H
#define ZVTL_PRINTER_JOBQUEUEPROGRESSCHANGE_H

#include <memory>

#include "printer/jobs/JobQueue.h"
#include "printer/jobs/records/IJobProgress.h"

namespace Tolvane {

class JobQueue::JobQueueProgressChange : public IJobQueueProgressSubscriber::IJobQueueProgressChange {
public:
    // Takes ownership of progress.
    JobQueueProgressChange(const TLUuid& job, IJobProgress* progress) : job_(job), progress_(progress) {}

    const TLUuid& getJob() const override { return job_; }
    IJobProgress* getProgress() const override { return progress_.get(); }

private:
    TLUuid job_;
    std::unique_ptr<IJobProgress> progress_;
};

}  // namespace Tolvane

#endif
