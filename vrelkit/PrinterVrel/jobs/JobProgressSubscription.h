// The forwarding object of one client job progress subscription: the model
// delivers the job's progress to it, and it hands it, wrapped for the call,
// to its one client subscriber. Made and retired through a SubscriptionList.
//
// Threads: onProgressChange on the job worker.
#ifndef ZVTL_VRELKIT_PRINTERVREL_JOBS_JOBPROGRESSSUBSCRIPTION_H
#define ZVTL_VRELKIT_PRINTERVREL_JOBS_JOBPROGRESSSUBSCRIPTION_H

#include "printer/jobs/IJob.h"
#include "vrelkit/PrinterVrel/jobs/JobProgressVrel.h"
#include "vrelkit/PrinterVrel/jobs/SubscriptionList.h"
#include "zvtlhost/IJobQueueSystemStatusVrel.h"

namespace Tolvane {

class JobProgressSubscription final
    : public Tolvane::IJob::IJobProgressSubscriber,
      public ForwardingTarget<IJobQueueSystemStatusVrel::IJob::IJobProgressSubscriber> {
public:
    using ForwardingTarget::ForwardingTarget;

    void onProgressChange(uint64_t delivery, const TLUuid& jobUuid,
                          Tolvane::IJobProgress* progress) override {
        forward([&](auto* subscriber) {
            JobProgressVrel wrapped(progress);
            subscriber->onProgressChange(delivery, jobUuid.toString(), &wrapped);
        });
    }
};

}  // namespace Tolvane

#endif
