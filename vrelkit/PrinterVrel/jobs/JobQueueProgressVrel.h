// A queue's progress record as a client reads it, for one notification.
//
// Threads: the queue worker, during the notification.
#ifndef ZVTL_VRELKIT_PRINTERVREL_JOBS_JOBQUEUEPROGRESSVREL_H
#define ZVTL_VRELKIT_PRINTERVREL_JOBS_JOBQUEUEPROGRESSVREL_H

#include <cstdint>

#include "printer/jobs/records/IJobQueueProgress.h"
#include "zvtlhost/IJobQueueSystemStatusVrel.h"

namespace Tolvane {

class JobQueueProgressVrel final : public IJobQueueSystemStatusVrel::IJobQueueProgress {
public:
    // core is not owned.
    explicit JobQueueProgressVrel(const Tolvane::IJobQueueProgress* core) : core_(core) {}
    uint64_t getCompletionTime() const override { return core_->getCompletionTime(); }

private:
    const Tolvane::IJobQueueProgress* core_;
};

}  // namespace Tolvane

#endif
