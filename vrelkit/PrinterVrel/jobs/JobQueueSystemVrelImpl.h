// The printer's job queues as a client sees them: one client queue per
// model queue, built on the first call that finds the model's queues and
// kept, in the model's order, until releaseQueues or the end of this object.
// The model queues belong to the printer's back-end: a teardown releases
// the client queues before that back-end goes.
//
// Threads: getJobQueues on any client thread; every client of a printer
// shares this object, so mutex_ guards the list while it is built or copied,
// the model's call included.
#ifndef ZVTL_VRELKIT_PRINTERVREL_JOBS_JOBQUEUESYSTEMVRELIMPL_H
#define ZVTL_VRELKIT_PRINTERVREL_JOBS_JOBQUEUESYSTEMVRELIMPL_H

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "printer/jobs/IJobQueueSystemStatus.h"
#include "vrelkit/PrinterVrel/jobs/JobQueueVrelImpl.h"
#include "zvtlhost/IJobQueueSystemStatusVrel.h"

namespace Tolvane {

class JobQueueSystemVrelImpl final : public IJobQueueSystemStatusVrel {
public:
    // printer is not owned and outlives this object.
    explicit JobQueueSystemVrelImpl(IJobQueueSystemStatus* printer) : printer_(printer) {}
    ~JobQueueSystemVrelImpl() = default;
    JobQueueSystemVrelImpl(const JobQueueSystemVrelImpl&) = delete;
    JobQueueSystemVrelImpl& operator=(const JobQueueSystemVrelImpl&) = delete;

    // Empty while the model has no queue (asked again next time); value is
    // passed to the model only on the call that builds the list.
    std::vector<IJobQueue*> getJobQueues(const std::string& value) override;
    // Ends every client queue (with its subscriptions, snapshots and jobs at
    // the model queue, after the callbacks under way) while the model queues
    // still exist; getJobQueues finds none afterwards. Not on the job
    // model's queue worker.
    void releaseQueues();

private:
    IJobQueueSystemStatus* const printer_;
    std::mutex mutex_;
    std::vector<std::unique_ptr<JobQueueVrelImpl>> queues_;  // guarded by mutex_
    bool released_ = false;                                  // guarded by mutex_
};

}  // namespace Tolvane

#endif
