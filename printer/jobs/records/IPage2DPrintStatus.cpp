/*
 * Tracks which copy of a page is printing, alongside the general page state. The single extra
 * field goes through the same macro expansions as a longer list would, so further fields need only
 * a header entry. Updates from another record pass the kind check, take its stamp and then its
 * fields, base level first.
 */
#include "printer/jobs/records/IPage2DPrintStatus.h"

namespace Tolvane {

IPage2DPrintStatus::IPage2DPrintStatus() = default;

IPage2DPrintStatus::IPage2DPrintStatus(const Versioning& parent, const std::string& ownerName)
    : IPage2DStatus(parent, ownerName) {}

IPage2DPrintStatus::IPage2DPrintStatus(const IPage2DPrintStatus& other)
    : IVersioning(), IPage2DStatus(other) {
    ZVTL_PAGE2D_PRINT_STATUS_FIELDS(ZVTL_RECORD_COPY)
}

void IPage2DPrintStatus::assignObject(const IPage2DStatus* other) {
    const IPage2DPrintStatus* same = sameKind<IPage2DPrintStatus>(other);
    if (same == nullptr) {
        warnIncompatible(kClassName);
        return;
    }
    adoptStamp(*same);
    assignFields(*same);
}

// Both levels have to match: two records with the same general state but CopyIndex 0 and 1 are
// different.
bool IPage2DPrintStatus::isEqual(const IPage2DStatus* other) const {
    const IPage2DPrintStatus* same = sameKind<IPage2DPrintStatus>(other);
    return same != nullptr && equalFields(*same);
}

IPage2DPrintStatus* IPage2DPrintStatus::clone() const {
    return new IPage2DPrintStatus(*this);
}

// Copies through the copy constructor, so changing the result later does not alter this record's
// CopyIndex.
std::shared_ptr<IPage2DStatus> IPage2DPrintStatus::cloneShared() const {
    return std::make_shared<IPage2DPrintStatus>(*this);
}

std::shared_ptr<IPage2DStatus> IPage2DPrintStatus::createShared(const Versioning& parent,
                                                                const std::string& ownerName) const {
    return std::make_shared<IPage2DPrintStatus>(parent, ownerName);
}

// The temporary default record is detached and lives only for this call. Its values overwrite the
// inherited state as well as CopyIndex, so an index of 4 becomes 0.
void IPage2DPrintStatus::reset() {
    const IPage2DPrintStatus defaults;
    assignFields(defaults);
}

void IPage2DPrintStatus::assignFields(const IPage2DPrintStatus& other) {
    // Without this call the inherited page state would keep its old values while the stamp and
    // CopyIndex came from other.
    IPage2DStatus::assignFields(other);
    ZVTL_PAGE2D_PRINT_STATUS_FIELDS(ZVTL_RECORD_ASSIGN)
}

bool IPage2DPrintStatus::equalFields(const IPage2DPrintStatus& other) const {
    return IPage2DStatus::equalFields(other) ZVTL_PAGE2D_PRINT_STATUS_FIELDS(ZVTL_RECORD_EQUAL);
}

}  // namespace Tolvane
