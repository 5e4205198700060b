// A page's progress changed: the page id and a copy of the page's progress
// record, stamped with the job's modification number and time.
//
// Threads: as Job::JobChange.
#ifndef ZVTL_PRINTER_PAGEPROGRESSCHANGE_H
#define ZVTL_PRINTER_PAGEPROGRESSCHANGE_H

#include <cstdint>
#include <memory>

#include "printer/jobs/Job.h"
#include "printer/jobs/records/IPage2DProgress.h"

namespace Tolvane {

class Job::PageProgressChange : public IJob2D::IJob2DJobPagesProgressSubscriber::IJob2DPagesProgressChange {
public:
    // Takes ownership of the copy.
    PageProgressChange(uint64_t version, int64_t timestamp, uint64_t pageId, IPage2DProgress* progress);
    ~PageProgressChange() override = default;
    PageProgressChange(const PageProgressChange&) = delete;
    PageProgressChange& operator=(const PageProgressChange&) = delete;

    uint64_t getPageId() const override { return pageId_; }
    IPage2DProgress* getProgress() const override { return progress_.get(); }
    PageProgressChange* clone() const override;
    uint64_t getVersion() const override { return version_; }
    int64_t getTimestamp() const override { return timestamp_; }

private:
    uint64_t pageId_;
    std::unique_ptr<IPage2DProgress> progress_;
    uint64_t version_;
    int64_t timestamp_;
};

}  // namespace Tolvane

#endif
