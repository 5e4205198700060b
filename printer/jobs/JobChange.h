// A change of a job as a whole (changed or deleted): the job's page count and
// copies of the settings, status and accounting records that changed, stamped
// with the job's modification number and time.
//
// Threads: made and merged under the job lock and its manager's mutex, read
// by subscribers on the job event queue's worker; never shared between two
// managers.
#ifndef ZVTL_PRINTER_JOBCHANGE_H
#define ZVTL_PRINTER_JOBCHANGE_H

#include <cstdint>
#include <memory>

#include "printer/jobs/Job.h"
#include "printer/jobs/records/IJobAccounting.h"
#include "printer/jobs/records/IJobSettings.h"
#include "printer/jobs/records/IJobStatus.h"

namespace Tolvane {

class Job::JobChange : public IJob2D::IJob2DSubscriber::IJob2DChange {
public:
    // Takes ownership of the copies; each may be null.
    JobChange(const OptionalEnum<IJobTypes::JobChangeType>& type, uint64_t version, int64_t timestamp,
              uint32_t numPages, IJobSettings* settings, IJobStatus* status, IJobAccounting* accounting);
    ~JobChange() override = default;
    JobChange(const JobChange&) = delete;
    JobChange& operator=(const JobChange&) = delete;

    const OptionalEnum<IJobTypes::JobChangeType>& getType() const override { return type_; }
    IJobSettings* getSettings() const override { return settings_.get(); }
    IJobStatus* getStatus() const override { return status_.get(); }
    IJobAccounting* getAccounting() const override { return accounting_.get(); }
    JobChange* clone() const override;
    uint64_t getNumPages() const override { return numPages_; }
    uint64_t getVersion() const override { return version_; }
    int64_t getTimestamp() const override { return timestamp_; }

private:
    uint32_t numPages_;
    std::unique_ptr<IJobSettings> settings_;
    std::unique_ptr<IJobStatus> status_;
    std::unique_ptr<IJobAccounting> accounting_;
    OptionalEnum<IJobTypes::JobChangeType> type_;
    uint64_t version_;
    int64_t timestamp_;
};

}  // namespace Tolvane

#endif
