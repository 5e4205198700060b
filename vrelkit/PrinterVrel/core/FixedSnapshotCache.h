// The fixed-cache snapshot policy of VrelElement: one client snapshot, made
// with the element over the core element's current snapshot (one core
// reference) and kept until the element goes. getSnapshot re-points it at
// the current core snapshot, takes one more core reference for the caller
// and returns it (every caller gets the same object); deleteSnapshot gives
// one core reference back. The subscribers get a temporary holding a core
// reference of its own.
//
// Traits::cachedReleaseText is reported when a give-back destroys the cached
// snapshot's core snapshot (the cached object stays).
//
// Threads: any thread; the cached snapshot's core pointer is atomic, and the
// core counts references under its own mutex.
#ifndef ZVTL_VRELKIT_PRINTERVREL_CORE_FIXEDSNAPSHOTCACHE_H
#define ZVTL_VRELKIT_PRINTERVREL_CORE_FIXEDSNAPSHOTCACHE_H

#include <memory>

#include "printer/core/CoreLog.h"

namespace Tolvane {

template <class Traits>
class FixedSnapshotCache {
public:
    using CoreElement = typename Traits::CoreElement;
    using CoreSnapshot = typename Traits::CoreSnapshot;
    using ClientSnapshot = typename Traits::ClientSnapshot;
    using SnapshotImpl = typename Traits::SnapshotImpl;

    FixedSnapshotCache(typename Traits::Owner* owner, CoreElement* core) : owner_(owner), core_(core) {
        if (core_ != nullptr) {
            CoreSnapshot* current = Traits::acquire(*core_);
            if (current != nullptr) {
                cached_.reset(new SnapshotImpl(owner_, current));
            }
        }
    }

    ~FixedSnapshotCache() {
        if (cached_ != nullptr) {
            Traits::release(*core_, cached_->coreSnapshot());
        }
    }

    ClientSnapshot* get() {
        if (core_ == nullptr || cached_ == nullptr) {
            return cached_.get();
        }
        cached_->pointAt(Traits::acquire(*core_));
        return cached_.get();
    }

    bool give(ClientSnapshot* snapshot) {
        SnapshotImpl* impl = static_cast<SnapshotImpl*>(snapshot);
        const bool destroyed = Traits::release(*core_, impl->coreSnapshot());
        if (destroyed) {
            if (impl != cached_.get()) {
                delete impl;
            } else {
                TLAssert(__LINE__, Traits::unit, Traits::cachedReleaseText);
            }
        }
        return destroyed;
    }

    template <class Notify>
    void deliver(CoreSnapshot* /*notified*/, Notify&& notify) {
        CoreSnapshot* own = Traits::acquire(*core_);
        if (own == nullptr) {
            notify(nullptr);
            return;
        }
        {
            SnapshotImpl temporary(owner_, own);
            notify(&temporary);
        }
        Traits::release(*core_, own);
    }

private:
    typename Traits::Owner* const owner_;
    CoreElement* const core_;
    std::unique_ptr<SnapshotImpl> cached_;
};

}  // namespace Tolvane

#endif
