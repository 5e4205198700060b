// The new progress of one job of a queue as a client reads it, made around
// the model's progress change for one notification.
//
// Threads: the queue worker, during the notification.
#ifndef ZVTL_VRELKIT_PRINTERVREL_JOBS_JOBQUEUEPROGRESSCHANGEVREL_H
#define ZVTL_VRELKIT_PRINTERVREL_JOBS_JOBQUEUEPROGRESSCHANGEVREL_H

#include <string>

#include "printer/jobs/IJobQueueSystemStatus.h"
#include "vrelkit/PrinterVrel/jobs/JobProgressVrel.h"
#include "vrelkit/PrinterVrel/jobs/LiveCount.h"
#include "zvtlhost/IJobQueueSystemStatusVrel.h"

namespace Tolvane {

class JobQueueProgressChangeVrel final
    : public IJobQueueSystemStatusVrel::IJobQueue::IJobQueueProgressSubscriber::IJobQueueProgressChange,
      public LiveCount<JobQueueProgressChangeVrel> {
public:
    using CoreChange = IJobQueueSystemStatus::IJobQueue::IJobQueueProgressSubscriber::IJobQueueProgressChange;

    // core is not owned.
    explicit JobQueueProgressChangeVrel(const CoreChange* core)
        : core_(core), progress_(core->getProgress()) {}

    std::string getJobUuid() const override { return core_->getJob().toString(); }
    IJobQueueSystemStatusVrel::IJobProgress* getProgress() const override { return &progress_; }

private:
    const CoreChange* core_;
    mutable JobProgressVrel progress_;
};

}  // namespace Tolvane

#endif
