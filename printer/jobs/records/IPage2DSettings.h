// The general settings of one page: its size, rotation, and the preview and
// thumbnail files.
//
// A job-model record: the caller holds the owner's lock (lock/unlock on the
// record) around the setters; see JobRecord.h.
#ifndef ZVTL_PRINTER_IPAGE2DSETTINGS_H
#define ZVTL_PRINTER_IPAGE2DSETTINGS_H

#include <cstdint>
#include <memory>
#include <string>

#include "printer/core/Length.h"
#include "printer/core/OptionalEnum.h"
#include "printer/core/Versioning.h"
#include "printer/jobs/records/IJobTypes.h"
#include "printer/jobs/records/JobRecord.h"
#include "printer/jobs/records/JobTypesText.h"

// FIELD(type, Name, member, default, decimals), in declaration order.
#define ZVTL_PAGE2D_SETTINGS_FIELDS(FIELD)                            \
    FIELD(Length, PageWidth, pageWidth_, (Length(25400.0, 0.0)), 0)   \
    FIELD(Length, PageHeight, pageHeight_, (Length(25400.0, 0.0)), 0) \
    FIELD(OptionalEnum<IJobTypes::RotationType>, Rotation, rotation_, \
          (OptionalEnum<IJobTypes::RotationType>(true, 2)), 0)        \
    FIELD(std::string, PreviewFile, previewFile_, std::string(), 0)   \
    FIELD(std::string, ThumbnailFile, thumbnailFile_, std::string(), 0)

namespace Tolvane {

class IPage2DSettings : public JobRecord {
public:
    static constexpr const char* kClassName = "IPage2DSettings";

    // Detached, every field at its default.
    IPage2DSettings();
    // Attached to the owner's Versioning, every field at its default.
    IPage2DSettings(const Versioning& parent, const std::string& ownerName);
    // Detached, with other's fields and modification stamp.
    IPage2DSettings(const IPage2DSettings& other);
    IPage2DSettings& operator=(const IPage2DSettings&) = delete;
    ~IPage2DSettings() override = default;

    // Copies every field of a record of exactly this kind, with its stamp;
    // anything else is refused with a warning.
    virtual void assignObject(const IPage2DSettings* other);
    // Same kind and equal fields (the owner's name is not compared).
    virtual bool isEqual(const IPage2DSettings* other) const;
    // A detached copy, owned by the caller.
    virtual IPage2DSettings* clone() const;
    virtual std::shared_ptr<IPage2DSettings> cloneShared() const;
    // A default record of this kind attached to parent.
    virtual std::shared_ptr<IPage2DSettings> createShared(const Versioning& parent,
                                                          const std::string& ownerName) const;
    // Every field back to its default; the record keeps its own stamp.
    virtual void reset();
    // Records without times have nothing to shift.
    virtual void shiftTimestamps(int64_t /*offsetSeconds*/) {}

    ZVTL_PAGE2D_SETTINGS_FIELDS(ZVTL_RECORD_ACCESSORS)

protected:
    void assignFields(const IPage2DSettings& other);
    bool equalFields(const IPage2DSettings& other) const;

private:
    ZVTL_PAGE2D_SETTINGS_FIELDS(ZVTL_RECORD_MEMBER)
};

}  // namespace Tolvane

#endif
