// One page of a job: it owns the page's four records, carries the page's
// display name and id, and reports changes of its records to its job.
//
// A back-end updates a page by lock(), locking and filling each record, then
// Page::unlock(), which reports the changes to the job. The derived page
// creates the four records in its constructor.
//
// Threads: no mutex of its own; lock() takes the recursive mutex of the
// printer's shared BaseVersioning, which also guards the job, its other pages
// and all records. Every field is read and written with it held.
#ifndef ZVTL_PRINTER_PAGE_H
#define ZVTL_PRINTER_PAGE_H

#include <cstdint>
#include <memory>
#include <string>

#include "printer/core/BaseVersioning.h"
#include "printer/core/Versioning.h"
#include "printer/jobs/IPage2DSnapshot.h"
#include "printer/jobs/OwnedLogger.h"
#include "printer/jobs/records/IPage2DAccounting.h"
#include "printer/jobs/records/IPage2DProgress.h"
#include "printer/jobs/records/IPage2DSettings.h"
#include "printer/jobs/records/IPage2DStatus.h"

namespace Tolvane {

class IJob2DSnapshot;
class Job;
class PageSnapshot;

class Page : private OwnedLogger, public Versioning {
public:
    // loggerName empty: the page's logger is named "Page".
    Page(Job* job, uint32_t pageId, BaseVersioning* base, const std::string& loggerName);
    ~Page() override;
    Page(const Page&) = delete;
    Page& operator=(const Page&) = delete;

    // Locks the page, makes a snapshot of it for jobSnapshot and reports
    // pending record changes through unlock; null when none was made.
    virtual IPage2DSnapshot* getSnapshot(IJob2DSnapshot* jobSnapshot);
    virtual PageSnapshot* createSnapshot(IJob2DSnapshot* jobSnapshot) = 0;
    // Detached copies, owned by the caller.
    virtual IPage2DSettings* cloneSettings() const;
    virtual IPage2DStatus* cloneStatus() const;
    virtual IPage2DProgress* cloneProgress() const;
    virtual IPage2DAccounting* cloneAccounting() const;

    // Reports changed records to the job (inside the lock), then releases
    // one lock level; true when the page no longer holds a lock.
    bool unlock();

    uint32_t getPageId() const { return pageId_; }
    // The job's UUID text, ", " and the page id.
    const std::string& getName() const { return name_; }
    Job* getJob() const { return job_; }
    IPage2DSettings* settings() const { return settings_.get(); }
    IPage2DStatus* status() const { return status_.get(); }
    IPage2DProgress* progress() const { return progress_.get(); }
    IPage2DAccounting* accounting() const { return accounting_.get(); }

protected:
    // Called once by the derived page's constructor; the page owns them.
    void setRecords(IPage2DSettings* settings, IPage2DStatus* status, IPage2DProgress* progress,
                    IPage2DAccounting* accounting);

private:
    std::unique_ptr<IPage2DSettings> settings_;
    std::unique_ptr<IPage2DStatus> status_;
    std::unique_ptr<IPage2DProgress> progress_;
    std::unique_ptr<IPage2DAccounting> accounting_;
    std::string name_;
    Job* job_;
    uint32_t pageId_;
    // The page was marked modified in the lock level being released.
    bool markedModified_ = false;
};

}  // namespace Tolvane

#endif
