// The frozen picture of one job that a client reads: identity, copies of the
// job's four records, all taken in one locked moment.
//
// Immutable once built; readable from any thread. Given back exactly once
// through IJob::deleteJobSnapshot of the job that getJob names.
#ifndef ZVTL_PRINTER_IJOBSNAPSHOT_H
#define ZVTL_PRINTER_IJOBSNAPSHOT_H

#include <cstdint>

#include "printer/core/IVersioning.h"
#include "printer/core/OptionalEnum.h"
#include "printer/core/TLUuid.h"
#include "printer/jobs/records/IJobTypes.h"

namespace Tolvane {

class IJob;
class IJobSettings;
class IJobStatus;
class IJobProgress;
class IJobAccounting;

class IJobSnapshot : public virtual IVersioning {
public:
    virtual const OptionalEnum<IJobTypes::Type>& getType() const = 0;
    virtual const TLUuid& getUuid() const = 0;
    virtual int32_t getPriority() const = 0;
    virtual IJobSettings* getSettings() const = 0;
    virtual IJobStatus* getStatus() const = 0;
    virtual IJobProgress* getProgress() const = 0;
    virtual IJobAccounting* getAccounting() const = 0;
    virtual bool isEqual(const IJobSnapshot* other) const = 0;
    virtual bool isDifferent(const IJobSnapshot* other) const = 0;
    // Null when the snapshot has no job.
    virtual IJob* getJob() const = 0;
};

}  // namespace Tolvane

#endif
