// A job of a job queue as a client sees it: the printer operations, client
// job snapshots, and subscriptions to the job's changes, progress and pages,
// one forwarding object per subscription (see SubscriptionList).
//
// A job the client did not acquire (one of a queue snapshot, or of a UUID
// query) is held at its model queue while it has subscriptions: acquired
// when the first subscription registers, given back with the last, so that
// unregistering never meets a job the queue has dropped.
//
// Threads: operations on client threads or inside a callback; callbacks on
// the job worker. The destructor removes every subscription (waiting for the
// worker off it, at once on it) and may run inside a callback of this job.
// holdMutex_ guards the hold count; no model lock is held while it waits.
#ifndef ZVTL_VRELKIT_PRINTERVREL_JOBS_JOBVREL_H
#define ZVTL_VRELKIT_PRINTERVREL_JOBS_JOBVREL_H

#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_map>

#include "printer/jobs/IJobQueueSystemStatus.h"
#include "printer/jobs/Job.h"
#include "vrelkit/PrinterVrel/jobs/JobPagesSubscription.h"
#include "vrelkit/PrinterVrel/jobs/JobProgressSubscription.h"
#include "vrelkit/PrinterVrel/jobs/JobSnapshotVrel.h"
#include "vrelkit/PrinterVrel/jobs/JobSystemStatusSubscription.h"
#include "vrelkit/PrinterVrel/jobs/SubscriptionList.h"
#include "zvtlhost/IJobQueueSystemStatusVrel.h"

namespace Tolvane {

class JobVrel : public virtual IJobQueueSystemStatusVrel::IJob2D {
public:
    using ClientJobSubscriber = IJobQueueSystemStatusVrel::IJob::IJobSubscriber;
    using ClientProgressSubscriber = IJobQueueSystemStatusVrel::IJob::IJobProgressSubscriber;
    using ClientPagesSubscriber = IJobQueueSystemStatusVrel::IJob2D::IJob2DJobPagesSubscriber;

    // core lives in queue, which outlives this object; acquired: the client
    // holds an acquire of core already.
    JobVrel(Tolvane::Job* core, IJobQueueSystemStatus::IJobQueue* queue, bool acquired);
    ~JobVrel() override;
    JobVrel(const JobVrel&) = delete;
    JobVrel& operator=(const JobVrel&) = delete;

    bool hold() override { return core_->hold(); }
    bool resume() override { return core_->resume(); }
    bool cancel() override { return core_->cancel(); }
    IJobQueueSystemStatusVrel::IJobSnapshot* getSnapshot() override;
    void deleteSnapshot(IJobQueueSystemStatusVrel::IJobSnapshot* snapshot) override;
    IJobQueueSystemStatusVrel::IJobSnapshot* subscribe(ClientProgressSubscriber* subscriber,
                                                       int32_t minTime) override;
    IJobQueueSystemStatusVrel::IJobSnapshot* subscribe(ClientJobSubscriber* subscriber,
                                                       int32_t minTime) override;
    void unsubscribe(ClientProgressSubscriber* subscriber, bool immediately) override;
    void unsubscribe(ClientJobSubscriber* subscriber, bool immediately) override;
    IJobQueueSystemStatusVrel::IJob2DSnapshot* subscribeWithPages(ClientPagesSubscriber* subscriber,
                                                                  int32_t minTime) override;

    Tolvane::Job* core() const { return core_; }

private:
    // A client snapshot of this job around core, which it gives back.
    JobSnapshotVrel* keep(Tolvane::IJobSnapshot* core);
    void holdCore();
    void letGoCore();
    // Removes a forwarding object of that kind at the model job.
    template <class Forwarder>
    auto unregister() {
        return [this](Forwarder* f, bool atOnce) { core_->unsubscribe(f, atOnce); };
    }

    Tolvane::Job* const core_;
    IJobQueueSystemStatus::IJobQueue* const queue_;
    const bool acquired_;
    SubscriptionList<ClientJobSubscriber, JobSystemStatusSubscription> statusSubscriptions_;
    SubscriptionList<ClientProgressSubscriber, JobProgressSubscription> progressSubscriptions_;
    SubscriptionList<ClientPagesSubscriber, JobPagesSubscription> pagesSubscriptions_;
    std::mutex holdMutex_;
    int32_t registrations_ = 0;  // guarded by holdMutex_
    bool holding_ = false;       // guarded by holdMutex_
    std::mutex snapshotMutex_;
    // The snapshots handed out and not given back; guarded by snapshotMutex_.
    std::unordered_map<const IJobQueueSystemStatusVrel::IJobSnapshot*, std::unique_ptr<JobSnapshotVrel>>
        snapshots_;
};

}  // namespace Tolvane

#endif
