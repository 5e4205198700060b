// The forwarding object of one client status subscription of a queue: the
// model delivers the queue's changes to it, and it hands them, wrapped for
// the call, to its one client subscriber. Made and retired through a
// SubscriptionList; after its subscriber returns it touches nothing but its
// own wrappers.
//
// Threads: onQueueChange on the queue worker.
#ifndef ZVTL_VRELKIT_PRINTERVREL_JOBS_JOBQUEUESYSTEMSTATUSSUBSCRIPTION_H
#define ZVTL_VRELKIT_PRINTERVREL_JOBS_JOBQUEUESYSTEMSTATUSSUBSCRIPTION_H

#include <list>

#include "printer/jobs/IJobQueueSystemStatus.h"
#include "vrelkit/PrinterVrel/jobs/SubscriptionList.h"
#include "zvtlhost/IJobQueueSystemStatusVrel.h"

namespace Tolvane {

class JobQueueSystemStatusSubscription final
    : public IJobQueueSystemStatus::IJobQueue::IJobQueueStatusSubscriber,
      public ForwardingTarget<IJobQueueSystemStatusVrel::IJobQueue::IJobQueueStatusSubscriber> {
public:
    using ForwardingTarget::ForwardingTarget;

    void onQueueChange(uint64_t delivery, const OptionalEnum<IJobQueueTypes::QueueType>& type,
                       const std::list<IJobQueueChange*>& changes) override;
};

}  // namespace Tolvane

#endif
