/*
 * Keeps one progress copy per change; clone gives the new change a record of its own, and a null
 * progress stays null.
 */
#include "printer/jobs/PageProgressChange.h"

namespace Tolvane {

Job::PageProgressChange::PageProgressChange(uint64_t version, int64_t timestamp, uint64_t pageId,
                                            IPage2DProgress* progress)
    : pageId_(pageId), progress_(progress), version_(version), timestamp_(timestamp) {}

Job::PageProgressChange* Job::PageProgressChange::clone() const {
    return new PageProgressChange(version_, timestamp_, pageId_, progress_ ? progress_->clone() : nullptr);
}

}  // namespace Tolvane
