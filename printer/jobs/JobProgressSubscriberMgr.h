// The progress subscribers of one job with one minimum interval and one
// with-pages flag: it delivers the newest copy of the job's progress record
// whenever it changed, and to page-progress subscribers of a with-pages
// manager the newest progress change of each page before it.
//
// Held by std::shared_ptr and detached by the job before it lets go, as
// Job::JobSubscriberMgr.
//
// Threads: the job's threads fill the pending changes under managerMutex()
// while they hold the job lock; notify and every subscriber call run on the
// job event queue's worker with no lock held. The in-delivery fields are the
// worker's alone.
#ifndef ZVTL_PRINTER_JOBPROGRESSSUBSCRIBERMGR_H
#define ZVTL_PRINTER_JOBPROGRESSSUBSCRIBERMGR_H

#include <functional>
#include <list>
#include <memory>
#include <string>

#include "printer/core/Distance.h"
#include "printer/core/ILogging.h"
#include "printer/core/TLUuid.h"
#include "printer/jobs/EventQueue.h"
#include "printer/jobs/GenericSubscriptionSystemWithTimer.h"
#include "printer/jobs/Job.h"
#include "printer/jobs/records/IJobProgress.h"

namespace Tolvane {

class Job::JobProgressSubscriberMgr
    : public GenericSubscriptionSystemWithTimer<
          IJob::IJobProgressSubscriber,
          const std::list<IJob2D::IJob2DJobPagesProgressSubscriber::IJob2DPagesProgressChange*>&> {
public:
    using ChangeList = std::list<IJob2D::IJob2DJobPagesProgressSubscriber::IJob2DPagesProgressChange*>;

    JobProgressSubscriberMgr(EventQueue* queue, const TLUuid& jobUuid, std::shared_ptr<ILogging> logger,
                             bool withPages);
    ~JobProgressSubscriberMgr() override;

    void notify() override;

    bool withPages() const { return withPages_; }
    // The caller holds managerMutex() for these two.
    ChangeList& pendingPageProgress() ZVTL_REQUIRES(managerMutex()) { return *pendingPages_; }
    // Takes ownership, replacing the copy still pending.
    void replaceJobProgress(IJobProgress* copy) ZVTL_REQUIRES(managerMutex()) { pendingJob_.reset(copy); }
    bool hasPendingChanges() const;

protected:
    void notifyOne(IJob::IJobProgressSubscriber* subscriber, const ChangeList& changes) override;

private:
    static void destroy(ChangeList* list);

    std::unique_ptr<ChangeList> pendingPages_ ZVTL_GUARDED_BY(managerMutex());
    std::unique_ptr<IJobProgress> pendingJob_ ZVTL_GUARDED_BY(managerMutex());
    IJobProgress* jobInDelivery_ = nullptr;  // worker only
    const TLUuid jobUuid_;
    const std::string uuidText_;
    const std::shared_ptr<ILogging> logger_;
    const bool withPages_;
};

}  // namespace Tolvane

#endif
