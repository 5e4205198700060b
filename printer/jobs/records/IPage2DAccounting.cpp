/*
 * Gives page accounting records their copy, comparison and factory behaviour while holding no
 * field of their own. Callers work through the virtual methods, and a more specific record
 * overrides them to add its fields. The two field helpers are not virtual; subclasses call them
 * explicitly as the first step of their own.
 */
#include "printer/jobs/records/IPage2DAccounting.h"

namespace Tolvane {

IPage2DAccounting::IPage2DAccounting() = default;

IPage2DAccounting::IPage2DAccounting(const Versioning& parent, const std::string& ownerName)
    : JobRecord(parent, ownerName) {}

IPage2DAccounting::IPage2DAccounting(const IPage2DAccounting& other) : IVersioning(), JobRecord(other) {}

void IPage2DAccounting::assignObject(const IPage2DAccounting* other) {
    const IPage2DAccounting* same = sameKind<IPage2DAccounting>(other);
    if (same == nullptr) {
        warnIncompatible(kClassName);
        return;
    }
    // Reached only for a matching kind, so a refused record leaves both stamp and fields
    // untouched. With no fields at this level, the stamp is all that this method changes.
    adoptStamp(*same);
    assignFields(*same);
}

bool IPage2DAccounting::isEqual(const IPage2DAccounting* other) const {
    const IPage2DAccounting* same = sameKind<IPage2DAccounting>(other);
    return same != nullptr && equalFields(*same);
}

IPage2DAccounting* IPage2DAccounting::clone() const {
    return new IPage2DAccounting(*this);
}

std::shared_ptr<IPage2DAccounting> IPage2DAccounting::cloneShared() const {
    return std::make_shared<IPage2DAccounting>(*this);
}

// Uses this object only to select the kind through virtual dispatch; none of its values reach the
// new record.
std::shared_ptr<IPage2DAccounting> IPage2DAccounting::createShared(const Versioning& parent,
                                                                   const std::string& ownerName) const {
    return std::make_shared<IPage2DAccounting>(parent, ownerName);
}

void IPage2DAccounting::reset() {
    const IPage2DAccounting defaults;
    assignFields(defaults);
}

// Does nothing because there is nothing to copy. A field added to this class must be handled here
// and in equalFields, and subclasses then pick it up through their calls. The cast only marks the
// parameter as used.
void IPage2DAccounting::assignFields(const IPage2DAccounting& other) {
    static_cast<void>(other);
}

// Returning true leaves the outcome to the kind check in isEqual and, in a subclass, to the fields
// it compares afterwards.
bool IPage2DAccounting::equalFields(const IPage2DAccounting& other) const {
    static_cast<void>(other);
    return true;
}

}  // namespace Tolvane
