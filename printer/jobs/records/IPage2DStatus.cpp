/*
 * Transfers and compares a page's state and its outcome as a pair. Assignment and reset run
 * through the setters and so need the owner's lock on an attached record; comparison reads the
 * members directly and checks no lock.
 */
#include "printer/jobs/records/IPage2DStatus.h"

namespace Tolvane {

IPage2DStatus::IPage2DStatus() = default;

IPage2DStatus::IPage2DStatus(const Versioning& parent, const std::string& ownerName)
    : JobRecord(parent, ownerName) {}

IPage2DStatus::IPage2DStatus(const IPage2DStatus& other) : IVersioning(), JobRecord(other) {
    ZVTL_PAGE2D_STATUS_FIELDS(ZVTL_RECORD_COPY)
}

void IPage2DStatus::assignObject(const IPage2DStatus* other) {
    const IPage2DStatus* same = sameKind<IPage2DStatus>(other);
    if (same == nullptr) {
        warnIncompatible(kClassName);
        return;
    }
    adoptStamp(*same);
    assignFields(*same);
}

bool IPage2DStatus::isEqual(const IPage2DStatus* other) const {
    // A null or a derived type gives null here, so the result is false and no warning is logged,
    // unlike in assignObject.
    const IPage2DStatus* same = sameKind<IPage2DStatus>(other);
    return same != nullptr && equalFields(*same);
}

IPage2DStatus* IPage2DStatus::clone() const {
    return new IPage2DStatus(*this);
}

std::shared_ptr<IPage2DStatus> IPage2DStatus::cloneShared() const {
    return std::make_shared<IPage2DStatus>(*this);
}

std::shared_ptr<IPage2DStatus> IPage2DStatus::createShared(const Versioning& parent,
                                                           const std::string& ownerName) const {
    return std::make_shared<IPage2DStatus>(parent, ownerName);
}

void IPage2DStatus::reset() {
    // A fresh record holds status 2, named CONNECTED, and completion 1, named
    // COMPLETION_STATUS_OK, so completion alone does not show that a page has finished.
    const IPage2DStatus defaults;
    assignFields(defaults);
}

void IPage2DStatus::assignFields(const IPage2DStatus& other) {
    ZVTL_PAGE2D_STATUS_FIELDS(ZVTL_RECORD_ASSIGN)
}

bool IPage2DStatus::equalFields(const IPage2DStatus& other) const {
    return true ZVTL_PAGE2D_STATUS_FIELDS(ZVTL_RECORD_EQUAL);
}

}  // namespace Tolvane
