// One printer alert for the client (IAlertVrel) over a core alert, in the
// renewed-cache snapshot policy: its cached snapshot is replaced on every
// relayed change that finds a subscriber, and a snapshot a client holds
// stays valid until given back.
//
//   AlertVrelImpl alert(coreAlert, "URL", nullptr);   // the list's alerts
//   alert.subscribe(&mySubscriber);
//
// Lifetime: the core alert must outlive it. When writes is set, the
// destructor runs under writes->lockAlertWrites(), so it never overlaps a
// back-end pass that relays into the alert; without it the caller holds
// that lock around the destruction.
//
// Threads: as VrelElement; never destroyed from its own callback.
#ifndef ZVTL_VRELKIT_PRINTERVREL_STATUS_ALERTVRELIMPL_H
#define ZVTL_VRELKIT_PRINTERVREL_STATUS_ALERTVRELIMPL_H

#include <memory>
#include <string>

#include "printer/status/IAlert.h"
#include "printer/status/IAlertsSetter.h"
#include "vrelkit/PrinterVrel/core/RenewedSnapshotCache.h"
#include "vrelkit/PrinterVrel/core/VrelCoreSnapshots.h"
#include "vrelkit/PrinterVrel/core/VrelElement.h"
#include "vrelkit/PrinterVrel/status/AlertSnapshotVrelImpl.h"
#include "vrelkit/PrinterVrel/status/AlertSubscription.h"
#include "zvtlhost/IAlertVrel.h"

namespace Tolvane {

class AlertVrelImpl : public IAlertVrel {
public:
    // A full name without "/" is reported and the alert is built anyway.
    AlertVrelImpl(IAlert* core, const std::string& text, IAlertsSetter* writes);
    AlertVrelImpl(const AlertVrelImpl&) = delete;
    AlertVrelImpl& operator=(const AlertVrelImpl&) = delete;
    ~AlertVrelImpl() override;

    std::string getName() override { return core_->getName(); }
    std::string getArea() override { return core_->getArea(); }
    std::string getFullName() override { return core_->getFullName(); }
    std::string getCardinalName() override { return core_->getCardinalName(); }
    int64_t getId() override { return core_->getId(); }
    bool subscribe(IStatusSubscriber* subscriber) override;
    IStatusSubscriber* unsubscribe(IStatusSubscriber* subscriber) override;
    IAlertSnapshotVrel* getSnapshot() override;
    bool deleteSnapshot(IAlertSnapshotVrel* snapshot) override;

    IAlert* coreAlert() const { return core_; }

private:
    struct Traits : VrelCoreSnapshots<IAlert, IAlertSnapshot> {
        using ClientSubscriber = IAlertVrel::IStatusSubscriber;
        using ClientSnapshot = IAlertSnapshotVrel;
        using SnapshotImpl = AlertSnapshotVrelImpl;
        using Owner = IAlertVrel;
        using Subscription = AlertSubscription;
        static constexpr auto callback = &ClientSubscriber::onStatusChange;
        static bool registerCore(CoreElement& core, Subscription* subscription) {
            return core.subscribe(subscription);
        }
        static void unregisterCore(CoreElement& core, Subscription* subscription) {
            core.unsubscribe(subscription);
        }
        static void releaseNotified(CoreSnapshot* snapshot) {
            snapshot->getAlert()->deleteSnapshot(snapshot);
        }
        static void reportChange();
    };

    IAlert* const core_;
    IAlertsSetter* const writes_;
    const std::string text_;
    std::unique_ptr<VrelElement<Traits, RenewedSnapshotCache>> element_;
};

}  // namespace Tolvane

#endif
