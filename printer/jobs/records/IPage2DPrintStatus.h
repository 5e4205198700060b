// The state of a printed page: the copy being printed, after the general page
// state.
//
// A job-model record: the caller holds the owner's lock (lock/unlock on the
// record) around the setters; see JobRecord.h.
#ifndef ZVTL_PRINTER_IPAGE2DPRINTSTATUS_H
#define ZVTL_PRINTER_IPAGE2DPRINTSTATUS_H

#include <cstdint>
#include <memory>
#include <string>

#include "printer/jobs/records/IPage2DStatus.h"

// FIELD(type, Name, member, default, decimals), in declaration order.
#define ZVTL_PAGE2D_PRINT_STATUS_FIELDS(FIELD) FIELD(uint64_t, CopyIndex, copyIndex_, 0, 0)

namespace Tolvane {

class IPage2DPrintStatus : public IPage2DStatus {
public:
    static constexpr const char* kClassName = "IPage2DPrintStatus";

    // Detached, every field at its default.
    IPage2DPrintStatus();
    // Attached to the owner's Versioning, every field at its default.
    IPage2DPrintStatus(const Versioning& parent, const std::string& ownerName);
    // Detached, with other's fields and modification stamp.
    IPage2DPrintStatus(const IPage2DPrintStatus& other);
    IPage2DPrintStatus& operator=(const IPage2DPrintStatus&) = delete;
    ~IPage2DPrintStatus() override = default;

    // Copies every field of a record of exactly this kind, with its stamp;
    // anything else is refused with a warning.
    void assignObject(const IPage2DStatus* other) override;
    // Same kind and equal fields (the owner's name is not compared).
    bool isEqual(const IPage2DStatus* other) const override;
    // A detached copy, owned by the caller.
    IPage2DPrintStatus* clone() const override;
    std::shared_ptr<IPage2DStatus> cloneShared() const override;
    // A default record of this kind attached to parent.
    std::shared_ptr<IPage2DStatus> createShared(const Versioning& parent,
                                                const std::string& ownerName) const override;
    // Every field back to its default; the record keeps its own stamp.
    void reset() override;

    ZVTL_PAGE2D_PRINT_STATUS_FIELDS(ZVTL_RECORD_ACCESSORS)

protected:
    void assignFields(const IPage2DPrintStatus& other);
    bool equalFields(const IPage2DPrintStatus& other) const;

private:
    ZVTL_PAGE2D_PRINT_STATUS_FIELDS(ZVTL_RECORD_MEMBER)
};

}  // namespace Tolvane

#endif
