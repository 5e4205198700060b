// A page of a job was added, changed or deleted: the page id and copies of
// the page's settings, status and accounting records that changed, stamped
// with the job's modification number and time.
//
// Threads: as Job::JobChange.
#ifndef ZVTL_PRINTER_PAGECHANGE_H
#define ZVTL_PRINTER_PAGECHANGE_H

#include <cstdint>
#include <memory>

#include "printer/jobs/Job.h"
#include "printer/jobs/records/IPage2DAccounting.h"
#include "printer/jobs/records/IPage2DSettings.h"
#include "printer/jobs/records/IPage2DStatus.h"

namespace Tolvane {

class Job::PageChange : public IJob2D::IJob2DJobPagesSubscriber::IJob2DPagesChange {
public:
    // Takes ownership of the copies; each may be null.
    PageChange(const OptionalEnum<IJobTypes::PageChangeType>& type, uint64_t version, int64_t timestamp,
               uint64_t pageId, IPage2DSettings* settings, IPage2DStatus* status,
               IPage2DAccounting* accounting);
    ~PageChange() override = default;
    PageChange(const PageChange&) = delete;
    PageChange& operator=(const PageChange&) = delete;

    const OptionalEnum<IJobTypes::PageChangeType>& getType() const override { return type_; }
    uint64_t getPageId() const override { return pageId_; }
    IPage2DSettings* getSettings() const override { return settings_.get(); }
    IPage2DStatus* getStatus() const override { return status_.get(); }
    IPage2DAccounting* getAccounting() const override { return accounting_.get(); }
    PageChange* clone() const override;
    uint64_t getVersion() const override { return version_; }
    int64_t getTimestamp() const override { return timestamp_; }

private:
    uint64_t pageId_;
    std::unique_ptr<IPage2DSettings> settings_;
    std::unique_ptr<IPage2DStatus> status_;
    std::unique_ptr<IPage2DAccounting> accounting_;
    OptionalEnum<IJobTypes::PageChangeType> type_;
    uint64_t version_;
    int64_t timestamp_;
};

}  // namespace Tolvane

#endif
