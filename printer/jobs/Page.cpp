/*
 * Builds a page, copies its records on request and passes pending record changes on to the job.
 * The derived constructor has to call setRecords before anything else is used, because the clone
 * methods and unlock dereference the four records unchecked. A back-end's changes stay in the
 * records until unlock sorts them into page updates and progress updates.
 */
#include "printer/jobs/Page.h"

#include "printer/jobs/ChangeLock.h"
#include "printer/jobs/Job.h"
#include "printer/jobs/PageSnapshot.h"

namespace Tolvane {

Page::Page(Job* job, uint32_t pageId, BaseVersioning* base, const std::string& loggerName)
    : OwnedLogger(loggerName, "Page"),
      Versioning(base, loggerPtr()),
      name_((job != nullptr ? job->getUuid().toString() : std::string()) + ", " + std::to_string(pageId)),
      job_(job),
      pageId_(pageId) {
    logger()->log(kLevelInformation, "Page::Page(%s)", name_.c_str());
}

Page::~Page() {
    logger()->log(kLevelInformation, "Page::~Page(%s)", name_.c_str());
}

IPage2DSnapshot* Page::getSnapshot(IJob2DSnapshot* jobSnapshot) {
    ChangeLock changes(*this);
    // The copies are made before the guard's release reports the pending changes.
    PageSnapshot* snapshot = createSnapshot(jobSnapshot);
    return snapshot;
}

IPage2DSettings* Page::cloneSettings() const {
    return settings_->clone();
}

IPage2DStatus* Page::cloneStatus() const {
    return status_->clone();
}

IPage2DProgress* Page::cloneProgress() const {
    return progress_->clone();
}

IPage2DAccounting* Page::cloneAccounting() const {
    return accounting_->clone();
}

bool Page::unlock() {
    // Progress is left out here: a page where only progress changed reaches pageProgressUpdated
    // alone, without pageUpdated.
    if (settings_->isChanged() || status_->isChanged() || accounting_->isChanged()) {
        setModifiedFlag();
        markedModified_ = true;
    }
    if (job_ != nullptr) {
        if (markedModified_) {
            job_->pageUpdated(*this);
        }
        if (progress_->isChanged()) {
            job_->pageProgressUpdated(*this);
        }
    }
    // This level's mark has become the changed flag.
    markedModified_ = false;
    // Released last, so that the job is called with the lock still held.
    return Versioning::unlock();
}

void Page::setRecords(IPage2DSettings* settings, IPage2DStatus* status, IPage2DProgress* progress,
                      IPage2DAccounting* accounting) {
    settings_.reset(settings);
    status_.reset(status);
    progress_.reset(progress);
    accounting_.reset(accounting);
}

}  // namespace Tolvane
