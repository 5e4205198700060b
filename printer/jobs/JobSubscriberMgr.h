// The subscribers of one job with one minimum interval and one with-pages
// flag: it collects the job's change records and delivers them on the job
// event queue's worker, no more often than the interval. Pages subscribers of
// a with-pages manager get the page changes, then the job change; everyone
// else only the job change.
//
// Held by std::shared_ptr; it keeps the job's UUID and a share of the job's
// logger, so work still queued for it after the job let go of it (detach)
// never reaches the job.
//
// Threads: the job's threads fill pending() under managerMutex() while they
// hold the job lock; notify, deliveries and every subscriber call run on the
// worker with no lock held.
#ifndef ZVTL_PRINTER_JOBSUBSCRIBERMGR_H
#define ZVTL_PRINTER_JOBSUBSCRIBERMGR_H

#include <functional>
#include <memory>
#include <string>

#include "printer/core/Distance.h"
#include "printer/core/ILogging.h"
#include "printer/core/TLUuid.h"
#include "printer/jobs/EventQueue.h"
#include "printer/jobs/GenericSubscriptionSystemWithTimer.h"
#include "printer/jobs/Job.h"
#include "printer/jobs/JobPendingChanges.h"

namespace Tolvane {

class Job::JobSubscriberMgr
    : public GenericSubscriptionSystemWithTimer<IJob::IJobSubscriber, const Job::JobPendingChanges&> {
public:
    JobSubscriberMgr(EventQueue* queue, const TLUuid& jobUuid, std::shared_ptr<ILogging> logger,
                     bool withPages);
    ~JobSubscriberMgr() override;

    void notify() override;

    bool withPages() const { return withPages_; }
    // The changes collected so far; the caller holds managerMutex().
    JobPendingChanges& pending() ZVTL_REQUIRES(managerMutex()) { return *pending_; }
    bool hasPendingChanges() const;

protected:
    void notifyOne(IJob::IJobSubscriber* subscriber, const JobPendingChanges& payload) override;

private:
    std::unique_ptr<JobPendingChanges> pending_ ZVTL_GUARDED_BY(managerMutex());
    const TLUuid jobUuid_;
    const std::string uuidText_;
    const std::shared_ptr<ILogging> logger_;
    const bool withPages_;
};

}  // namespace Tolvane

#endif
