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
#include "vrelkit/PrinterVrel/core/VrelUnitlessCoreCalls.h"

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
    struct Spec : VrelUnitlessCoreCalls<
                      CoreElement, CoreSnapshot,
                      VrelRelaySubscription<typename CoreElement::IStatusSubscriber, CoreSnapshot>> {
        using ClientSubscriber = MaintenanceElementVrel::ClientSubscriber;
        using ClientSnapshot = MaintenanceElementVrel::ClientSnapshot;
        using SnapshotImpl = typename Kind::SnapshotImpl;
        using Owner = MaintenanceElementVrel;
        static constexpr auto callback = &ClientSubscriber::onStatusChange;
        static void releaseNotified(CoreSnapshot* s) { s->getTreeElement()->deleteSnapshot(s); }
        static void reportChange() {}
    };

    CoreElement* const core_;
    VrelElement<Spec, PerCallSnapshots> element_;
};

}  // namespace Tolvane

#endif
