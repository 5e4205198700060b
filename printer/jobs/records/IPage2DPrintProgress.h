// The progress of a printed page: copies printed and the estimated printing
// time, after the general page progress.
//
// A job-model record: the caller holds the owner's lock (lock/unlock on the
// record) around the setters; see JobRecord.h.
#ifndef ZVTL_PRINTER_IPAGE2DPRINTPROGRESS_H
#define ZVTL_PRINTER_IPAGE2DPRINTPROGRESS_H

#include <cstdint>
#include <memory>
#include <string>

#include "printer/jobs/records/IPage2DProgress.h"

// FIELD(type, Name, member, default, decimals), in declaration order.
#define ZVTL_PAGE2D_PRINT_PROGRESS_FIELDS(FIELD)         \
    FIELD(uint64_t, PrintedCopies, printedCopies_, 0, 0) \
    FIELD(uint64_t, EstimatedPrintingTime, estimatedPrintingTime_, 0, 0)

namespace Tolvane {

class IPage2DPrintProgress : public IPage2DProgress {
public:
    static constexpr const char* kClassName = "IPage2DPrintProgress";

    // Detached, every field at its default.
    IPage2DPrintProgress();
    // Attached to the owner's Versioning, every field at its default.
    IPage2DPrintProgress(const Versioning& parent, const std::string& ownerName);
    // Detached, with other's fields and modification stamp.
    IPage2DPrintProgress(const IPage2DPrintProgress& other);
    IPage2DPrintProgress& operator=(const IPage2DPrintProgress&) = delete;
    ~IPage2DPrintProgress() override = default;

    // Copies every field of a record of exactly this kind, with its stamp;
    // anything else is refused with a warning.
    void assignObject(const IPage2DProgress* other) override;
    // Same kind and equal fields (the owner's name is not compared).
    bool isEqual(const IPage2DProgress* other) const override;
    // A detached copy, owned by the caller.
    IPage2DPrintProgress* clone() const override;
    std::shared_ptr<IPage2DProgress> cloneShared() const override;
    // A default record of this kind attached to parent.
    std::shared_ptr<IPage2DProgress> createShared(const Versioning& parent,
                                                  const std::string& ownerName) const override;
    // Every field back to its default; the record keeps its own stamp.
    void reset() override;

    ZVTL_PAGE2D_PRINT_PROGRESS_FIELDS(ZVTL_RECORD_ACCESSORS)

protected:
    void assignFields(const IPage2DPrintProgress& other);
    bool equalFields(const IPage2DPrintProgress& other) const;

private:
    ZVTL_PAGE2D_PRINT_PROGRESS_FIELDS(ZVTL_RECORD_MEMBER)
};

}  // namespace Tolvane

#endif
