// A client queue snapshot: the model's queue snapshot read through the
// client's numbering, with one client print job and its client job snapshot
// per listed job that has one, in the model's order. The jobs end with the
// snapshot; the model's snapshot is given back by the client queue after it.
//
// Threads: made and destroyed on client threads (or inside a callback);
// read from any thread while it lives.
#ifndef ZVTL_VRELKIT_PRINTERVREL_JOBS_JOBQUEUESNAPSHOTVREL_H
#define ZVTL_VRELKIT_PRINTERVREL_JOBS_JOBQUEUESNAPSHOTVREL_H

#include <cstdint>
#include <memory>
#include <vector>

#include "printer/jobs/IJobQueueSystemStatus.h"
#include "vrelkit/PrinterVrel/jobs/JobPrintVrelImpl.h"
#include "vrelkit/PrinterVrel/jobs/JobSnapshotVrel.h"
#include "zvtlhost/IJobQueueSystemStatusVrel.h"

namespace Tolvane {

class JobQueueSnapshotVrel final : public IJobQueueSystemStatusVrel::IJobQueueSnapshot {
public:
    // core is not null; owner is the client queue of coreQueue.
    JobQueueSnapshotVrel(IJobQueueSystemStatus::IJobQueueSnapshot* core,
                         IJobQueueSystemStatusVrel::IJobQueue* owner,
                         IJobQueueSystemStatus::IJobQueue* coreQueue);
    JobQueueSnapshotVrel(const JobQueueSnapshotVrel&) = delete;
    JobQueueSnapshotVrel& operator=(const JobQueueSnapshotVrel&) = delete;

    int32_t getNumJobs() const override { return static_cast<int32_t>(core_->getNumberOfJobs()); }
    int32_t getStatus() const override;
    const std::vector<IJobQueueSystemStatusVrel::IJobSnapshot*>& getJobs() const override { return views_; }
    IJobQueueSystemStatusVrel::IJobQueue* getJobQueue() const override { return owner_; }

    IJobQueueSystemStatus::IJobQueueSnapshot* core() const { return core_; }

private:
    IJobQueueSystemStatus::IJobQueueSnapshot* const core_;
    IJobQueueSystemStatusVrel::IJobQueue* const owner_;
    // Jobs before their snapshots: the snapshots go first.
    std::vector<std::unique_ptr<JobPrintVrelImpl>> jobs_;
    std::vector<std::unique_ptr<JobSnapshotVrel>> snapshots_;
    std::vector<IJobQueueSystemStatusVrel::IJobSnapshot*> views_;
};

}  // namespace Tolvane

#endif
