// The snapshot policy of VrelElement for an element that is its own
// snapshot (the root's identification): subscribers are handed the owner
// itself, no snapshot is made and no core reference is taken or given.
//
// Threads: no state beyond the owner; any thread.
#ifndef ZVTL_VRELKIT_PRINTERVREL_ROOT_SELFSNAPSHOT_H
#define ZVTL_VRELKIT_PRINTERVREL_ROOT_SELFSNAPSHOT_H

namespace Tolvane {

template <class Traits>
class SelfSnapshot {
public:
    SelfSnapshot(typename Traits::Owner* owner, typename Traits::CoreElement* /*core*/) : owner_(owner) {}

    template <class Notify>
    void deliver(typename Traits::CoreSnapshot* /*notified*/, Notify&& notify) {
        notify(owner_);
    }

private:
    typename Traits::Owner* const owner_;
};

}  // namespace Tolvane

#endif
