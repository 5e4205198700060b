/*
 * Holds the general settings of a job and is the base for more specific settings records, which
 * reuse its field helpers for this part.
 */
#include "printer/jobs/records/IJobSettings.h"

namespace Tolvane {

IJobSettings::IJobSettings() = default;

IJobSettings::IJobSettings(const Versioning& parent, const std::string& ownerName)
    : JobRecord(parent, ownerName) {}

IJobSettings::IJobSettings(const IJobSettings& other) : IVersioning(), JobRecord(other) {
    ZVTL_JOB_SETTINGS_FIELDS(ZVTL_RECORD_COPY)
}

void IJobSettings::assignObject(const IJobSettings* other) {
    const IJobSettings* same = sameKind<IJobSettings>(other);
    if (same == nullptr) {
        warnIncompatible(kClassName);
        return;
    }
    adoptStamp(*same);
    assignFields(*same);
}

bool IJobSettings::isEqual(const IJobSettings* other) const {
    const IJobSettings* same = sameKind<IJobSettings>(other);
    return same != nullptr && equalFields(*same);
}

// A derived class must override this to keep its own fields in the copy.
IJobSettings* IJobSettings::clone() const {
    return new IJobSettings(*this);
}

std::shared_ptr<IJobSettings> IJobSettings::cloneShared() const {
    return std::make_shared<IJobSettings>(*this);
}

std::shared_ptr<IJobSettings> IJobSettings::createShared(const Versioning& parent,
                                                         const std::string& ownerName) const {
    return std::make_shared<IJobSettings>(parent, ownerName);
}

// The text fields become empty, while the job source returns to 5 and the privacy level to 1.
void IJobSettings::reset() {
    const IJobSettings defaults;
    assignFields(defaults);
}

void IJobSettings::assignFields(const IJobSettings& other) {
    ZVTL_JOB_SETTINGS_FIELDS(ZVTL_RECORD_ASSIGN)
}

// Stays non-virtual and compares just this class's fields; the check that both records are of one
// kind belongs to isEqual.
bool IJobSettings::equalFields(const IJobSettings& other) const {
    return true ZVTL_JOB_SETTINGS_FIELDS(ZVTL_RECORD_EQUAL);
}

}  // namespace Tolvane
