// The per-call snapshot policy of VrelElement: no cache. getSnapshot makes a
// new client snapshot over the core element's current snapshot (one core
// reference), deleteSnapshot gives that reference back and destroys it; the
// subscribers get a temporary over the notified core snapshot, destroyed
// when the last one returns.
//
// Threads: no state beyond the core element; any thread.
#ifndef ZVTL_VRELKIT_PRINTERVREL_CORE_PERCALLSNAPSHOTS_H
#define ZVTL_VRELKIT_PRINTERVREL_CORE_PERCALLSNAPSHOTS_H

namespace Tolvane {

template <class Spec>
class PerCallSnapshots {
public:
    using CoreElement = typename Spec::CoreElement;
    using CoreSnapshot = typename Spec::CoreSnapshot;
    using ClientSnapshot = typename Spec::ClientSnapshot;
    using SnapshotImpl = typename Spec::SnapshotImpl;

    PerCallSnapshots(typename Spec::Owner* owner, CoreElement* core) : owner_(owner), core_(core) {}

    ClientSnapshot* get() {
        if (core_ == nullptr) {
            return nullptr;
        }
        CoreSnapshot* core = Spec::acquire(*core_);
        return core == nullptr ? nullptr : new SnapshotImpl(owner_, core);
    }

    // The core's answer: whether giving back the reference destroyed the
    // core snapshot. The client snapshot goes in every case.
    bool give(ClientSnapshot* snapshot) {
        SnapshotImpl* impl = static_cast<SnapshotImpl*>(snapshot);
        const bool destroyed = Spec::release(*core_, impl->coreSnapshot());
        delete impl;
        return destroyed;
    }

    template <class Notify>
    void deliver(CoreSnapshot* notified, Notify&& notify) {
        if (notified == nullptr) {
            notify(nullptr);
            return;
        }
        SnapshotImpl temporary(owner_, notified);
        notify(&temporary);
    }

private:
    typename Spec::Owner* const owner_;
    CoreElement* const core_;
};

}  // namespace Tolvane

#endif
