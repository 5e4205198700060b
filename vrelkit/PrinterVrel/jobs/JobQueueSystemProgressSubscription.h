// The forwarding object of one client progress subscription of a queue: the
// model delivers the queue's progress changes to it, and it hands them,
// wrapped for the call, to its one client subscriber. Made and retired
// through a SubscriptionList; after its subscriber returns it touches
// nothing but its own wrappers.
//
// Threads: onProgressChange on the queue worker.
#ifndef ZVTL_VRELKIT_PRINTERVREL_JOBS_JOBQUEUESYSTEMPROGRESSSUBSCRIPTION_H
#define ZVTL_VRELKIT_PRINTERVREL_JOBS_JOBQUEUESYSTEMPROGRESSSUBSCRIPTION_H

#include <list>

#include "printer/jobs/IJobQueueSystemStatus.h"
#include "vrelkit/PrinterVrel/jobs/SubscriptionList.h"
#include "zvtlhost/IJobQueueSystemStatusVrel.h"

namespace Tolvane {

class JobQueueSystemProgressSubscription final
    : public IJobQueueSystemStatus::IJobQueue::IJobQueueProgressSubscriber,
      public ForwardingTarget<IJobQueueSystemStatusVrel::IJobQueue::IJobQueueProgressSubscriber> {
public:
    using ForwardingTarget::ForwardingTarget;

    void onProgressChange(uint64_t delivery, const OptionalEnum<IJobQueueTypes::QueueType>& type,
                          Tolvane::IJobQueueProgress* progress,
                          const std::list<IJobQueueProgressChange*>& changes) override;
};

}  // namespace Tolvane

#endif
