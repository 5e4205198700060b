/*
 * Extends the general page progress with a copy count and a printing time estimate. Each override
 * narrows its base-typed argument to this exact kind before touching the two extra fields.
 * Construction, assignment and comparison all pass through the base class first, so the inherited
 * progress and the print part stay together.
 */
#include "printer/jobs/records/IPage2DPrintProgress.h"

namespace Tolvane {

IPage2DPrintProgress::IPage2DPrintProgress() = default;

IPage2DPrintProgress::IPage2DPrintProgress(const Versioning& parent, const std::string& ownerName)
    : IPage2DProgress(parent, ownerName) {}

// The base copy constructor brings over the inherited progress, and the macro then copies the two
// print fields in the body. The new record is detached even when other is attached to an owner.
IPage2DPrintProgress::IPage2DPrintProgress(const IPage2DPrintProgress& other)
    : IVersioning(), IPage2DProgress(other) {
    ZVTL_PAGE2D_PRINT_PROGRESS_FIELDS(ZVTL_RECORD_COPY)
}

void IPage2DPrintProgress::assignObject(const IPage2DProgress* other) {
    const IPage2DPrintProgress* same = sameKind<IPage2DPrintProgress>(other);
    if (same == nullptr) {
        warnIncompatible(kClassName);
        return;
    }
    adoptStamp(*same);
    assignFields(*same);
}

// The null test must come first, as the short circuit keeps equalFields from dereferencing a
// failed match.
bool IPage2DPrintProgress::isEqual(const IPage2DProgress* other) const {
    const IPage2DPrintProgress* same = sameKind<IPage2DPrintProgress>(other);
    return same != nullptr && equalFields(*same);
}

IPage2DPrintProgress* IPage2DPrintProgress::clone() const {
    return new IPage2DPrintProgress(*this);
}

std::shared_ptr<IPage2DProgress> IPage2DPrintProgress::cloneShared() const {
    return std::make_shared<IPage2DPrintProgress>(*this);
}

std::shared_ptr<IPage2DProgress> IPage2DPrintProgress::createShared(const Versioning& parent,
                                                                    const std::string& ownerName) const {
    return std::make_shared<IPage2DPrintProgress>(parent, ownerName);
}

// Clears the inherited progress too, because assignFields covers both levels. A record with
// PrintedCopies at 3 returns to 0 while keeping its stamp.
void IPage2DPrintProgress::reset() {
    const IPage2DPrintProgress defaults;
    assignFields(defaults);
}

void IPage2DPrintProgress::assignFields(const IPage2DPrintProgress& other) {
    IPage2DProgress::assignFields(other);
    ZVTL_PAGE2D_PRINT_PROGRESS_FIELDS(ZVTL_RECORD_ASSIGN)
}

// The base result starts the expression and the macro appends one comparison per field, so a
// difference at either level makes the records unequal.
bool IPage2DPrintProgress::equalFields(const IPage2DPrintProgress& other) const {
    return IPage2DProgress::equalFields(other) ZVTL_PAGE2D_PRINT_PROGRESS_FIELDS(ZVTL_RECORD_EQUAL);
}

}  // namespace Tolvane
