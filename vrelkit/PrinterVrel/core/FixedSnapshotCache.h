// The fixed-cache snapshot policy of VrelElement: one client snapshot, made
// with the element over the core element's current snapshot (one core
// reference) and kept until the element goes. getSnapshot re-points it at
// the current core snapshot, takes one more core reference for the caller
// and returns it (every caller gets the same object); deleteSnapshot gives
// one core reference back. The subscribers get a temporary holding a core
// reference of its own.
//
// Spec::cachedReleaseText is reported when a give-back destroys the cached
// snapshot's core snapshot (the cached object stays).
//
// Threads: any thread; the cached snapshot's core pointer is atomic, and the
// core counts references under its own mutex.
#ifndef ZVTL_VRELKIT_PRINTERVREL_CORE_FIXEDSNAPSHOTCACHE_H
#define ZVTL_VRELKIT_PRINTERVREL_CORE_FIXEDSNAPSHOTCACHE_H

#include <memory>

#include "printer/core/CoreLog.h"

namespace Tolvane {

template <class Spec>
class FixedSnapshotCache {
public:
    using CoreElement = typename Spec::CoreElement;
    using CoreSnapshot = typename Spec::CoreSnapshot;
    using ClientSnapshot = typename Spec::ClientSnapshot;
    using SnapshotImpl = typename Spec::SnapshotImpl;

    FixedSnapshotCache(typename Spec::Owner* owner, CoreElement* core) : owner_(owner), core_(core) {
        if (core_ != nullptr) {
            CoreSnapshot* current = Spec::acquire(*core_);
            if (current != nullptr) {
                cached_.reset(new SnapshotImpl(owner_, current));
            }
        }
    }

    ~FixedSnapshotCache() {
        if (cached_ != nullptr) {
            Spec::release(*core_, cached_->coreSnapshot());
        }
    }

    ClientSnapshot* get() {
        if (core_ == nullptr || cached_ == nullptr) {
            return cached_.get();
        }
        cached_->pointAt(Spec::acquire(*core_));
        return cached_.get();
    }

    bool give(ClientSnapshot* snapshot) {
        SnapshotImpl* impl = static_cast<SnapshotImpl*>(snapshot);
        const bool destroyed = Spec::release(*core_, impl->coreSnapshot());
        if (destroyed) {
            if (impl != cached_.get()) {
                delete impl;
            } else {
                TLAssert(__LINE__, Spec::unit, Spec::cachedReleaseText);
            }
        }
        return destroyed;
    }

    template <class Notify>
    void deliver(CoreSnapshot* /*notified*/, Notify&& notify) {
        CoreSnapshot* own = Spec::acquire(*core_);
        if (own == nullptr) {
            notify(nullptr);
            return;
        }
        {
            SnapshotImpl temporary(owner_, own);
            notify(&temporary);
        }
        Spec::release(*core_, own);
    }

private:
    typename Spec::Owner* const owner_;
    CoreElement* const core_;
    std::unique_ptr<SnapshotImpl> cached_;
};

}  // namespace Tolvane

#endif
