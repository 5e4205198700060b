/*
 * Builds the client's view of a queue snapshot once, at construction, so later reads of the job
 * list only return stored pointers.
 */
#include "vrelkit/PrinterVrel/jobs/JobQueueSnapshotVrel.h"

#include "vrelkit/PrinterVrel/core/TLHconverter.h"

namespace Tolvane {

JobQueueSnapshotVrel::JobQueueSnapshotVrel(IJobQueueSystemStatus::IJobQueueSnapshot* core,
                                           IJobQueueSystemStatusVrel::IJobQueue* owner,
                                           IJobQueueSystemStatus::IJobQueue* coreQueue)
    : core_(core), owner_(owner) {
    for (Tolvane::IJobSnapshot* entry : core_->getJobSnapshots()) {
        auto* job = entry != nullptr ? dynamic_cast<Tolvane::JobPrint*>(entry->getJob()) : nullptr;
        // A null entry, or one whose job is not a print job, is left out, so three model entries
        // with one such give two client jobs while getNumJobs keeps the model's count.
        if (job == nullptr) {
            continue;
        }
        jobs_.emplace_back(new JobPrintVrelImpl(job, coreQueue, false));
        snapshots_.emplace_back(new JobSnapshotVrel(entry, jobs_.back().get()));
        views_.push_back(snapshots_.back().get());
    }
}

int32_t JobQueueSnapshotVrel::getStatus() const {
    return TLHconverter::fromTLToVrel(core_->getStatus());
}

}  // namespace Tolvane
