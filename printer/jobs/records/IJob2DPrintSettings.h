// The settings of a print job: copies, printing order, collation and pages per
// copy, after the general job settings.
//
// A job-model record: the caller holds the owner's lock (lock/unlock on the
// record) around the setters; see JobRecord.h.
#ifndef ZVTL_PRINTER_IJOB2DPRINTSETTINGS_H
#define ZVTL_PRINTER_IJOB2DPRINTSETTINGS_H

#include <cstdint>
#include <memory>
#include <string>

#include "printer/core/OptionalEnum.h"
#include "printer/jobs/records/IJobSettings.h"
#include "printer/jobs/records/JobPrintTypes.h"
#include "printer/jobs/records/JobTypesText.h"

// FIELD(type, Name, member, default, decimals), in declaration order.
#define ZVTL_JOB2D_PRINT_SETTINGS_FIELDS(FIELD)                                                          \
    FIELD(uint64_t, Copies, copies_, 0, 0)                                                               \
    FIELD(OptionalEnum<PrintingOrder>, PrintingOrder, printingOrder_,                                    \
          (OptionalEnum<PrintingOrder>(true, 4)), 0)                                                     \
    FIELD(OptionalEnum<CollateType>, CollateType, collateType_, (OptionalEnum<CollateType>(true, 1)), 0) \
    FIELD(uint64_t, PagesPerCopy, pagesPerCopy_, 0, 0)

namespace Tolvane {

class IJob2DPrintSettings : public IJobSettings {
public:
    static constexpr const char* kClassName = "IJob2DPrintSettings";

    // Detached, every field at its default.
    IJob2DPrintSettings();
    // Attached to the owner's Versioning, every field at its default.
    IJob2DPrintSettings(const Versioning& parent, const std::string& ownerName);
    // Detached, with other's fields and modification stamp.
    IJob2DPrintSettings(const IJob2DPrintSettings& other);
    IJob2DPrintSettings& operator=(const IJob2DPrintSettings&) = delete;
    ~IJob2DPrintSettings() override = default;

    // Copies every field of a record of exactly this kind, with its stamp;
    // anything else is refused with a warning.
    void assignObject(const IJobSettings* other) override;
    // Same kind and equal fields (the owner's name is not compared).
    bool isEqual(const IJobSettings* other) const override;
    // A detached copy, owned by the caller.
    IJob2DPrintSettings* clone() const override;
    std::shared_ptr<IJobSettings> cloneShared() const override;
    // A default record of this kind attached to parent.
    std::shared_ptr<IJobSettings> createShared(const Versioning& parent,
                                               const std::string& ownerName) const override;
    // Every field back to its default; the record keeps its own stamp.
    void reset() override;

    ZVTL_JOB2D_PRINT_SETTINGS_FIELDS(ZVTL_RECORD_ACCESSORS)

protected:
    void assignFields(const IJob2DPrintSettings& other);
    bool equalFields(const IJob2DPrintSettings& other) const;

private:
    ZVTL_JOB2D_PRINT_SETTINGS_FIELDS(ZVTL_RECORD_MEMBER)
};

}  // namespace Tolvane

#endif
