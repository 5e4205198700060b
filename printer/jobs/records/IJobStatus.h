// The state of one job and how it completed.
//
// A job-model record: the caller holds the owner's lock (lock/unlock on the
// record) around the setters; see JobRecord.h.
#ifndef ZVTL_PRINTER_IJOBSTATUS_H
#define ZVTL_PRINTER_IJOBSTATUS_H

#include <cstdint>
#include <memory>
#include <string>

#include "printer/core/OptionalEnum.h"
#include "printer/core/Versioning.h"
#include "printer/jobs/records/IJobTypes.h"
#include "printer/jobs/records/JobRecord.h"
#include "printer/jobs/records/JobTypesText.h"

// FIELD(type, Name, member, default, decimals), in declaration order.
#define ZVTL_JOB_STATUS_FIELDS(FIELD)                                                        \
    FIELD(OptionalEnum<IJobTypes::JobStatus>, JobStatus, jobStatus_,                         \
          (OptionalEnum<IJobTypes::JobStatus>(true, 2)), 0)                                  \
    FIELD(OptionalEnum<IJobTypes::JobCompletionStatus>, CompletionStatus, completionStatus_, \
          (OptionalEnum<IJobTypes::JobCompletionStatus>(true, 1)), 0)

namespace Tolvane {

class IJobStatus : public JobRecord {
public:
    static constexpr const char* kClassName = "IJobStatus";

    // Detached, every field at its default.
    IJobStatus();
    // Attached to the owner's Versioning, every field at its default.
    IJobStatus(const Versioning& parent, const std::string& ownerName);
    // Detached, with other's fields and modification stamp.
    IJobStatus(const IJobStatus& other);
    IJobStatus& operator=(const IJobStatus&) = delete;
    ~IJobStatus() override = default;

    // Copies every field of a record of exactly this kind, with its stamp;
    // anything else is refused with a warning.
    virtual void assignObject(const IJobStatus* other);
    // Same kind and equal fields (the owner's name is not compared).
    virtual bool isEqual(const IJobStatus* other) const;
    // A detached copy, owned by the caller.
    virtual IJobStatus* clone() const;
    virtual std::shared_ptr<IJobStatus> cloneShared() const;
    // A default record of this kind attached to parent.
    virtual std::shared_ptr<IJobStatus> createShared(const Versioning& parent,
                                                     const std::string& ownerName) const;
    // Every field back to its default; the record keeps its own stamp.
    virtual void reset();
    // Records without times have nothing to shift.
    virtual void shiftTimestamps(int64_t /*offsetSeconds*/) {}

    ZVTL_JOB_STATUS_FIELDS(ZVTL_RECORD_ACCESSORS)

protected:
    void assignFields(const IJobStatus& other);
    bool equalFields(const IJobStatus& other) const;

private:
    ZVTL_JOB_STATUS_FIELDS(ZVTL_RECORD_MEMBER)
};

}  // namespace Tolvane

#endif
