/*
 * Builds the client's picture of one model job snapshot: the constructor wraps progress, settings
 * and pages once, while the plain getters read the model on each call. Two null tests run through
 * it, one for a missing snapshot and one for a snapshot without pages, so the getters here answer
 * with defaults instead of failing.
 */
#include "vrelkit/PrinterVrel/jobs/JobSnapshotVrel.h"

#include "printer/jobs/records/IJobStatus.h"
#include "vrelkit/PrinterVrel/core/TLHconverter.h"

namespace Tolvane {

JobSnapshotVrel::JobSnapshotVrel(Tolvane::IJobSnapshot* core, IJobQueueSystemStatusVrel::IJob* job)
    : core_(core), core2D_(dynamic_cast<const Tolvane::IJob2DSnapshot*>(core)), job_(job) {
    // The cast above yields null for a null core too, so the page getters need to test core2D_
    // alone.
    if (core_ == nullptr) {
        return;
    }
    if (core_->getProgress() != nullptr) {
        progress_.reset(new JobProgressVrel(core_->getProgress()));
    }
    if (core_->getSettings() != nullptr) {
        settings_.reset(new JobSettingsVrel(core_->getSettings()));
    }
    if (core2D_ != nullptr) {
        for (const Tolvane::IPage2DSnapshot* page : core2D_->getPageSnapshots()) {
            if (page != nullptr) {
                ownedPages_.emplace_back(new PageSnapshotVrel(page, this));
                // The view stays valid when ownedPages_ grows, since only the owning pointers
                // move, not the pages.
                pages_.push_back(ownedPages_.back().get());
            }
        }
    }
}

int32_t JobSnapshotVrel::getType() const {
    return core_ != nullptr ? TLHconverter::fromTLToVrel(core_->getType()) : 0;
}

std::string JobSnapshotVrel::getJobUuid() const {
    return core_ != nullptr ? core_->getUuid().toString() : std::string();
}

int32_t JobSnapshotVrel::getPriority() const {
    return core_ != nullptr ? core_->getPriority() : 0;
}

int32_t JobSnapshotVrel::getJobStatus() const {
    const Tolvane::IJobStatus* status = core_ != nullptr ? core_->getStatus() : nullptr;
    // A missing status reads as -1, whereas a missing snapshot gives type and priority 0.
    return status != nullptr ? TLHconverter::fromTLToVrel(status->getJobStatus()) : -1;
}

int32_t JobSnapshotVrel::getCompletionStatus() const {
    const Tolvane::IJobStatus* status = core_ != nullptr ? core_->getStatus() : nullptr;
    return status != nullptr ? TLHconverter::fromTLToVrel(status->getCompletionStatus()) : -1;
}

bool JobSnapshotVrel::getJob2DFlag() const {
    return core2D_ != nullptr && core2D_->getJob2DFlag();
}

uint64_t JobSnapshotVrel::getNumPages() const {
    // This is the model's own number; null pages skipped by the constructor can leave getPages()
    // shorter.
    return core2D_ != nullptr ? core2D_->getNumPages() : 0;
}

}  // namespace Tolvane
