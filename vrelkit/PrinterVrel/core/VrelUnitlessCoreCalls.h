// The core calls of a VrelElement Traits for core elements whose
// deleteSnapshot answers nothing (the client snapshot goes in every case)
// and whose subscribe takes no change unit: the maintenance elements and
// the printhead slots. A Traits derives from it.
#ifndef ZVTL_VRELKIT_PRINTERVREL_CORE_VRELUNITLESSCORECALLS_H
#define ZVTL_VRELKIT_PRINTERVREL_CORE_VRELUNITLESSCORECALLS_H

namespace Tolvane {

template <class Element, class Snapshot, class CoreSubscription>
struct VrelUnitlessCoreCalls {
    using CoreElement = Element;
    using CoreSnapshot = Snapshot;
    using Subscription = CoreSubscription;
    static CoreSnapshot* acquire(CoreElement& e) { return e.getSnapshot(); }
    static bool release(CoreElement& e, CoreSnapshot* s) {
        e.deleteSnapshot(s);
        return false;
    }
    static bool registerCore(CoreElement& e, Subscription* s) { return e.subscribe(s); }
    static void unregisterCore(CoreElement& e, Subscription* s) { e.unsubscribe(s); }
};

}  // namespace Tolvane

#endif
