// A client job snapshot: the model's job snapshot read through the client's
// numbering, with its progress, settings and one page snapshot per page of
// the model's snapshot, in its order. It neither references nor gives back
// the model's snapshot; whoever made it does.
//
// Threads: any thread while it lives.
#ifndef ZVTL_VRELKIT_PRINTERVREL_JOBS_JOBSNAPSHOTVREL_H
#define ZVTL_VRELKIT_PRINTERVREL_JOBS_JOBSNAPSHOTVREL_H

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "printer/jobs/IJob2DSnapshot.h"
#include "vrelkit/PrinterVrel/jobs/JobProgressVrel.h"
#include "vrelkit/PrinterVrel/jobs/JobSettingsVrel.h"
#include "vrelkit/PrinterVrel/jobs/PageSnapshotVrel.h"
#include "zvtlhost/IJobQueueSystemStatusVrel.h"

namespace Tolvane {

class JobSnapshotVrel final : public IJobQueueSystemStatusVrel::IJob2DSnapshot {
public:
    // core may be null: then there is no progress, settings or page.
    JobSnapshotVrel(Tolvane::IJobSnapshot* core, IJobQueueSystemStatusVrel::IJob* job);
    JobSnapshotVrel(const JobSnapshotVrel&) = delete;
    JobSnapshotVrel& operator=(const JobSnapshotVrel&) = delete;

    int32_t getType() const override;
    std::string getJobUuid() const override;
    int32_t getPriority() const override;
    int32_t getJobStatus() const override;
    int32_t getCompletionStatus() const override;
    IJobQueueSystemStatusVrel::IJobProgress* getProgress() const override { return progress_.get(); }
    IJobQueueSystemStatusVrel::IJobSettings* getSettings() const override { return settings_.get(); }
    IJobQueueSystemStatusVrel::IJob* getJob() const override { return job_; }

    bool getJob2DFlag() const override;
    const std::vector<IJobQueueSystemStatusVrel::IPage2DSnapshot*>& getPages() const override {
        return pages_;
    }
    uint64_t getNumPages() const override;

    Tolvane::IJobSnapshot* core() const { return core_; }

private:
    Tolvane::IJobSnapshot* const core_;
    const Tolvane::IJob2DSnapshot* const core2D_;  // null unless core has pages
    std::unique_ptr<JobProgressVrel> progress_;
    std::unique_ptr<JobSettingsVrel> settings_;
    IJobQueueSystemStatusVrel::IJob* const job_;
    std::vector<std::unique_ptr<PageSnapshotVrel>> ownedPages_;
    std::vector<IJobQueueSystemStatusVrel::IPage2DSnapshot*> pages_;  // views of ownedPages_
};

}  // namespace Tolvane

#endif
