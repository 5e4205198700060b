// A client element for the pattern's tests: a small client interface over a
// real core alert (whose snapshot counts its references), built on
// VrelElement with the policy under test.
#ifndef ZVTL_TESTS_VRELKIT_CORE_TESTVRELELEMENT_H
#define ZVTL_TESTS_VRELKIT_CORE_TESTVRELELEMENT_H

#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

#include "printer/status/AlertImpl.h"
#include "printer/status/AlertSnapshotImpl.h"
#include "vrelkit/PrinterVrel/core/IVrelRelay.h"
#include "vrelkit/PrinterVrel/core/VrelDumpFrame.h"
#include "vrelkit/PrinterVrel/core/VrelElement.h"
#include "vrelkit/PrinterVrel/core/VrelSnapshot.h"

class ITestSnapshotVrel {
public:
    virtual bool isActive() = 0;
    virtual ~ITestSnapshotVrel() = default;
};

class ITestSubscriberVrel {
public:
    virtual ~ITestSubscriberVrel() = default;
    virtual void onChange(ITestSnapshotVrel* snapshot) = 0;
};

// Records each call's snapshot and what it read; runs an optional hook.
class TestSubscriber : public ITestSubscriberVrel {
public:
    // The lock covers only the recording and ends before the hook runs, because a hook may call
    // calls(), which takes the same non-recursive mutex. Recording comes first, so calls() already
    // gives 1 inside the hook of the first callback.
    void onChange(ITestSnapshotVrel* snapshot) override {
        {
            std::lock_guard<std::mutex> guard(mutex);
            snapshots.push_back(snapshot);
            // A null snapshot is recorded as inactive without being read.
            active.push_back(snapshot != nullptr && snapshot->isActive());
        }
        if (hook) {
            hook(snapshot);
        }
    }
    size_t calls() {
        std::lock_guard<std::mutex> guard(mutex);
        return snapshots.size();
    }

    std::function<void(ITestSnapshotVrel*)> hook;
    std::mutex mutex;
    std::vector<ITestSnapshotVrel*> snapshots;
    std::vector<bool> active;
};

class TestSubscription : public Tolvane::IAlert::IStatusSubscriber {
public:
    explicit TestSubscription(Tolvane::IVrelRelay<Tolvane::IAlertSnapshot>* relay) : relay_(relay) {}
    // Hands the snapshot on without giving its reference back; Spec::releaseNotified is the
    // counterpart that does.
    void onStatusChange(Tolvane::IAlertSnapshot* snapshot) override { relay_->relay(snapshot); }

private:
    // Not owned; the relay has to outlive the subscription's registration.
    Tolvane::IVrelRelay<Tolvane::IAlertSnapshot>* relay_;
};

template <template <class> class Policy>
class TestVrelElement {
public:
    class SnapshotImpl : public Tolvane::VrelSnapshot<ITestSnapshotVrel, Tolvane::IAlertSnapshot> {
    public:
        SnapshotImpl(TestVrelElement* /*owner*/, Tolvane::IAlertSnapshot* core) : VrelSnapshot(core) {}
        // Asks the core at each call and keeps no copy, so a snapshot held across a change shows
        // the new flag.
        bool isActive() override { return coreSnapshot()->isActive(); }
    };

    // Tells VrelElement which core and client types to join and how to reach the core, as static
    // functions. The policy stays outside, so the tests can vary it alone over one and the same
    // Spec.
    struct Spec {
        using CoreElement = Tolvane::IAlert;
        using CoreSnapshot = Tolvane::IAlertSnapshot;
        using ClientSubscriber = ITestSubscriberVrel;
        using ClientSnapshot = ITestSnapshotVrel;
        using SnapshotImpl = TestVrelElement::SnapshotImpl;
        using Owner = TestVrelElement;
        using Subscription = TestSubscription;
        static constexpr auto callback = &ITestSubscriberVrel::onChange;
        static constexpr const char* unit = "tests/TestVrelElement";
        static constexpr const char* cachedReleaseText = "test cache released";
        static CoreSnapshot* acquire(CoreElement& e) { return e.getSnapshot(); }
        static bool release(CoreElement& e, CoreSnapshot* s) { return e.deleteSnapshot(s); }
        static bool registerCore(CoreElement& e, Subscription* s) { return e.subscribe(s); }
        static void unregisterCore(CoreElement& e, Subscription* s) { e.unsubscribe(s); }
        // Gets no element, unlike release, and so finds the alert through the snapshot itself.
        static void releaseNotified(CoreSnapshot* s) { s->getAlert()->deleteSnapshot(s); }
        // The element tests count relays by this text; it has to stay equal to kRelayLine in
        // VrelElementTest.cpp.
        static void reportChange() { showAlertItem("TestVrel: on status changed!!!", "", 0); }
    };

    // The owner pointer goes out before this object is fully built. SnapshotImpl ignores it, so a
    // snapshot made during construction reads nothing from the owner.
    explicit TestVrelElement(Tolvane::IAlert* core) : element(this, core) {}

    Tolvane::VrelElement<Spec, Policy> element;
};

// The references others hold on the alert's current snapshot (its own one
// not counted).
inline uint32_t heldReferences(Tolvane::AlertImpl& alert) {
    auto* snapshot = static_cast<Tolvane::AlertSnapshotImpl*>(alert.getSnapshot());
    // Fetching the snapshot to read its count adds a reference, so two come off: this one and the
    // alert's own. A count of 3 means one outside holder.
    const uint32_t n = snapshot->referenceCount() - 2;
    alert.deleteSnapshot(snapshot);
    return n;
}

// The back-end's write: the new active flag, then the notification.
inline void writeActive(Tolvane::AlertImpl& alert, bool active) {
    auto* snapshot = static_cast<Tolvane::AlertSnapshotImpl*>(alert.getSnapshot());
    snapshot->setActive(active);
    // Given back before the notification, so that a callback counting references does not find
    // this one among them.
    alert.deleteSnapshot(snapshot);
    alert.notifySubscribers();
}

#endif
