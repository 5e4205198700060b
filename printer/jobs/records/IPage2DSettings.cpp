/*
 * Carries page size, rotation and two file names between records of the same kind. A source is
 * first checked for its exact type, then its stamp is taken, then its fields pass one by one
 * through the setters. Clones come from the copy constructor and are detached, so they can be kept
 * without the owner's lock.
 */
#include "printer/jobs/records/IPage2DSettings.h"

namespace Tolvane {

IPage2DSettings::IPage2DSettings() = default;

IPage2DSettings::IPage2DSettings(const Versioning& parent, const std::string& ownerName)
    : JobRecord(parent, ownerName) {}

// IVersioning is a virtual base, so this most derived constructor has to initialise it itself.
IPage2DSettings::IPage2DSettings(const IPage2DSettings& other) : IVersioning(), JobRecord(other) {
    ZVTL_PAGE2D_SETTINGS_FIELDS(ZVTL_RECORD_COPY)
}

void IPage2DSettings::assignObject(const IPage2DSettings* other) {
    const IPage2DSettings* same = sameKind<IPage2DSettings>(other);
    if (same == nullptr) {
        warnIncompatible(kClassName);
        return;
    }
    adoptStamp(*same);
    assignFields(*same);
}

bool IPage2DSettings::isEqual(const IPage2DSettings* other) const {
    const IPage2DSettings* same = sameKind<IPage2DSettings>(other);
    return same != nullptr && equalFields(*same);
}

IPage2DSettings* IPage2DSettings::clone() const {
    return new IPage2DSettings(*this);
}

std::shared_ptr<IPage2DSettings> IPage2DSettings::cloneShared() const {
    return std::make_shared<IPage2DSettings>(*this);
}

std::shared_ptr<IPage2DSettings> IPage2DSettings::createShared(const Versioning& parent,
                                                               const std::string& ownerName) const {
    return std::make_shared<IPage2DSettings>(parent, ownerName);
}

void IPage2DSettings::reset() {
    // The defaults give both sides as 25400 microns, which traces as 1.000 in, 25.4 mm, and
    // rotation 2, named ROTATION_0.
    const IPage2DSettings defaults;
    assignFields(defaults);
}

void IPage2DSettings::assignFields(const IPage2DSettings& other) {
    ZVTL_PAGE2D_SETTINGS_FIELDS(ZVTL_RECORD_ASSIGN)
}

bool IPage2DSettings::equalFields(const IPage2DSettings& other) const {
    return true ZVTL_PAGE2D_SETTINGS_FIELDS(ZVTL_RECORD_EQUAL);
}

}  // namespace Tolvane
