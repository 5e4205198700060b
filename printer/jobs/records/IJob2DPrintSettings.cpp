/*
 * Extends the general job settings with copies, order, collation and pages per copy. Assigning,
 * resetting and comparing all end in the two helpers at the bottom, which handle the IJobSettings
 * part first and then the fields listed here. The header's field list drives both halves of that
 * work for this class.
 */
#include "printer/jobs/records/IJob2DPrintSettings.h"

namespace Tolvane {

IJob2DPrintSettings::IJob2DPrintSettings() = default;

IJob2DPrintSettings::IJob2DPrintSettings(const Versioning& parent, const std::string& ownerName)
    : IJobSettings(parent, ownerName) {}

IJob2DPrintSettings::IJob2DPrintSettings(const IJob2DPrintSettings& other)
    : IVersioning(), IJobSettings(other) {
    ZVTL_JOB2D_PRINT_SETTINGS_FIELDS(ZVTL_RECORD_COPY)
}

void IJob2DPrintSettings::assignObject(const IJobSettings* other) {
    const IJob2DPrintSettings* same = sameKind<IJob2DPrintSettings>(other);
    if (same == nullptr) {
        warnIncompatible(kClassName);
        return;
    }
    // Reached only after the kind check, so a refused record leaves both stamp and fields as they
    // were.
    adoptStamp(*same);
    assignFields(*same);
}

bool IJob2DPrintSettings::isEqual(const IJobSettings* other) const {
    const IJob2DPrintSettings* same = sameKind<IJob2DPrintSettings>(other);
    return same != nullptr && equalFields(*same);
}

IJob2DPrintSettings* IJob2DPrintSettings::clone() const {
    return new IJob2DPrintSettings(*this);
}

std::shared_ptr<IJobSettings> IJob2DPrintSettings::cloneShared() const {
    return std::make_shared<IJob2DPrintSettings>(*this);
}

std::shared_ptr<IJobSettings> IJob2DPrintSettings::createShared(const Versioning& parent,
                                                                const std::string& ownerName) const {
    return std::make_shared<IJob2DPrintSettings>(parent, ownerName);
}

// Defaults need not be zero: a record with 3 copies goes back to 0 copies, but its printing order
// goes back to 4 and its collation to 1.
void IJob2DPrintSettings::reset() {
    const IJob2DPrintSettings defaults;
    assignFields(defaults);
}

void IJob2DPrintSettings::assignFields(const IJob2DPrintSettings& other) {
    IJobSettings::assignFields(other);
    ZVTL_JOB2D_PRINT_SETTINGS_FIELDS(ZVTL_RECORD_ASSIGN)
}

bool IJob2DPrintSettings::equalFields(const IJob2DPrintSettings& other) const {
    return IJobSettings::equalFields(other) ZVTL_JOB2D_PRINT_SETTINGS_FIELDS(ZVTL_RECORD_EQUAL);
}

}  // namespace Tolvane
