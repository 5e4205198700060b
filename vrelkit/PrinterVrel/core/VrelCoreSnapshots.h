// The core snapshot calls of a VrelElement Traits for core elements whose
// getSnapshot adds a reference and whose deleteSnapshot removes one; a Traits
// derives from it.
#ifndef ZVTL_VRELKIT_PRINTERVREL_CORE_VRELCORESNAPSHOTS_H
#define ZVTL_VRELKIT_PRINTERVREL_CORE_VRELCORESNAPSHOTS_H

namespace Tolvane {

template <class Element, class Snapshot>
struct VrelCoreSnapshots {
    using CoreElement = Element;
    using CoreSnapshot = Snapshot;
    static CoreSnapshot* acquire(CoreElement& core) { return core.getSnapshot(); }
    static bool release(CoreElement& core, CoreSnapshot* snapshot) { return core.deleteSnapshot(snapshot); }
};

}  // namespace Tolvane

#endif
