// The frozen picture of one page inside a job snapshot: the page id and
// copies of its four records, with the page's stamp at that moment. Made with
// the page locked; owned and destroyed by the job snapshot that holds it.
//
// Threads: immutable after construction; no lock needed.
#ifndef ZVTL_PRINTER_PAGESNAPSHOT_H
#define ZVTL_PRINTER_PAGESNAPSHOT_H

#include <cstdint>
#include <memory>

#include "printer/core/Versioning.h"
#include "printer/jobs/IPage2DSnapshot.h"
#include "printer/jobs/records/IPage2DAccounting.h"
#include "printer/jobs/records/IPage2DProgress.h"
#include "printer/jobs/records/IPage2DSettings.h"
#include "printer/jobs/records/IPage2DStatus.h"

namespace Tolvane {

class IJob2DSnapshot;
class Page;

class PageSnapshot : public Versioning, public IPage2DSnapshot {
public:
    // page is locked by the caller.
    PageSnapshot(const Page& page, IJob2DSnapshot* jobSnapshot);
    ~PageSnapshot() override = default;
    PageSnapshot(const PageSnapshot&) = delete;
    PageSnapshot& operator=(const PageSnapshot&) = delete;

    uint64_t getPageId() const override { return pageId_; }
    IPage2DSettings* getSettings() const override { return settings_.get(); }
    IPage2DStatus* getStatus() const override { return status_.get(); }
    IPage2DProgress* getProgress() const override { return progress_.get(); }
    IPage2DAccounting* getAccounting() const override { return accounting_.get(); }
    IJob2DSnapshot* getJobSnapshot() const override { return jobSnapshot_; }
    // Compares the general settings, the status, the progress and the page
    // id; print-only fields and the accounting are not compared.
    bool isEqual(const IPage2DSnapshot* other) const override;
    bool isDifferent(const IPage2DSnapshot* other) const override { return !isEqual(other); }

    const Page* getPage() const { return page_; }

private:
    uint64_t pageId_;
    IJob2DSnapshot* jobSnapshot_;
    const Page* page_;
    std::unique_ptr<IPage2DSettings> settings_;
    std::unique_ptr<IPage2DStatus> status_;
    std::unique_ptr<IPage2DProgress> progress_;
    std::unique_ptr<IPage2DAccounting> accounting_;
};

}  // namespace Tolvane

#endif
