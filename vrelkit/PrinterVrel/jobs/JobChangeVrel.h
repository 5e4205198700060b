// One change of a job as a client reads it, made around the model's change
// record for one notification.
//
// Threads: the job worker, during the notification.
#ifndef ZVTL_VRELKIT_PRINTERVREL_JOBS_JOBCHANGEVREL_H
#define ZVTL_VRELKIT_PRINTERVREL_JOBS_JOBCHANGEVREL_H

#include <cstdint>
#include <list>
#include <string>

#include "printer/jobs/IJob2D.h"
#include "vrelkit/PrinterVrel/jobs/LiveCount.h"
#include "zvtlhost/IJobQueueSystemStatusVrel.h"

namespace Tolvane {

class JobChangeVrel final : public IJobQueueSystemStatusVrel::IJob2D::IJob2DSubscriber::IJob2DChange,
                            public LiveCount<JobChangeVrel> {
public:
    using CoreChange = Tolvane::IJob::IJobSubscriber::IJobChange;
    using ClientSubscriber = IJobQueueSystemStatusVrel::IJob::IJobSubscriber;

    // core is not owned.
    explicit JobChangeVrel(const CoreChange* core) : core_(core) {}

    int32_t getChangeType() const override;
    int32_t getJobStatus() const override;
    uint64_t getNumPages() const override;

    // Wraps changes, calls subscriber's onJobChange and frees the wrappers.
    static void deliver(ClientSubscriber* subscriber, uint64_t delivery, const TLUuid& jobUuid,
                        const std::list<CoreChange*>& changes);

private:
    const CoreChange* core_;
};

}  // namespace Tolvane

#endif
