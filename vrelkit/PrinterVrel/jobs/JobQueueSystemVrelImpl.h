// The printer's job queues as a client sees them: one client queue per
// model queue, built on the first call that finds the model's queues and
// kept, in the model's order, until this object ends.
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

private:
    IJobQueueSystemStatus* const printer_;
    std::mutex mutex_;
    std::vector<std::unique_ptr<JobQueueVrelImpl>> queues_;  // guarded by mutex_
};

}  // namespace Tolvane

#endif
