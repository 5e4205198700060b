// The shape every client element shares: a client subscriber list over one
// core element, the core subscription object that relays the core's
// changes to it, and the element's snapshot policy (PerCallSnapshots,
// FixedSnapshotCache or RenewedSnapshotCache). A client element class holds
// one VrelElement and forwards its interface's operations to it.
//
// Traits names the element's types and its core calls:
//
// clang-format off
//   struct Traits : VrelCoreSnapshots<CoreElement, CoreSnapshot> {   // acquire and release
//       using ClientSubscriber, ClientSnapshot;
//       using SnapshotImpl;   // VrelSnapshot<ClientSnapshot, CoreSnapshot>, made from (Owner*, CoreSnapshot*)
//       using Owner;          // the client element class
//       using Subscription;   // the core subscriber, made from IVrelRelay<CoreSnapshot>*
//       static constexpr auto callback = &ClientSubscriber::onStatusChange;
//       static bool registerCore(CoreElement&, Subscription*);
//       static void unregisterCore(CoreElement&, Subscription*);
//       static void releaseNotified(CoreSnapshot*);   // through the snapshot's owner
//       static void reportChange();                   // the relay's report line
//   };
// clang-format on
//
// Registration: the subscription object is registered with the core element
// exactly while the client list has entries (at its first entry, removed at
// its last), so each change runs the relay once and reaches each entry once;
// unsubscribing a subscriber without an entry changes nothing.
//
// Threads: subscribe, unsubscribe, getSnapshot and deleteSnapshot on client
// threads; the relay on the thread that notifies the core element (the
// polling thread, or a REST printer's request thread). Once unsubscribe has
// returned off every callback, no relay calls the removed subscriber again
// (VrelSubscriberList waits for a call under way); from a callback it does
// not wait. registrationMutex_ makes a list change and its core
// (un)registration one step; it is taken before the list mutex and is never
// held while a subscriber runs or while unsubscribe waits. The relay takes no lock of its own beyond the
// list's copy and the policy's. The destructor unregisters a live registration; the element must not be
// destroyed while a relay runs.
#ifndef ZVTL_VRELKIT_PRINTERVREL_CORE_VRELELEMENT_H
#define ZVTL_VRELKIT_PRINTERVREL_CORE_VRELELEMENT_H

#include <memory>
#include <mutex>

#include "printer/core/Distance.h"
#include "vrelkit/PrinterVrel/core/IVrelRelay.h"
#include "vrelkit/PrinterVrel/core/VrelSubscriberList.h"

namespace Tolvane {

template <class Traits, template <class> class Policy>
class VrelElement final : public IVrelRelay<typename Traits::CoreSnapshot> {
public:
    using CoreElement = typename Traits::CoreElement;
    using CoreSnapshot = typename Traits::CoreSnapshot;
    using ClientSubscriber = typename Traits::ClientSubscriber;
    using ClientSnapshot = typename Traits::ClientSnapshot;

    // Builds the list, then the policy's cache, then the subscription object;
    // registers nothing.
    VrelElement(typename Traits::Owner* owner, CoreElement* core)
        : core_(core),
          subscribers_(Traits::callback),
          snapshots_(owner, core),
          subscription_(new typename Traits::Subscription(this)) {}

    VrelElement(const VrelElement&) = delete;
    VrelElement& operator=(const VrelElement&) = delete;

    ~VrelElement() {
        std::lock_guard<std::mutex> guard(registrationMutex_);
        if (registered_) {
            Traits::unregisterCore(*core_, subscription_.get());
        }
    }

    // False for a null subscriber or a failed core registration.
    bool subscribe(ClientSubscriber* subscriber) {
        if (subscriber == nullptr || core_ == nullptr) {
            return false;
        }
        std::lock_guard<std::mutex> guard(registrationMutex_);
        if (!registered_) {
            if (!Traits::registerCore(*core_, subscription_.get())) {
                return false;
            }
            registered_ = true;
        }
        subscribers_.subscribe(subscriber, Distance(5000, 9600u));
        return true;
    }

    // The removed subscriber, or null when it had no entry. Off every
    // callback it returns once no relay calls the subscriber, entry or not.
    ClientSubscriber* unsubscribe(ClientSubscriber* subscriber) {
        ClientSubscriber* removed = nullptr;
        {
            std::lock_guard<std::mutex> guard(registrationMutex_);
            removed = subscribers_.remove(subscriber);
            if (removed != nullptr && registered_ && subscribers_.subscriberCount() == 0) {
                Traits::unregisterCore(*core_, subscription_.get());
                registered_ = false;
            }
        }
        // Outside the registration mutex: the callback waited for may
        // subscribe or unsubscribe on this element.
        subscribers_.waitUntilIdle(subscriber);
        return removed;
    }

    ClientSnapshot* getSnapshot() { return snapshots_.get(); }
    bool deleteSnapshot(ClientSnapshot* snapshot) { return snapshot != nullptr && snapshots_.give(snapshot); }

    // The core subscription object's callback: the report line, the client
    // subscribers present now with the policy's snapshot, then the core
    // reference of the call given back.
    void relay(CoreSnapshot* notified) override {
        Traits::reportChange();
        typename VrelSubscriberList<ClientSubscriber, ClientSnapshot>::EntryList entries;
        subscribers_.copySubscriptions(entries);
        if (!entries.empty()) {
            snapshots_.deliver(
                notified, [&](ClientSnapshot* snapshot) { subscribers_.notifyEntries(entries, snapshot); });
        }
        if (notified != nullptr) {
            Traits::releaseNotified(notified);
        }
    }

    size_t subscriberCount() const { return subscribers_.subscriberCount(); }

private:
    CoreElement* const core_;
    VrelSubscriberList<ClientSubscriber, ClientSnapshot> subscribers_;
    Policy<Traits> snapshots_;
    std::mutex registrationMutex_;
    bool registered_ = false;  // guarded by registrationMutex_
    std::unique_ptr<typename Traits::Subscription> subscription_;
};

}  // namespace Tolvane

#endif
