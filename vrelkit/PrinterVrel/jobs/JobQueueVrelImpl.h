// A job queue of the printer as a client sees it: the queue operations
// forwarded to the model's queue, client snapshots, jobs and print jobs
// around what it hands out, and the client's status and progress
// subscriptions, one forwarding object per subscription (SubscriptionList).
//
// UUID texts are read strictly (parseClientUuid): a text that is not a UUID
// gives false or null and reaches no job. What the queue hands out is kept
// until it is given back (or the queue ends), so that a pointer given back
// twice, or one from elsewhere, is only looked up.
//
// Threads: operations on client threads or inside a callback; status and
// progress callbacks on the queue worker. mutex_ guards the handed-out maps;
// it is never held while the model is called or a client object ends. The
// destructor removes every subscription (waiting for the worker off it, at
// once on it), ends what was not given back, and gives the model its
// snapshots, jobs and acquires back.
#ifndef ZVTL_VRELKIT_PRINTERVREL_JOBS_JOBQUEUEVRELIMPL_H
#define ZVTL_VRELKIT_PRINTERVREL_JOBS_JOBQUEUEVRELIMPL_H

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "printer/jobs/IJobQueueSystemStatus.h"
#include "vrelkit/PrinterVrel/jobs/JobPrintVrelImpl.h"
#include "vrelkit/PrinterVrel/jobs/JobQueueSnapshotVrel.h"
#include "vrelkit/PrinterVrel/jobs/JobQueueSystemProgressSubscription.h"
#include "vrelkit/PrinterVrel/jobs/JobQueueSystemStatusSubscription.h"
#include "vrelkit/PrinterVrel/jobs/JobSnapshotVrel.h"
#include "vrelkit/PrinterVrel/jobs/JobVrel.h"
#include "vrelkit/PrinterVrel/jobs/SubscriptionList.h"
#include "zvtlhost/IJobQueueSystemStatusVrel.h"

namespace Tolvane {

class JobQueueVrelImpl final : public IJobQueueSystemStatusVrel::IJobQueue {
public:
    using ClientSnapshot = IJobQueueSystemStatusVrel::IJobQueueSnapshot;
    using ClientJobSnapshot = IJobQueueSystemStatusVrel::IJobSnapshot;
    using ClientJob = IJobQueueSystemStatusVrel::IJob;
    using ClientStatusSubscriber = IJobQueueStatusSubscriber;
    using ClientProgressSubscriber = IJobQueueProgressSubscriber;
    using StatusList = std::vector<IJobQueueSystemStatusVrel::JobStatus>;

    // core is not owned and outlives this object.
    explicit JobQueueVrelImpl(IJobQueueSystemStatus::IJobQueue* core);
    ~JobQueueVrelImpl() override;
    JobQueueVrelImpl(const JobQueueVrelImpl&) = delete;
    JobQueueVrelImpl& operator=(const JobQueueVrelImpl&) = delete;

    std::string getName() override { return core_->getName(); }
    int32_t getType() override;
    ClientSnapshot* getJobQueueSnapshot(int32_t history) override;
    bool getQueueFlag() override { return core_->isPersistent(); }
    ClientSnapshot* getJobQueueSnapshotWithPriority(int32_t priority, int32_t history) override;
    ClientSnapshot* getJobQueueSnapshotWithStatus(const StatusList& statuses, int32_t history) override;
    void deleteJobQueueSnapshot(ClientSnapshot* snapshot) override;
    ClientJobSnapshot* getJobSnapshotWithUuid(const std::string& uuid) override;
    void deleteJobSnapshot(ClientJobSnapshot* snapshot) override;
    ClientJob* acquireJob(const std::string& uuid) override;
    void releaseJob(ClientJob* job) override;
    bool pause() override { return core_->pause(); }
    bool resume() override { return core_->resume(); }
    bool addJobToBack(ClientJob* job, int32_t value) override;
    bool addJobToFront(ClientJob* job, int32_t value) override;
    bool moveJobToBack(const std::string& uuid) override;
    bool moveJobToFront(const std::string& uuid) override;
    bool moveJobToAfter(const std::string& uuid, const std::string& referenceUuid, int32_t flag) override;
    bool moveJobToBefore(const std::string& uuid, const std::string& referenceUuid, int32_t flag) override;
    bool setJobPriority(const std::string& uuid, int32_t priority) override;
    bool removeJob(const std::string& uuid) override;
    ClientSnapshot* subscribe(ClientProgressSubscriber* subscriber, int32_t minTime,
                              int32_t history) override;
    ClientSnapshot* subscribe(ClientStatusSubscriber* subscriber, int32_t minTime, int32_t history) override;
    ClientSnapshot* subscribeWithPriority(ClientStatusSubscriber* subscriber, int32_t priority,
                                          int32_t minTime, int32_t history) override;
    ClientSnapshot* subscribeWithStatus(ClientStatusSubscriber* subscriber, const StatusList& statuses,
                                        int32_t minTime, int32_t history) override;
    void unsubscribe(ClientProgressSubscriber* subscriber, bool immediately) override;
    void unsubscribe(ClientStatusSubscriber* subscriber, bool immediately) override;

private:
    // A client job snapshot of a UUID query with the plain client job it
    // points to; the job goes first.
    struct UuidSnapshot {
        std::unique_ptr<JobSnapshotVrel> snapshot;
        std::unique_ptr<JobVrel> job;
    };

    // The client snapshot around core, kept until given back; null for null.
    ClientSnapshot* keep(IJobQueueSystemStatus::IJobQueueSnapshot* core);
    void endQueueSnapshot(std::unique_ptr<JobQueueSnapshotVrel> snapshot);
    void endUuidSnapshot(UuidSnapshot entry);
    void endAcquiredJob(std::unique_ptr<JobPrintVrelImpl> job);
    // The model job a client job wraps, or null for null and strangers.
    static Tolvane::Job* coreJobOf(ClientJob* job);
    static IJobQueueSystemStatus::IJobQueue::StatusVector toModel(const StatusList& statuses);
    // Removes a forwarding object of that kind at the model queue.
    template <class Forwarder>
    auto unregister() {
        return [this](Forwarder* f, bool atOnce) { core_->unsubscribe(f, atOnce); };
    }

    IJobQueueSystemStatus::IJobQueue* const core_;
    SubscriptionList<ClientStatusSubscriber, JobQueueSystemStatusSubscription> statusSubscriptions_;
    SubscriptionList<ClientProgressSubscriber, JobQueueSystemProgressSubscription> progressSubscriptions_;
    std::mutex mutex_;
    // All three guarded by mutex_.
    std::unordered_map<const ClientSnapshot*, std::unique_ptr<JobQueueSnapshotVrel>> queueSnapshots_;
    std::unordered_map<const ClientJobSnapshot*, UuidSnapshot> uuidSnapshots_;
    std::unordered_map<const ClientJob*, std::unique_ptr<JobPrintVrelImpl>> acquiredJobs_;
};

}  // namespace Tolvane

#endif
