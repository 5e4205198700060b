// A job's progress record as a client reads it.
//
// Threads: reads a record the model does not change; any thread.
#ifndef ZVTL_VRELKIT_PRINTERVREL_JOBS_JOBPROGRESSVREL_H
#define ZVTL_VRELKIT_PRINTERVREL_JOBS_JOBPROGRESSVREL_H

#include "printer/jobs/records/IJobProgress.h"
#include "vrelkit/PrinterVrel/jobs/LiveCount.h"
#include "zvtlhost/IJobQueueSystemStatusVrel.h"

namespace Tolvane {

class JobProgressVrel : public IJobQueueSystemStatusVrel::IJobProgress, public LiveCount<JobProgressVrel> {
public:
    // core is not owned.
    explicit JobProgressVrel(const Tolvane::IJobProgress* core) : core_(core) {}
    double getProgress() const override { return core_ != nullptr ? core_->getProgress() : 0.0; }

private:
    const Tolvane::IJobProgress* core_;
};

}  // namespace Tolvane

#endif
