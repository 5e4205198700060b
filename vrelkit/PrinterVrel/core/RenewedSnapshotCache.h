// The renewed-cache snapshot policy of VrelElement: one cached client
// snapshot, replaced by a new one (over the core element's current snapshot,
// with a core reference of its own) on every relayed change that finds a
// subscriber. getSnapshot returns the cached snapshot and counts one hold
// with one more core reference; deleteSnapshot gives back one hold and its
// reference.
//
// Lifetime: a snapshot lives while it is the cached one, while a client
// holds it, or while a relay hands it to the subscribers; a replaced
// snapshot goes, with its own core reference, when the last of these ends.
// A give-back of a snapshot without holds (or not of this element) releases
// nothing and answers false. The destructor gives back every reference its
// snapshots still have.
//
// Threads: getSnapshot and deleteSnapshot on client threads, the relay on
// the notifying thread. mutex_ guards the cached pointer and the live list
// with their counts; it is never held while a core call or a subscriber
// runs.
#ifndef ZVTL_VRELKIT_PRINTERVREL_CORE_RENEWEDSNAPSHOTCACHE_H
#define ZVTL_VRELKIT_PRINTERVREL_CORE_RENEWEDSNAPSHOTCACHE_H

#include <cstdint>
#include <mutex>
#include <vector>

namespace Tolvane {

template <class Spec>
class RenewedSnapshotCache {
public:
    using CoreElement = typename Spec::CoreElement;
    using CoreSnapshot = typename Spec::CoreSnapshot;
    using ClientSnapshot = typename Spec::ClientSnapshot;
    using SnapshotImpl = typename Spec::SnapshotImpl;

    RenewedSnapshotCache(typename Spec::Owner* owner, CoreElement* core) : owner_(owner), core_(core) {
        if (core_ != nullptr) {
            cached_ = make();
            if (cached_ != nullptr) {
                live_.push_back(Live{cached_, 0, 0});
            }
        }
    }

    RenewedSnapshotCache(const RenewedSnapshotCache&) = delete;
    RenewedSnapshotCache& operator=(const RenewedSnapshotCache&) = delete;

    ~RenewedSnapshotCache() {
        for (const Live& live : live_) {
            for (uint32_t i = 0; i < live.clientHolds; ++i) {
                Spec::release(*core_, live.snapshot->coreSnapshot());
            }
            destroy(live.snapshot);
        }
    }

    ClientSnapshot* get() {
        if (core_ == nullptr) {
            return nullptr;
        }
        CoreSnapshot* current = Spec::acquire(*core_);
        {
            std::lock_guard<std::mutex> guard(mutex_);
            if (cached_ != nullptr && current != nullptr) {
                cached_->pointAt(current);
                ++find(cached_)->clientHolds;
                return cached_;
            }
        }
        if (current != nullptr) {
            Spec::release(*core_, current);
        }
        return nullptr;
    }

    bool give(ClientSnapshot* snapshot) {
        CoreSnapshot* held = nullptr;
        SnapshotImpl* gone = nullptr;
        {
            std::lock_guard<std::mutex> guard(mutex_);
            auto it = find(snapshot);
            if (it == live_.end() || it->clientHolds == 0) {
                return false;
            }
            --it->clientHolds;
            held = it->snapshot->coreSnapshot();
            gone = takeIfUnused(it);
        }
        const bool destroyed = Spec::release(*core_, held);
        destroy(gone);
        return destroyed;
    }

    template <class Notify>
    void deliver(CoreSnapshot* /*notified*/, Notify&& notify) {
        SnapshotImpl* fresh = make();
        SnapshotImpl* replaced = nullptr;
        {
            std::lock_guard<std::mutex> guard(mutex_);
            SnapshotImpl* previous = cached_;
            cached_ = fresh;
            if (previous != nullptr) {
                replaced = takeIfUnused(find(previous));
            }
            if (fresh != nullptr) {
                live_.push_back(Live{fresh, 0, 1});
            }
        }
        destroy(replaced);
        notify(fresh);
        if (fresh != nullptr) {
            SnapshotImpl* gone = nullptr;
            {
                std::lock_guard<std::mutex> guard(mutex_);
                auto it = find(fresh);
                --it->relayHolds;
                gone = takeIfUnused(it);
            }
            destroy(gone);
        }
    }

private:
    struct Live {
        SnapshotImpl* snapshot;
        uint32_t clientHolds;  // each with one core reference
        uint32_t relayHolds;   // relays handing it out now
    };
    using LiveList = std::vector<Live>;

    // A new snapshot over the current core snapshot, with its own reference.
    SnapshotImpl* make() {
        CoreSnapshot* current = Spec::acquire(*core_);
        return current == nullptr ? nullptr : new SnapshotImpl(owner_, current);
    }

    // Its own reference given back, then the object.
    void destroy(SnapshotImpl* snapshot) {
        if (snapshot != nullptr) {
            Spec::release(*core_, snapshot->coreSnapshot());
            delete snapshot;
        }
    }

    // By address alone: the pointer may be stale and is never followed.
    typename LiveList::iterator find(const ClientSnapshot* snapshot) {
        for (auto it = live_.begin(); it != live_.end(); ++it) {
            if (static_cast<const ClientSnapshot*>(it->snapshot) == snapshot) {
                return it;
            }
        }
        return live_.end();
    }

    // Removes a snapshot that nothing keeps any more and returns it for
    // destruction outside the lock; null while something keeps it.
    SnapshotImpl* takeIfUnused(typename LiveList::iterator it) {
        if (it == live_.end() || it->snapshot == cached_ || it->clientHolds != 0 || it->relayHolds != 0) {
            return nullptr;
        }
        SnapshotImpl* snapshot = it->snapshot;
        live_.erase(it);
        return snapshot;
    }

    typename Spec::Owner* const owner_;
    CoreElement* const core_;
    std::mutex mutex_;
    SnapshotImpl* cached_ = nullptr;  // guarded by mutex_; also in live_
    LiveList live_;                   // owned snapshots; guarded by mutex_
};

}  // namespace Tolvane

#endif
