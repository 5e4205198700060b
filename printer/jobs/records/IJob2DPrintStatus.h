// The state of a print job: why it is held, what conflicts stop it and the page
// that conflicts, after the general job state.
//
// A job-model record: the caller holds the owner's lock (lock/unlock on the
// record) around the setters; see JobRecord.h.
#ifndef ZVTL_PRINTER_IJOB2DPRINTSTATUS_H
#define ZVTL_PRINTER_IJOB2DPRINTSTATUS_H

#include <cstdint>
#include <memory>
#include <string>

#include "printer/core/OptionalEnum.h"
#include "printer/jobs/records/ConflictMask.h"
#include "printer/jobs/records/IJobStatus.h"
#include "printer/jobs/records/JobPrintTypes.h"
#include "printer/jobs/records/JobTypesText.h"

// FIELD(type, Name, member, default, decimals), in declaration order.
#define ZVTL_JOB2D_PRINT_STATUS_FIELDS(FIELD)                                                        \
    FIELD(OptionalEnum<HoldReason>, HoldReason, holdReason_, (OptionalEnum<HoldReason>(true, 1)), 0) \
    FIELD(ConflictMask, ConflictMask, conflictMask_, ConflictMask(0), 0)                             \
    FIELD(uint64_t, ConflictingPage, conflictingPage_, 0, 0)

namespace Tolvane {

class IJob2DPrintStatus : public IJobStatus {
public:
    static constexpr const char* kClassName = "IJob2DPrintStatus";

    // Detached, every field at its default.
    IJob2DPrintStatus();
    // Attached to the owner's Versioning, every field at its default.
    IJob2DPrintStatus(const Versioning& parent, const std::string& ownerName);
    // Detached, with other's fields and modification stamp.
    IJob2DPrintStatus(const IJob2DPrintStatus& other);
    IJob2DPrintStatus& operator=(const IJob2DPrintStatus&) = delete;
    ~IJob2DPrintStatus() override = default;

    // Copies every field of a record of exactly this kind, with its stamp;
    // anything else is refused with a warning.
    void assignObject(const IJobStatus* other) override;
    // Same kind and equal fields (the owner's name is not compared).
    bool isEqual(const IJobStatus* other) const override;
    // A detached copy, owned by the caller.
    IJob2DPrintStatus* clone() const override;
    std::shared_ptr<IJobStatus> cloneShared() const override;
    // A default record of this kind attached to parent.
    std::shared_ptr<IJobStatus> createShared(const Versioning& parent,
                                             const std::string& ownerName) const override;
    // Every field back to its default; the record keeps its own stamp.
    void reset() override;

    ZVTL_JOB2D_PRINT_STATUS_FIELDS(ZVTL_RECORD_ACCESSORS)

protected:
    void assignFields(const IJob2DPrintStatus& other);
    bool equalFields(const IJob2DPrintStatus& other) const;

private:
    ZVTL_JOB2D_PRINT_STATUS_FIELDS(ZVTL_RECORD_MEMBER)
};

}  // namespace Tolvane

#endif
