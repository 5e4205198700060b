// The settings of a printed page: copies, media, folding, quality and colour,
// after the general page settings.
//
// A job-model record: the caller holds the owner's lock (lock/unlock on the
// record) around the setters; see JobRecord.h.
#ifndef ZVTL_PRINTER_IPAGE2DPRINTSETTINGS_H
#define ZVTL_PRINTER_IPAGE2DPRINTSETTINGS_H

#include <cstdint>
#include <memory>
#include <string>

#include "printer/core/OptionalEnum.h"
#include "printer/jobs/records/IPage2DSettings.h"
#include "printer/jobs/records/JobMediaTypes.h"
#include "printer/jobs/records/JobPrintTypes.h"
#include "printer/jobs/records/JobTypesText.h"

// FIELD(type, Name, member, default, decimals), in declaration order.
#define ZVTL_PAGE2D_PRINT_SETTINGS_FIELDS(FIELD)                                                             \
    FIELD(uint64_t, Copies, copies_, 0, 0)                                                                   \
    FIELD(OptionalEnum<IMediaSystemTypes::InputId>, MediaSource, mediaSource_,                               \
          (OptionalEnum<IMediaSystemTypes::InputId>(true, 1)), 0)                                            \
    FIELD(OptionalEnum<IMediaSystemTypes::OutputId>, MediaDestination, mediaDestination_,                    \
          (OptionalEnum<IMediaSystemTypes::OutputId>(true, 1)), 0)                                           \
    FIELD(OptionalEnum<FoldingStyleType>, FoldingStyle, foldingStyle_,                                       \
          (OptionalEnum<FoldingStyleType>(true, 1)), 0)                                                      \
    FIELD(OptionalEnum<IMediaSystemTypes::FolderFoldingStyleConfig>, FoldingStyleStandard,                   \
          foldingStyleStandard_, (OptionalEnum<IMediaSystemTypes::FolderFoldingStyleConfig>(true, 0)), 0)    \
    FIELD(uint32_t, FoldingStyleID, foldingStyleID_, 0, 0)                                                   \
    FIELD(std::string, MediaType, mediaType_, std::string(), 0)                                              \
    FIELD(std::string, MediaCategory, mediaCategory_, std::string(), 0)                                      \
    FIELD(OptionalEnum<PrintQuality>, PrintQuality, printQuality_, (OptionalEnum<PrintQuality>(true, 2)), 0) \
    FIELD(bool, Economode, economode_, false, 0)                                                             \
    FIELD(bool, MaximumDetail, maximumDetail_, false, 0)                                                     \
    FIELD(OptionalEnum<ColorMode>, ColorMode, colorMode_, (OptionalEnum<ColorMode>(true, 1)), 0)

namespace Tolvane {

class IPage2DPrintSettings : public IPage2DSettings {
public:
    static constexpr const char* kClassName = "IPage2DPrintSettings";

    // Detached, every field at its default.
    IPage2DPrintSettings();
    // Attached to the owner's Versioning, every field at its default.
    IPage2DPrintSettings(const Versioning& parent, const std::string& ownerName);
    // Detached, with other's fields and modification stamp.
    IPage2DPrintSettings(const IPage2DPrintSettings& other);
    IPage2DPrintSettings& operator=(const IPage2DPrintSettings&) = delete;
    ~IPage2DPrintSettings() override = default;

    // Copies every field of a record of exactly this kind, with its stamp;
    // anything else is refused with a warning.
    void assignObject(const IPage2DSettings* other) override;
    // Same kind and equal fields (the owner's name is not compared).
    bool isEqual(const IPage2DSettings* other) const override;
    // A detached copy, owned by the caller.
    IPage2DPrintSettings* clone() const override;
    std::shared_ptr<IPage2DSettings> cloneShared() const override;
    // A default record of this kind attached to parent.
    std::shared_ptr<IPage2DSettings> createShared(const Versioning& parent,
                                                  const std::string& ownerName) const override;
    // Every field back to its default; the record keeps its own stamp.
    void reset() override;

    ZVTL_PAGE2D_PRINT_SETTINGS_FIELDS(ZVTL_RECORD_ACCESSORS)

protected:
    void assignFields(const IPage2DPrintSettings& other);
    bool equalFields(const IPage2DPrintSettings& other) const;

private:
    ZVTL_PAGE2D_PRINT_SETTINGS_FIELDS(ZVTL_RECORD_MEMBER)
};

}  // namespace Tolvane

#endif
