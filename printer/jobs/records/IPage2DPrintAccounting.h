// The accounting of a printed page: the media source and destination used, the
// media and ink consumed and the pixel coverage. A fresh record names the roll
// and the basket, where fresh print settings name "Default".
//
// A job-model record: the caller holds the owner's lock (lock/unlock on the
// record) around the setters; see JobRecord.h.
#ifndef ZVTL_PRINTER_IPAGE2DPRINTACCOUNTING_H
#define ZVTL_PRINTER_IPAGE2DPRINTACCOUNTING_H

#include <memory>
#include <string>
#include <vector>

#include "printer/core/InkConsumption.h"
#include "printer/core/MediaConsumption.h"
#include "printer/core/OptionalEnum.h"
#include "printer/jobs/records/IPage2DAccounting.h"
#include "printer/jobs/records/JobMediaTypes.h"

// FIELD(type, Name, member, default, decimals), in declaration order.
#define ZVTL_PAGE2D_PRINT_ACCOUNTING_FIELDS(FIELD)                                                \
    FIELD(OptionalEnum<IMediaSystemTypes::InputId>, MediaSourceUsed, mediaSourceUsed_,            \
          (OptionalEnum<IMediaSystemTypes::InputId>(true, 2)), 0)                                 \
    FIELD(OptionalEnum<IMediaSystemTypes::OutputId>, MediaDestinationUsed, mediaDestinationUsed_, \
          (OptionalEnum<IMediaSystemTypes::OutputId>(true, 6)), 0)                                \
    FIELD(std::vector<MediaConsumption>, MediaConsumption, mediaConsumption_, {}, 0)              \
    FIELD(std::vector<InkConsumption>, InkConsumption, inkConsumption_, {}, 0)                    \
    FIELD(double, GrayPixelCoverage, grayPixelCoverage_, 0.0, 6)                                  \
    FIELD(double, ColorPixelCoverage, colorPixelCoverage_, 0.0, 6)

namespace Tolvane {

class IPage2DPrintAccounting : public IPage2DAccounting {
public:
    static constexpr const char* kClassName = "IPage2DPrintAccounting";

    // Detached, every field at its default.
    IPage2DPrintAccounting();
    // Attached to the owner's Versioning, every field at its default.
    IPage2DPrintAccounting(const Versioning& parent, const std::string& ownerName);
    // Detached, with other's fields and modification stamp.
    IPage2DPrintAccounting(const IPage2DPrintAccounting& other);
    IPage2DPrintAccounting& operator=(const IPage2DPrintAccounting&) = delete;
    ~IPage2DPrintAccounting() override = default;

    // Copies every field of a record of exactly this kind, with its stamp;
    // anything else is refused with a warning.
    void assignObject(const IPage2DAccounting* other) override;
    // Same kind and equal fields (the owner's name is not compared).
    bool isEqual(const IPage2DAccounting* other) const override;
    // A detached copy, owned by the caller.
    IPage2DPrintAccounting* clone() const override;
    std::shared_ptr<IPage2DAccounting> cloneShared() const override;
    // A default record of this kind attached to parent.
    std::shared_ptr<IPage2DAccounting> createShared(const Versioning& parent,
                                                    const std::string& ownerName) const override;
    // Every field back to its default; the record keeps its own stamp.
    void reset() override;

    ZVTL_PAGE2D_PRINT_ACCOUNTING_FIELDS(ZVTL_RECORD_ACCESSORS)

protected:
    void assignFields(const IPage2DPrintAccounting& other);
    bool equalFields(const IPage2DPrintAccounting& other) const;

private:
    ZVTL_PAGE2D_PRINT_ACCOUNTING_FIELDS(ZVTL_RECORD_MEMBER)
};

}  // namespace Tolvane

#endif
