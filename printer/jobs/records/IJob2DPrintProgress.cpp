/*
 * Extends the general job progress with page, copy and time counters. The field list macro is
 * expanded once each for copying, assigning and comparing, so a field added to the list reaches
 * all three. The overrides take IJobProgress pointers and check the kind before they touch any
 * field.
 */
#include "printer/jobs/records/IJob2DPrintProgress.h"

namespace Tolvane {

IJob2DPrintProgress::IJob2DPrintProgress() = default;

IJob2DPrintProgress::IJob2DPrintProgress(const Versioning& parent, const std::string& ownerName)
    : IJobProgress(parent, ownerName) {}

// IVersioning is a virtual base, so the most derived class constructs it and the initializer in
// IJobProgress is skipped.
IJob2DPrintProgress::IJob2DPrintProgress(const IJob2DPrintProgress& other)
    : IVersioning(), IJobProgress(other) {
    ZVTL_JOB2D_PRINT_PROGRESS_FIELDS(ZVTL_RECORD_COPY)
}

void IJob2DPrintProgress::assignObject(const IJobProgress* other) {
    const IJob2DPrintProgress* same = sameKind<IJob2DPrintProgress>(other);
    if (same == nullptr) {
        warnIncompatible(kClassName);
        return;
    }
    adoptStamp(*same);
    assignFields(*same);
}

bool IJob2DPrintProgress::isEqual(const IJobProgress* other) const {
    const IJob2DPrintProgress* same = sameKind<IJob2DPrintProgress>(other);
    return same != nullptr && equalFields(*same);
}

IJob2DPrintProgress* IJob2DPrintProgress::clone() const {
    return new IJob2DPrintProgress(*this);
}

std::shared_ptr<IJobProgress> IJob2DPrintProgress::cloneShared() const {
    return std::make_shared<IJob2DPrintProgress>(*this);
}

std::shared_ptr<IJobProgress> IJob2DPrintProgress::createShared(const Versioning& parent,
                                                                const std::string& ownerName) const {
    return std::make_shared<IJob2DPrintProgress>(parent, ownerName);
}

void IJob2DPrintProgress::reset() {
    const IJob2DPrintProgress defaults;
    assignFields(defaults);
}

// The call must stay qualified: a plain assignFields would find this same function and recurse
// without end.
void IJob2DPrintProgress::assignFields(const IJob2DPrintProgress& other) {
    IJobProgress::assignFields(other);
    ZVTL_JOB2D_PRINT_PROGRESS_FIELDS(ZVTL_RECORD_ASSIGN)
}

// Each expansion brings its own leading operator, which is why none stands before the macro.
bool IJob2DPrintProgress::equalFields(const IJob2DPrintProgress& other) const {
    return IJobProgress::equalFields(other) ZVTL_JOB2D_PRINT_PROGRESS_FIELDS(ZVTL_RECORD_EQUAL);
}

}  // namespace Tolvane
