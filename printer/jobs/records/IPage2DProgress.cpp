/*
 * Copies, compares and resets a record that holds one percentage. Each of these expands the same
 * field table, so a field added there is carried along without edits here. assignObject and reset
 * go through the setters, which check the lock and mark only real changes, while copying stores
 * straight into the member.
 */
#include "printer/jobs/records/IPage2DProgress.h"

namespace Tolvane {

IPage2DProgress::IPage2DProgress() = default;

IPage2DProgress::IPage2DProgress(const Versioning& parent, const std::string& ownerName)
    : JobRecord(parent, ownerName) {}

IPage2DProgress::IPage2DProgress(const IPage2DProgress& other) : IVersioning(), JobRecord(other) {
    // Plain stores will do: the new object is detached and nobody else can see it yet.
    ZVTL_PAGE2D_PROGRESS_FIELDS(ZVTL_RECORD_COPY)
}

void IPage2DProgress::assignObject(const IPage2DProgress* other) {
    const IPage2DProgress* same = sameKind<IPage2DProgress>(other);
    if (same == nullptr) {
        warnIncompatible(kClassName);
        return;
    }
    adoptStamp(*same);
    assignFields(*same);
}

bool IPage2DProgress::isEqual(const IPage2DProgress* other) const {
    const IPage2DProgress* same = sameKind<IPage2DProgress>(other);
    return same != nullptr && equalFields(*same);
}

IPage2DProgress* IPage2DProgress::clone() const {
    return new IPage2DProgress(*this);
}

std::shared_ptr<IPage2DProgress> IPage2DProgress::cloneShared() const {
    return std::make_shared<IPage2DProgress>(*this);
}

std::shared_ptr<IPage2DProgress> IPage2DProgress::createShared(const Versioning& parent,
                                                               const std::string& ownerName) const {
    return std::make_shared<IPage2DProgress>(parent, ownerName);
}

void IPage2DProgress::reset() {
    const IPage2DProgress defaults;
    assignFields(defaults);
}

void IPage2DProgress::assignFields(const IPage2DProgress& other) {
    ZVTL_PAGE2D_PROGRESS_FIELDS(ZVTL_RECORD_ASSIGN)
}

bool IPage2DProgress::equalFields(const IPage2DProgress& other) const {
    // Each expanded field begins with &&, hence the leading true. Values are compared exactly:
    // 50.0 and 50.04 differ, though both trace as 50.0.
    return true ZVTL_PAGE2D_PROGRESS_FIELDS(ZVTL_RECORD_EQUAL);
}

}  // namespace Tolvane
