/*
 * Builds a job change that owns its records, and copies it whole, so that a clone and its original
 * can be deleted independently.
 */
#include "printer/jobs/JobChange.h"

namespace Tolvane {

namespace {
// The caller owns the returned raw pointer; in clone() the new JobChange takes it over. An absent
// record stays absent in the copy.
template <class R>
R* cloneOrNull(const std::unique_ptr<R>& record) {
    return record ? record->clone() : nullptr;
}
}  // namespace

Job::JobChange::JobChange(const OptionalEnum<IJobTypes::JobChangeType>& type, uint64_t version,
                          int64_t timestamp, uint32_t numPages, IJobSettings* settings, IJobStatus* status,
                          IJobAccounting* accounting)
    : numPages_(numPages),
      settings_(settings),
      status_(status),
      accounting_(accounting),
      type_(type),
      version_(version),
      timestamp_(timestamp) {}

Job::JobChange* Job::JobChange::clone() const {
    return new JobChange(type_, version_, timestamp_, numPages_, cloneOrNull(settings_), cloneOrNull(status_),
                         cloneOrNull(accounting_));
}

}  // namespace Tolvane
