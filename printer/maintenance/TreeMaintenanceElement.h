// The one implementation of the eight maintenance element kinds: the key, the
// element's one snapshot (SnapImpl, made with the element as its tree
// element) and the status subscriber list.
//
// The back-end (updater thread) writes the key of a new element with setKey,
// brings the snapshot up to date with updateSnapshot and calls
// notifySubscribers for an element that existed before the read. Clients
// read, subscribe and give snapshots back on their own threads.
//
// Locks: the holder's recursive mutex guards the snapshot's reference count
// and is the data lock of the key and of every snapshot field: writers hold
// it while they copy values in, the snapshot getters (through lockData) while
// they copy values out. No lock is held while a subscriber is called.
#ifndef ZVTL_PRINTER_TREEMAINTENANCEELEMENT_H
#define ZVTL_PRINTER_TREEMAINTENANCEELEMENT_H

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <mutex>
#include <utility>

#include "printer/core/Distance.h"
#include "printer/core/GenericSubscriptionSystem.h"
#include "printer/core/SnapshotHolder.h"
#include "printer/maintenance/IPrinterMaintenanceStatus.h"

namespace Tolvane {

// The equality of most maintenance readings' reals: closer than DBL_EPSILON.
inline bool maintenanceRealsEqual(double a, double b) {
    return std::fabs(a - b) < DBL_EPSILON;
}

template <class ISnap, class Key, class SnapImpl>
class TreeMaintenanceElement : public IPrinterMaintenanceStatus::ITreeMaintenanceElement<ISnap, Key> {
public:
    using IElement = IPrinterMaintenanceStatus::ITreeMaintenanceElement<ISnap, Key>;
    using IStatusSubscriber = typename IElement::IStatusSubscriber;
    using KeyType = Key;
    using SnapshotImpl = SnapImpl;

    explicit TreeMaintenanceElement(Key initialKey)
        : holder_(
              SnapshotHolderTexts{
                  "Error: in the CTreeElement system - when deleting snapshot, still references "
                  "pointing to the object. Number of references: ",
                  ""},
              this),
          key_(std::move(initialKey)) {}

    TreeMaintenanceElement(const TreeMaintenanceElement&) = delete;
    TreeMaintenanceElement& operator=(const TreeMaintenanceElement&) = delete;

    Key getId() const override {
        auto guard = holder_.lock();
        return key_;
    }

    bool subscribe(IStatusSubscriber* subscriber) override {
        return subscribers_.subscribe(subscriber, Distance(1, 9600u));
    }

    IStatusSubscriber* unsubscribe(IStatusSubscriber* subscriber) override {
        return subscribers_.unsubscribe(subscriber);
    }

    ISnap* getSnapshot() override { return holder_.acquire(); }

    // The current snapshot with that many references added for the caller.
    ISnap* getSnapshot(uint32_t references) { return holder_.addReferences(references); }

    void deleteSnapshot(ISnap* snapshot) override { holder_.release(snapshot); }

    // Hands the current snapshot to every subscriber, each with one reference
    // of its own; nothing, and no reference, without subscribers.
    void notifySubscribers() { holder_.notify(subscribers_); }

    void setKey(const Key& key) {
        auto guard = holder_.lock();
        key_ = key;
    }

    // Copies a fresh reading (made with this element as its tree element)
    // into the current snapshot unless the two are equal already. Returns
    // whether anything was written.
    bool updateSnapshot(const SnapImpl& fresh) {
        auto guard = holder_.lock();
        SnapImpl* current = holder_.current();
        if (*current == fresh) {
            return false;
        }
        *current = fresh;
        return true;
    }

    // The data lock, for the snapshot getters.
    std::unique_lock<std::recursive_mutex> lockData() const { return holder_.lock(); }

    Distance combinedChangeUnit() const { return subscribers_.combinedChangeUnit(); }

private:
    class CSubscriberImpl : public GenericSubscriptionSystem<IStatusSubscriber, ISnap> {
    protected:
        void notifyOne(IStatusSubscriber* subscriber, ISnap* snapshot) override {
            subscriber->onStatusChange(snapshot);
        }
    };

    CSubscriberImpl subscribers_;
    SnapshotHolder<SnapImpl> holder_;
    Key key_;  // guarded by holder_'s mutex
};

}  // namespace Tolvane

#endif
