// The accounting of a print job: when it arrived and started printing, and the
// media and ink it consumed, after the general job accounting.
//
// A job-model record: the caller holds the owner's lock (lock/unlock on the
// record) around the setters; see JobRecord.h.
#ifndef ZVTL_PRINTER_IJOB2DPRINTACCOUNTING_H
#define ZVTL_PRINTER_IJOB2DPRINTACCOUNTING_H

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "printer/core/InkConsumption.h"
#include "printer/core/MediaConsumption.h"
#include "printer/jobs/records/IJobAccounting.h"

// FIELD(type, Name, member, default, decimals), in declaration order.
#define ZVTL_JOB2D_PRINT_ACCOUNTING_FIELDS(FIELD)                                    \
    FIELD(int64_t, ArrivalTimestamp, arrivalTimestamp_, 0, 0)                        \
    FIELD(int64_t, PrintingTimestamp, printingTimestamp_, 0, 0)                      \
    FIELD(std::vector<MediaConsumption>, MediaConsumption, mediaConsumption_, {}, 0) \
    FIELD(std::vector<InkConsumption>, InkConsumption, inkConsumption_, {}, 0)

namespace Tolvane {

class IJob2DPrintAccounting : public IJobAccounting {
public:
    static constexpr const char* kClassName = "IJob2DPrintAccounting";

    // Detached, every field at its default.
    IJob2DPrintAccounting();
    // Attached to the owner's Versioning, every field at its default.
    IJob2DPrintAccounting(const Versioning& parent, const std::string& ownerName);
    // Detached, with other's fields and modification stamp.
    IJob2DPrintAccounting(const IJob2DPrintAccounting& other);
    IJob2DPrintAccounting& operator=(const IJob2DPrintAccounting&) = delete;
    ~IJob2DPrintAccounting() override = default;

    // Copies every field of a record of exactly this kind, with its stamp;
    // anything else is refused with a warning.
    void assignObject(const IJobAccounting* other) override;
    // Same kind and equal fields (the owner's name is not compared).
    bool isEqual(const IJobAccounting* other) const override;
    // A detached copy, owned by the caller.
    IJob2DPrintAccounting* clone() const override;
    std::shared_ptr<IJobAccounting> cloneShared() const override;
    // A default record of this kind attached to parent.
    std::shared_ptr<IJobAccounting> createShared(const Versioning& parent,
                                                 const std::string& ownerName) const override;
    // Every field back to its default; the record keeps its own stamp.
    void reset() override;
    // The general record's times first, then these.
    void shiftTimestamps(int64_t offsetSeconds) override;

    ZVTL_JOB2D_PRINT_ACCOUNTING_FIELDS(ZVTL_RECORD_ACCESSORS)

protected:
    void assignFields(const IJob2DPrintAccounting& other);
    bool equalFields(const IJob2DPrintAccounting& other) const;

private:
    ZVTL_JOB2D_PRINT_ACCOUNTING_FIELDS(ZVTL_RECORD_MEMBER)
};

}  // namespace Tolvane

#endif
