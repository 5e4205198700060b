// The reference count every snapshot carries. The object that creates a
// snapshot holds its first reference. The count is guarded by the owning
// element's snapshot mutex, never by the snapshot itself.
#ifndef ZVTL_PRINTER_SNAPSHOTREFCOUNT_H
#define ZVTL_PRINTER_SNAPSHOTREFCOUNT_H

#include <cstdint>

namespace Tolvane {

class SnapshotRefCount {
public:
    SnapshotRefCount() = default;
    // A copy is a new object with a reference of its own.
    SnapshotRefCount(const SnapshotRefCount&) {}
    SnapshotRefCount& operator=(const SnapshotRefCount&) { return *this; }

    uint32_t referenceCount() const { return references_; }
    void addReferences(uint32_t n) { references_ += n; }
    // Removes one reference; returns the count left. Never goes below zero.
    uint32_t removeReference() { return references_ == 0 ? 0 : --references_; }

private:
    uint32_t references_ = 1;
};

}  // namespace Tolvane

#endif
