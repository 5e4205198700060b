/*
 * Extends the general job state with the hold reason, the conflict mask and the conflicting page.
 * Public operations accept an IJobStatus pointer, narrow it to this class, and then hand over to
 * the field helpers, which cover the general part as well as this one.
 */
#include "printer/jobs/records/IJob2DPrintStatus.h"

namespace Tolvane {

IJob2DPrintStatus::IJob2DPrintStatus() = default;

IJob2DPrintStatus::IJob2DPrintStatus(const Versioning& parent, const std::string& ownerName)
    : IJobStatus(parent, ownerName) {}

IJob2DPrintStatus::IJob2DPrintStatus(const IJob2DPrintStatus& other) : IVersioning(), IJobStatus(other) {
    ZVTL_JOB2D_PRINT_STATUS_FIELDS(ZVTL_RECORD_COPY)
}

void IJob2DPrintStatus::assignObject(const IJobStatus* other) {
    const IJob2DPrintStatus* same = sameKind<IJob2DPrintStatus>(other);
    if (same == nullptr) {
        warnIncompatible(kClassName);
        return;
    }
    adoptStamp(*same);
    assignFields(*same);
}

bool IJob2DPrintStatus::isEqual(const IJobStatus* other) const {
    const IJob2DPrintStatus* same = sameKind<IJob2DPrintStatus>(other);
    // The null test comes first, so a record of another kind compares unequal and is never
    // dereferenced.
    return same != nullptr && equalFields(*same);
}

IJob2DPrintStatus* IJob2DPrintStatus::clone() const {
    return new IJob2DPrintStatus(*this);
}

std::shared_ptr<IJobStatus> IJob2DPrintStatus::cloneShared() const {
    return std::make_shared<IJob2DPrintStatus>(*this);
}

// Takes nothing from this object but its class, so a caller holding an IJobStatus pointer gets a
// new record of the matching kind.
std::shared_ptr<IJobStatus> IJob2DPrintStatus::createShared(const Versioning& parent,
                                                            const std::string& ownerName) const {
    return std::make_shared<IJob2DPrintStatus>(parent, ownerName);
}

// Goes through assignFields and not assignObject, which would also take over the stamp of the
// temporary.
void IJob2DPrintStatus::reset() {
    const IJob2DPrintStatus defaults;
    assignFields(defaults);
}

void IJob2DPrintStatus::assignFields(const IJob2DPrintStatus& other) {
    IJobStatus::assignFields(other);
    ZVTL_JOB2D_PRINT_STATUS_FIELDS(ZVTL_RECORD_ASSIGN)
}

bool IJob2DPrintStatus::equalFields(const IJob2DPrintStatus& other) const {
    return IJobStatus::equalFields(other) ZVTL_JOB2D_PRINT_STATUS_FIELDS(ZVTL_RECORD_EQUAL);
}

}  // namespace Tolvane
