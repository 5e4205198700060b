// The progress of a print job: pages and copies printed and the estimated
// printing time, after the general job progress.
//
// A job-model record: the caller holds the owner's lock (lock/unlock on the
// record) around the setters; see JobRecord.h.
#ifndef ZVTL_PRINTER_IJOB2DPRINTPROGRESS_H
#define ZVTL_PRINTER_IJOB2DPRINTPROGRESS_H

#include <cstdint>
#include <memory>
#include <string>

#include "printer/jobs/records/IJobProgress.h"

// FIELD(type, Name, member, default, decimals), in declaration order.
#define ZVTL_JOB2D_PRINT_PROGRESS_FIELDS(FIELD)                              \
    FIELD(uint64_t, PrintedPages, printedPages_, 0, 0)                       \
    FIELD(uint64_t, PrintedPagesCurrentCopy, printedPagesCurrentCopy_, 0, 0) \
    FIELD(uint64_t, PrintedCopies, printedCopies_, 0, 0)                     \
    FIELD(uint64_t, EstimatedPrintingTime, estimatedPrintingTime_, 0, 0)

namespace Tolvane {

class IJob2DPrintProgress : public IJobProgress {
public:
    static constexpr const char* kClassName = "IJob2DPrintProgress";

    // Detached, every field at its default.
    IJob2DPrintProgress();
    // Attached to the owner's Versioning, every field at its default.
    IJob2DPrintProgress(const Versioning& parent, const std::string& ownerName);
    // Detached, with other's fields and modification stamp.
    IJob2DPrintProgress(const IJob2DPrintProgress& other);
    IJob2DPrintProgress& operator=(const IJob2DPrintProgress&) = delete;
    ~IJob2DPrintProgress() override = default;

    // Copies every field of a record of exactly this kind, with its stamp;
    // anything else is refused with a warning.
    void assignObject(const IJobProgress* other) override;
    // Same kind and equal fields (the owner's name is not compared).
    bool isEqual(const IJobProgress* other) const override;
    // A detached copy, owned by the caller.
    IJob2DPrintProgress* clone() const override;
    std::shared_ptr<IJobProgress> cloneShared() const override;
    // A default record of this kind attached to parent.
    std::shared_ptr<IJobProgress> createShared(const Versioning& parent,
                                               const std::string& ownerName) const override;
    // Every field back to its default; the record keeps its own stamp.
    void reset() override;

    ZVTL_JOB2D_PRINT_PROGRESS_FIELDS(ZVTL_RECORD_ACCESSORS)

protected:
    void assignFields(const IJob2DPrintProgress& other);
    bool equalFields(const IJob2DPrintProgress& other) const;

private:
    ZVTL_JOB2D_PRINT_PROGRESS_FIELDS(ZVTL_RECORD_MEMBER)
};

}  // namespace Tolvane

#endif
