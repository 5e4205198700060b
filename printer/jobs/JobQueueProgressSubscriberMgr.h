// The subscribers of one progress subscription of a job queue: it collects
// the newest progress of each job, with a copy of the queue's progress
// record, and delivers them in batches on the queue event queue's worker, no
// more often than the interval.
//
// Held by std::shared_ptr and shut down by the queue before it lets go, as
// JobQueue::JobQueueSubscriberMgr; it never reaches the queue.
//
// Threads: the queue's threads fill pending() under managerMutex() while
// they hold the queue lock; notify and every subscriber call run on the
// worker with no lock held.
#ifndef ZVTL_PRINTER_JOBQUEUEPROGRESSSUBSCRIBERMGR_H
#define ZVTL_PRINTER_JOBQUEUEPROGRESSSUBSCRIBERMGR_H

#include <functional>
#include <memory>
#include <string>

#include "printer/core/ILogging.h"
#include "printer/jobs/GenericSubscriptionSystemWithTimer.h"
#include "printer/jobs/JobQueue.h"
#include "printer/jobs/JobQueueProgressNotification.h"

namespace Tolvane {

class JobQueue::JobQueueProgressSubscriberMgr
    : public GenericSubscriptionSystemWithTimer<IJobQueueProgressSubscriber,
                                                const JobQueueProgressNotification&> {
public:
    JobQueueProgressSubscriberMgr(EventQueue* queue, const std::string& queueName,
                                  const OptionalEnum<IJobQueueTypes::QueueType>& queueType,
                                  std::shared_ptr<ILogging> logger);
    ~JobQueueProgressSubscriberMgr() override;

    void notify() override;

    // The caller holds managerMutex().
    JobQueueProgressNotification& pending() ZVTL_REQUIRES(managerMutex()) { return *pending_; }
    // Takes ownership of change, replacing a pending one of the same job.
    void replaceJobProgress(JobQueueProgressChange* change) ZVTL_REQUIRES(managerMutex());

    void shutdown(bool mayWait);

protected:
    void notifyOne(IJobQueueProgressSubscriber* subscriber,
                   const JobQueueProgressNotification& payload) override;

private:
    std::unique_ptr<JobQueueProgressNotification> pending_ ZVTL_GUARDED_BY(managerMutex());
    const std::string queueName_;
    const OptionalEnum<IJobQueueTypes::QueueType> queueType_;
    const std::shared_ptr<ILogging> logger_;
};

}  // namespace Tolvane

#endif
