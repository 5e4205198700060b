/*
 * Adds media, ink and coverage fields to the general page accounting record. Code holding an
 * IPage2DAccounting pointer reaches these overrides by virtual dispatch, so the parameters keep
 * the base type and are narrowed at run time. Copying and comparing run the base part first and
 * then the fields from the header's macro list.
 */
#include "printer/jobs/records/IPage2DPrintAccounting.h"

namespace Tolvane {

IPage2DPrintAccounting::IPage2DPrintAccounting() = default;

IPage2DPrintAccounting::IPage2DPrintAccounting(const Versioning& parent, const std::string& ownerName)
    : IPage2DAccounting(parent, ownerName) {}

IPage2DPrintAccounting::IPage2DPrintAccounting(const IPage2DPrintAccounting& other)
    : IVersioning(), IPage2DAccounting(other) {
    ZVTL_PAGE2D_PRINT_ACCOUNTING_FIELDS(ZVTL_RECORD_COPY)
}

// A general IPage2DAccounting is refused here even though the parameter type accepts it, because
// it has no print fields to copy.
void IPage2DPrintAccounting::assignObject(const IPage2DAccounting* other) {
    const IPage2DPrintAccounting* same = sameKind<IPage2DPrintAccounting>(other);
    if (same == nullptr) {
        warnIncompatible(kClassName);
        return;
    }
    adoptStamp(*same);
    assignFields(*same);
}

bool IPage2DPrintAccounting::isEqual(const IPage2DAccounting* other) const {
    const IPage2DPrintAccounting* same = sameKind<IPage2DPrintAccounting>(other);
    return same != nullptr && equalFields(*same);
}

IPage2DPrintAccounting* IPage2DPrintAccounting::clone() const {
    return new IPage2DPrintAccounting(*this);
}

// Returns the base pointer type since shared_ptr results cannot be covariant, unlike the raw
// pointer from clone. The object behind it is still a full print record.
std::shared_ptr<IPage2DAccounting> IPage2DPrintAccounting::cloneShared() const {
    return std::make_shared<IPage2DPrintAccounting>(*this);
}

std::shared_ptr<IPage2DAccounting> IPage2DPrintAccounting::createShared(const Versioning& parent,
                                                                        const std::string& ownerName) const {
    return std::make_shared<IPage2DPrintAccounting>(parent, ownerName);
}

// Empties the media and ink consumption lists and sets both coverages to 0.0. The source and
// destination go back to the defaults built with 2 and 6, not to an unset state.
void IPage2DPrintAccounting::reset() {
    const IPage2DPrintAccounting defaults;
    assignFields(defaults);
}

void IPage2DPrintAccounting::assignFields(const IPage2DPrintAccounting& other) {
    // The class qualifier is essential: this class's assignFields hides the base one, so an
    // unqualified call would call itself without end.
    IPage2DAccounting::assignFields(other);
    ZVTL_PAGE2D_PRINT_ACCOUNTING_FIELDS(ZVTL_RECORD_ASSIGN)
}

bool IPage2DPrintAccounting::equalFields(const IPage2DPrintAccounting& other) const {
    return IPage2DAccounting::equalFields(other) ZVTL_PAGE2D_PRINT_ACCOUNTING_FIELDS(ZVTL_RECORD_EQUAL);
}

}  // namespace Tolvane
