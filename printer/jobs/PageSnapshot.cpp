/*
 * Copies a page's records when constructed and compares two such copies field by field. The
 * comparison leaves at the first difference, and the modification stamps take no part in it.
 */
#include "printer/jobs/PageSnapshot.h"

#include "printer/jobs/Page.h"

namespace Tolvane {

// The clones keep later changes of the page out of the snapshot, while page_ still points to the
// live page.
PageSnapshot::PageSnapshot(const Page& page, IJob2DSnapshot* jobSnapshot)
    : Versioning(page, false),
      pageId_(page.getPageId()),
      jobSnapshot_(jobSnapshot),
      page_(&page),
      settings_(page.cloneSettings()),
      status_(page.cloneStatus()),
      progress_(page.cloneProgress()),
      accounting_(page.cloneAccounting()) {}

bool PageSnapshot::isEqual(const IPage2DSnapshot* other) const {
    // The cast yields null for a null other and for another snapshot class, so both count as
    // different.
    const PageSnapshot* that = dynamic_cast<const PageSnapshot*>(other);
    if (that == nullptr) {
        return false;
    }
    const IPage2DSettings& a = *settings_;
    const IPage2DSettings& b = *that->settings_;
    if (!(a.getPageWidth() == b.getPageWidth()) || !(a.getPageHeight() == b.getPageHeight()) ||
        !(a.getRotation() == b.getRotation()) || a.getPreviewFile() != b.getPreviewFile() ||
        a.getThumbnailFile() != b.getThumbnailFile()) {
        return false;
    }
    if (!(status_->getStatus() == that->status_->getStatus()) ||
        !(status_->getCompletionStatus() == that->status_->getCompletionStatus())) {
        return false;
    }
    if (progress_->getProgress() != that->progress_->getProgress()) {
        return false;
    }
    return pageId_ == that->pageId_;
}

}  // namespace Tolvane
