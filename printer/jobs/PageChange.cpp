/*
 * Stores the record copies it is given and duplicates them again in clone, so that the original
 * and its clone can be destroyed in either order.
 */
#include "printer/jobs/PageChange.h"

namespace Tolvane {

namespace {
// An absent record stays null: a change carrying only status clones into one with null settings
// and accounting.
template <class R>
R* cloneOrNull(const std::unique_ptr<R>& record) {
    return record ? record->clone() : nullptr;
}
}  // namespace

Job::PageChange::PageChange(const OptionalEnum<IJobTypes::PageChangeType>& type, uint64_t version,
                            int64_t timestamp, uint64_t pageId, IPage2DSettings* settings,
                            IPage2DStatus* status, IPage2DAccounting* accounting)
    : pageId_(pageId),
      settings_(settings),
      status_(status),
      accounting_(accounting),
      type_(type),
      version_(version),
      timestamp_(timestamp) {}

Job::PageChange* Job::PageChange::clone() const {
    return new PageChange(type_, version_, timestamp_, pageId_, cloneOrNull(settings_), cloneOrNull(status_),
                          cloneOrNull(accounting_));
}

}  // namespace Tolvane
