// The client element of one maintenance kind over one core maintenance
// element: VrelElement with per-call snapshots (every getSnapshot makes a
// new client snapshot with a core reference of its own, deleteSnapshot
// gives it back and destroys it; a subscriber gets a snapshot over the
// notified core snapshot, valid during its callback). The relay writes no
// report line; the core registration carries no change unit.
//
// Kind (the snapshot class's nested Kind) names the core snapshot and key,
// the client interface and snapshot class, and the key's conversion:
//
//   using FilterVrelImpl = MaintenanceElementVrel<FilterSnapshotVrelImpl::Kind>;
//
// Threads: as VrelElement.
#ifndef ZVTL_VRELKIT_PRINTERVREL_MAINTENANCE_MAINTENANCEELEMENTVREL_H
#define ZVTL_VRELKIT_PRINTERVREL_MAINTENANCE_MAINTENANCEELEMENTVREL_H

#include <utility>

#include "printer/maintenance/IPrinterMaintenanceStatus.h"
#include "vrelkit/PrinterVrel/core/PerCallSnapshots.h"
#include "vrelkit/PrinterVrel/core/VrelElement.h"
#include "vrelkit/PrinterVrel/core/VrelRelaySubscription.h"

namespace Tolvane {

template <class Kind>
class MaintenanceElementVrel final : public Kind::Client {
public:
    using CoreSnapshot = typename Kind::CoreSnapshot;
    using CoreKey = typename Kind::CoreKey;
    using CoreElement = IPrinterMaintenanceStatus::ITreeMaintenanceElement<CoreSnapshot, CoreKey>;
    using Client = typename Kind::Client;
    using ClientSnapshot = typename Kind::ClientSnapshot;
    using ClientSubscriber = typename Client::IStatusSubscriber;

    explicit MaintenanceElementVrel(CoreElement* core) : core_(core), element_(this, core) {}

    decltype(Kind::clientKey(std::declval<CoreKey>())) getId() override {
        return Kind::clientKey(core_->getId());
    }
    bool subscribe(ClientSubscriber* subscriber) override { return element_.subscribe(subscriber); }
    bool unsubscribe(ClientSubscriber* subscriber) override {
        return element_.unsubscribe(subscriber) != nullptr;
    }
    ClientSnapshot* getSnapshot() override { return element_.getSnapshot(); }
    void deleteSnapshot(ClientSnapshot* snapshot) override {
        if (core_ != nullptr) {
            element_.deleteSnapshot(snapshot);
        }
    }

private:
    struct Spec {
        using CoreElement = MaintenanceElementVrel::CoreElement;
        using CoreSnapshot = MaintenanceElementVrel::CoreSnapshot;
        using ClientSubscriber = MaintenanceElementVrel::ClientSubscriber;
        using ClientSnapshot = MaintenanceElementVrel::ClientSnapshot;
        using SnapshotImpl = typename Kind::SnapshotImpl;
        using Owner = MaintenanceElementVrel;
        using Subscription = VrelRelaySubscription<typename CoreElement::IStatusSubscriber, CoreSnapshot>;
        static constexpr auto callback = &ClientSubscriber::onStatusChange;
        static CoreSnapshot* acquire(CoreElement& e) { return e.getSnapshot(); }
        // The core answers nothing: the client snapshot goes in every case.
        static bool release(CoreElement& e, CoreSnapshot* s) {
            e.deleteSnapshot(s);
            return false;
        }
        static bool registerCore(CoreElement& e, Subscription* s) { return e.subscribe(s); }
        static void unregisterCore(CoreElement& e, Subscription* s) { e.unsubscribe(s); }
        static void releaseNotified(CoreSnapshot* s) { s->getTreeElement()->deleteSnapshot(s); }
        static void reportChange() {}
    };

    CoreElement* const core_;
    VrelElement<Spec, PerCallSnapshots> element_;
};

}  // namespace Tolvane

#endif
