// The snapshot holder of the elements whose interface IOwner declares
// getSnapshot and deleteSnapshot for snapshot interface ISnap. Its snapshot
// class SnapImpl is made with the owner.
#ifndef ZVTL_PRINTER_SNAPSHOTMANAGER_H
#define ZVTL_PRINTER_SNAPSHOTMANAGER_H

#include <cstdint>

#include "printer/core/SnapshotHolder.h"

namespace Tolvane {

template <class ISnap, class SnapImpl, class IOwner>
class SnapshotManager : public IOwner {
public:
    SnapshotManager()
        : holder_(
              SnapshotHolderTexts{"Error: in the SnapshotManager - when deleting Snapshot, still references "
                                  "pointing to the object. Number of references: ",
                                  ""},
              static_cast<IOwner*>(this)) {}

    ISnap* getSnapshot() override { return holder_.acquire(); }
    bool deleteSnapshot(ISnap* snapshot) override { return holder_.release(snapshot); }
    ISnap* addReferences(uint32_t n) { return holder_.addReferences(n); }

protected:
    SnapshotHolder<SnapImpl>& holder() { return holder_; }
    const SnapshotHolder<SnapImpl>& holder() const { return holder_; }

private:
    SnapshotHolder<SnapImpl> holder_;
};

}  // namespace Tolvane

#endif
