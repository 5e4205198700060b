// The frozen picture of one job: identity, page count, copies of the job's
// four records and one page snapshot per page, all taken under the job lock,
// with the job's stamp of that moment.
//
// Threads: built under the job lock by the job and immutable afterwards, so
// its getters need no lock. Destroyed only by its job (when given back, or
// with the job).
#ifndef ZVTL_PRINTER_JOBSNAPSHOT_H
#define ZVTL_PRINTER_JOBSNAPSHOT_H

#include <cstdint>
#include <memory>
#include <vector>

#include "printer/core/Versioning.h"
#include "printer/jobs/IJob2DSnapshot.h"
#include "printer/jobs/JobIdentity.h"
#include "printer/jobs/records/IJobAccounting.h"
#include "printer/jobs/records/IJobProgress.h"
#include "printer/jobs/records/IJobSettings.h"
#include "printer/jobs/records/IJobStatus.h"

namespace Tolvane {

class Job;
class PageSnapshot;

class JobSnapshot : public Versioning, public IJob2DSnapshot {
public:
    // job is locked by the caller; the snapshot holds no page yet.
    explicit JobSnapshot(Job& job);
    ~JobSnapshot() override;
    JobSnapshot(const JobSnapshot&) = delete;
    JobSnapshot& operator=(const JobSnapshot&) = delete;

    // Takes ownership; called once per page, in page-id order.
    void addPageSnapshot(PageSnapshot* pageSnapshot);

    const OptionalEnum<IJobTypes::Type>& getType() const override { return identity_.type; }
    const TLUuid& getUuid() const override { return identity_.uuid; }
    int32_t getPriority() const override { return identity_.priority; }
    IJobSettings* getSettings() const override { return settings_.get(); }
    IJobStatus* getStatus() const override { return status_.get(); }
    IJobProgress* getProgress() const override { return progress_.get(); }
    IJobAccounting* getAccounting() const override { return accounting_.get(); }
    // Compares the general record fields and the identity and page count;
    // page snapshots, stamps and print-only fields are not compared.
    bool isEqual(const IJobSnapshot* other) const override;
    bool isDifferent(const IJobSnapshot* other) const override { return !isEqual(other); }
    IJob* getJob() const override;

    bool getJob2DFlag() const override { return identity_.job2DFlag; }
    const std::vector<IPage2DSnapshot*>& getPageSnapshots() const override { return pages_; }
    uint64_t getNumPages() const override { return numPages_; }

    Job* job() const { return job_; }

private:
    Job* job_;
    JobIdentity identity_;
    uint32_t numPages_;
    std::vector<IPage2DSnapshot*> pages_;  // owned, each a PageSnapshot
    std::unique_ptr<IJobSettings> settings_;
    std::unique_ptr<IJobStatus> status_;
    std::unique_ptr<IJobProgress> progress_;
    std::unique_ptr<IJobAccounting> accounting_;
};

}  // namespace Tolvane

#endif
