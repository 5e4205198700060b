// One change of a page as a client reads it, made around the model's page
// change record for one notification.
//
// Threads: the job worker, during the notification.
#ifndef ZVTL_VRELKIT_PRINTERVREL_JOBS_PAGECHANGEVREL_H
#define ZVTL_VRELKIT_PRINTERVREL_JOBS_PAGECHANGEVREL_H

#include <cstdint>
#include <list>
#include <memory>

#include "printer/jobs/IJob2D.h"
#include "vrelkit/PrinterVrel/jobs/LiveCount.h"
#include "vrelkit/PrinterVrel/jobs/Page2DStatusVrelImpl.h"
#include "zvtlhost/IJobQueueSystemStatusVrel.h"

namespace Tolvane {

class PageChangeVrel final
    : public IJobQueueSystemStatusVrel::IJob2D::IJob2DJobPagesSubscriber::IJob2DPagesChange,
      public LiveCount<PageChangeVrel> {
public:
    using CoreChange = Tolvane::IJob2D::IJob2DJobPagesSubscriber::IJob2DPagesChange;
    using ClientSubscriber = IJobQueueSystemStatusVrel::IJob2D::IJob2DJobPagesSubscriber;

    // core is not owned.
    explicit PageChangeVrel(const CoreChange* core);

    int32_t getChangeType() const override;
    uint64_t getPageNumber() const override { return core_->getPageId(); }
    IJobQueueSystemStatusVrel::IPage2DStatus* getStatus() const override { return status_.get(); }

    // Wraps changes, calls subscriber's onPagesChange and frees the wrappers.
    static void deliver(ClientSubscriber* subscriber, uint64_t delivery, const TLUuid& jobUuid,
                        const std::list<CoreChange*>& changes);

private:
    const CoreChange* core_;
    std::unique_ptr<Page2DStatusVrelImpl> status_;  // null without a page status
};

}  // namespace Tolvane

#endif
