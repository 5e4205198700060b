/*
 * Freezes a job by cloning its settings, status, progress and accounting, so later changes to the
 * job's own records do not show here. The constructor takes the copies and the page count,
 * addPageSnapshot then fills in the pages, and isEqual compares two finished snapshots by value.
 */
#include "printer/jobs/JobSnapshot.h"

#include "printer/jobs/Job.h"
#include "printer/jobs/PageSnapshot.h"

namespace Tolvane {

namespace {
bool sameGeneralSettings(const IJobSettings& a, const IJobSettings& b) {
    return a.getJobUuid() == b.getJobUuid() && a.getUser() == b.getUser() &&
           a.getJobSource() == b.getJobSource() && a.getName() == b.getName() &&
           a.getAccount() == b.getAccount() && a.getAppName() == b.getAppName() &&
           a.getAppUuid() == b.getAppUuid() && a.getAppVersion() == b.getAppVersion() &&
           a.getHostName() == b.getHostName() && a.getPrivacy() == b.getPrivacy() &&
           a.getPdlName() == b.getPdlName();
}
}  // namespace

JobSnapshot::JobSnapshot(Job& job)
    : Versioning(job, false),
      job_(&job),
      identity_(job.getIdentity()),
      numPages_(job.getNumPages()),
      settings_(job.settings()->clone()),
      status_(job.status()->clone()),
      progress_(job.progress()->clone()),
      accounting_(job.accounting()->clone()) {}

// Each entry came in through addPageSnapshot as a PageSnapshot, which is what makes the downcast
// valid.
JobSnapshot::~JobSnapshot() {
    for (IPage2DSnapshot* page : pages_) {
        delete static_cast<PageSnapshot*>(page);
    }
}

// A null page is ignored, so pages_ holds no null entry. numPages_ was read from the job and does
// not follow this list.
void JobSnapshot::addPageSnapshot(PageSnapshot* pageSnapshot) {
    if (pageSnapshot == nullptr) {
        return;
    }
    if (logger() != nullptr && logger()->isEnabled(kLevelTrace)) {
        logger()->log(kLevelTrace, "JobSnapshot::addPageSnapshot(%s, %lld)",
                      identity_.uuid.toString().c_str(), static_cast<long long>(pageSnapshot->getPageId()));
    }
    pages_.push_back(pageSnapshot);
}

// The cast gives null for a null other and for another implementation of the interface, and both
// count as different. Otherwise one differing field is enough, such as progress 40 against 41.
bool JobSnapshot::isEqual(const IJobSnapshot* other) const {
    const JobSnapshot* that = dynamic_cast<const JobSnapshot*>(other);
    if (that == nullptr) {
        return false;
    }
    return sameGeneralSettings(*settings_, *that->settings_) &&
           status_->getJobStatus() == that->status_->getJobStatus() &&
           status_->getCompletionStatus() == that->status_->getCompletionStatus() &&
           progress_->getProgress() == that->progress_->getProgress() &&
           accounting_->getSubmissionTimestamp() == that->accounting_->getSubmissionTimestamp() &&
           accounting_->getCompletionTimestamp() == that->accounting_->getCompletionTimestamp() &&
           identity_.type == that->identity_.type && identity_.uuid == that->identity_.uuid &&
           identity_.priority == that->identity_.priority &&
           identity_.job2DFlag == that->identity_.job2DFlag && numPages_ == that->numPages_;
}

IJob* JobSnapshot::getJob() const {
    return job_;
}

}  // namespace Tolvane
