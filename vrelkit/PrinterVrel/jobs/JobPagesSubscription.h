// The forwarding object of one client pages subscription: the model delivers
// the job's page changes and then its job changes to it, and it hands each,
// wrapped for the call, to its one client subscriber. Made and retired
// through a SubscriptionList.
//
// Threads: onPagesChange and onJobChange on the job worker.
#ifndef ZVTL_VRELKIT_PRINTERVREL_JOBS_JOBPAGESSUBSCRIPTION_H
#define ZVTL_VRELKIT_PRINTERVREL_JOBS_JOBPAGESSUBSCRIPTION_H

#include <list>

#include "printer/jobs/IJob2D.h"
#include "vrelkit/PrinterVrel/jobs/JobChangeVrel.h"
#include "vrelkit/PrinterVrel/jobs/PageChangeVrel.h"
#include "vrelkit/PrinterVrel/jobs/SubscriptionList.h"
#include "zvtlhost/IJobQueueSystemStatusVrel.h"

namespace Tolvane {

class JobPagesSubscription final
    : public Tolvane::IJob2D::IJob2DJobPagesSubscriber,
      public ForwardingTarget<IJobQueueSystemStatusVrel::IJob2D::IJob2DJobPagesSubscriber> {
public:
    using ForwardingTarget::ForwardingTarget;

    void onPagesChange(uint64_t delivery, const TLUuid& jobUuid,
                       const std::list<IJob2DPagesChange*>& changes) override {
        forward([&](auto* subscriber) { PageChangeVrel::deliver(subscriber, delivery, jobUuid, changes); });
    }
    void onJobChange(uint64_t delivery, const TLUuid& jobUuid,
                     const std::list<IJobChange*>& changes) override {
        forward([&](auto* subscriber) { JobChangeVrel::deliver(subscriber, delivery, jobUuid, changes); });
    }
};

}  // namespace Tolvane

#endif
