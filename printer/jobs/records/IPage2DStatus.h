// The state of one page, told with the job states, and how it completed.
//
// A job-model record: the caller holds the owner's lock (lock/unlock on the
// record) around the setters; see JobRecord.h.
#ifndef ZVTL_PRINTER_IPAGE2DSTATUS_H
#define ZVTL_PRINTER_IPAGE2DSTATUS_H

#include <cstdint>
#include <memory>
#include <string>

#include "printer/core/OptionalEnum.h"
#include "printer/core/Versioning.h"
#include "printer/jobs/records/IJobTypes.h"
#include "printer/jobs/records/JobRecord.h"
#include "printer/jobs/records/JobTypesText.h"

// FIELD(type, Name, member, default, decimals), in declaration order.
#define ZVTL_PAGE2D_STATUS_FIELDS(FIELD)                                                     \
    FIELD(OptionalEnum<IJobTypes::JobStatus>, Status, status_,                               \
          (OptionalEnum<IJobTypes::JobStatus>(true, 2)), 0)                                  \
    FIELD(OptionalEnum<IJobTypes::JobCompletionStatus>, CompletionStatus, completionStatus_, \
          (OptionalEnum<IJobTypes::JobCompletionStatus>(true, 1)), 0)

namespace Tolvane {

class IPage2DStatus : public JobRecord {
public:
    static constexpr const char* kClassName = "IPage2DStatus";

    // Detached, every field at its default.
    IPage2DStatus();
    // Attached to the owner's Versioning, every field at its default.
    IPage2DStatus(const Versioning& parent, const std::string& ownerName);
    // Detached, with other's fields and modification stamp.
    IPage2DStatus(const IPage2DStatus& other);
    IPage2DStatus& operator=(const IPage2DStatus&) = delete;
    ~IPage2DStatus() override = default;

    // Copies every field of a record of exactly this kind, with its stamp;
    // anything else is refused with a warning.
    virtual void assignObject(const IPage2DStatus* other);
    // Same kind and equal fields (the owner's name is not compared).
    virtual bool isEqual(const IPage2DStatus* other) const;
    // A detached copy, owned by the caller.
    virtual IPage2DStatus* clone() const;
    virtual std::shared_ptr<IPage2DStatus> cloneShared() const;
    // A default record of this kind attached to parent.
    virtual std::shared_ptr<IPage2DStatus> createShared(const Versioning& parent,
                                                        const std::string& ownerName) const;
    // Every field back to its default; the record keeps its own stamp.
    virtual void reset();
    // Records without times have nothing to shift.
    virtual void shiftTimestamps(int64_t /*offsetSeconds*/) {}

    ZVTL_PAGE2D_STATUS_FIELDS(ZVTL_RECORD_ACCESSORS)

protected:
    void assignFields(const IPage2DStatus& other);
    bool equalFields(const IPage2DStatus& other) const;

private:
    ZVTL_PAGE2D_STATUS_FIELDS(ZVTL_RECORD_MEMBER)
};

}  // namespace Tolvane

#endif
