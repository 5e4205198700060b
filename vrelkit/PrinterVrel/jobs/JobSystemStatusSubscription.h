// The forwarding object of one client job subscription: the model delivers
// the job's changes to it, and it hands them, wrapped for the call, to its
// one client subscriber. Made and retired through a SubscriptionList; after
// its subscriber returns it touches nothing but its own wrappers.
//
// Threads: onJobChange on the job worker.
#ifndef ZVTL_VRELKIT_PRINTERVREL_JOBS_JOBSYSTEMSTATUSSUBSCRIPTION_H
#define ZVTL_VRELKIT_PRINTERVREL_JOBS_JOBSYSTEMSTATUSSUBSCRIPTION_H

#include <list>

#include "printer/jobs/IJob.h"
#include "vrelkit/PrinterVrel/jobs/JobChangeVrel.h"
#include "vrelkit/PrinterVrel/jobs/SubscriptionList.h"
#include "zvtlhost/IJobQueueSystemStatusVrel.h"

namespace Tolvane {

class JobSystemStatusSubscription final
    : public Tolvane::IJob::IJobSubscriber,
      public ForwardingTarget<IJobQueueSystemStatusVrel::IJob::IJobSubscriber> {
public:
    using ForwardingTarget::ForwardingTarget;

    void onJobChange(uint64_t delivery, const TLUuid& jobUuid,
                     const std::list<IJobChange*>& changes) override {
        forward([&](auto* subscriber) { JobChangeVrel::deliver(subscriber, delivery, jobUuid, changes); });
    }
};

}  // namespace Tolvane

#endif
