/*
 * Carries the print choices of a page on top of the general page settings. The twelve fields live
 * in one macro list in the header, and each operation here expands that list, which keeps copy,
 * assignment and comparison in step. Assignment replaces the whole record, inherited settings
 * included; there is no merging of single fields.
 */
#include "printer/jobs/records/IPage2DPrintSettings.h"

namespace Tolvane {

IPage2DPrintSettings::IPage2DPrintSettings() = default;

IPage2DPrintSettings::IPage2DPrintSettings(const Versioning& parent, const std::string& ownerName)
    : IPage2DSettings(parent, ownerName) {}

IPage2DPrintSettings::IPage2DPrintSettings(const IPage2DPrintSettings& other)
    : IVersioning(), IPage2DSettings(other) {
    ZVTL_PAGE2D_PRINT_SETTINGS_FIELDS(ZVTL_RECORD_COPY)
}

void IPage2DPrintSettings::assignObject(const IPage2DSettings* other) {
    const IPage2DPrintSettings* same = sameKind<IPage2DPrintSettings>(other);
    if (same == nullptr) {
        warnIncompatible(kClassName);
        return;
    }
    adoptStamp(*same);
    assignFields(*same);
}

bool IPage2DPrintSettings::isEqual(const IPage2DSettings* other) const {
    const IPage2DPrintSettings* same = sameKind<IPage2DPrintSettings>(other);
    return same != nullptr && equalFields(*same);
}

// The covariant return type gives callers who know the print kind a usable pointer without a cast.
// The copy is made with new, so the caller has to delete it.
IPage2DPrintSettings* IPage2DPrintSettings::clone() const {
    return new IPage2DPrintSettings(*this);
}

std::shared_ptr<IPage2DSettings> IPage2DPrintSettings::cloneShared() const {
    return std::make_shared<IPage2DPrintSettings>(*this);
}

// Starts from default settings, not from this object's; use cloneShared to keep the current
// values.
std::shared_ptr<IPage2DSettings> IPage2DPrintSettings::createShared(const Versioning& parent,
                                                                    const std::string& ownerName) const {
    return std::make_shared<IPage2DPrintSettings>(parent, ownerName);
}

// Copies returns to 0, not 1, and the media type and category become empty strings. PrintQuality
// goes to the default built with 2 and ColorMode to the one built with 1.
void IPage2DPrintSettings::reset() {
    const IPage2DPrintSettings defaults;
    assignFields(defaults);
}

void IPage2DPrintSettings::assignFields(const IPage2DPrintSettings& other) {
    IPage2DSettings::assignFields(other);
    ZVTL_PAGE2D_PRINT_SETTINGS_FIELDS(ZVTL_RECORD_ASSIGN)
}

bool IPage2DPrintSettings::equalFields(const IPage2DPrintSettings& other) const {
    return IPage2DSettings::equalFields(other) ZVTL_PAGE2D_PRINT_SETTINGS_FIELDS(ZVTL_RECORD_EQUAL);
}

}  // namespace Tolvane
