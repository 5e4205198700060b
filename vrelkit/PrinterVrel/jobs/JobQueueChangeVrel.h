// One change of a queue as a client reads it, made around the model's queue
// change record for one notification.
//
// Threads: the queue worker, during the notification.
#ifndef ZVTL_VRELKIT_PRINTERVREL_JOBS_JOBQUEUECHANGEVREL_H
#define ZVTL_VRELKIT_PRINTERVREL_JOBS_JOBQUEUECHANGEVREL_H

#include <cstdint>
#include <string>

#include "printer/jobs/IJobQueueSystemStatus.h"
#include "vrelkit/PrinterVrel/core/TLHconverter.h"
#include "vrelkit/PrinterVrel/jobs/LiveCount.h"
#include "zvtlhost/IJobQueueSystemStatusVrel.h"

namespace Tolvane {

class JobQueueChangeVrel final
    : public IJobQueueSystemStatusVrel::IJobQueue::IJobQueueStatusSubscriber::IJobQueueChange,
      public LiveCount<JobQueueChangeVrel> {
public:
    using CoreChange = IJobQueueSystemStatus::IJobQueue::IJobQueueStatusSubscriber::IJobQueueChange;

    // core is not owned.
    explicit JobQueueChangeVrel(const CoreChange* core) : core_(core) {}

    int32_t getStatus() const override { return TLHconverter::fromTLToVrel(core_->getStatus()); }
    std::string getJobUuid() const override { return core_->getJob().toString(); }
    std::string getRefJobUuid() const override { return core_->getRefJob().toString(); }
    int32_t getChangeType() const override { return TLHconverter::fromTLToVrel(core_->getType()); }

private:
    const CoreChange* core_;
};

}  // namespace Tolvane

#endif
