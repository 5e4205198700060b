// The client snapshot of a condensate collector: each getter reads the core snapshot at
// the moment of the call, converting states and sets to client values and
// volumes to picolitres; Kind describes the element kind to
// MaintenanceElementVrel.
//
// Threads: any; the core snapshot guards its fields.
#ifndef ZVTL_VRELKIT_PRINTERVREL_MAINTENANCE_CONDENSATECOLLECTORSNAPSHOTVRELIMPL_H
#define ZVTL_VRELKIT_PRINTERVREL_MAINTENANCE_CONDENSATECOLLECTORSNAPSHOTVRELIMPL_H

#include <cstdint>
#include <string>

#include "printer/maintenance/IPrinterMaintenanceStatus.h"
#include "vrelkit/PrinterVrel/core/TLHconverter.h"
#include "vrelkit/PrinterVrel/core/VrelSnapshot.h"
#include "zvtlhost/IPrinterMaintenanceStatusVrel.h"

namespace Tolvane {

class CondensateCollectorSnapshotVrelImpl final
    : public VrelSnapshot<IPrinterMaintenanceStatusVrel::ICondensateCollectorSnapshot,
                          IPrinterMaintenanceStatus::ICondensateCollectorSnapshot> {
public:
    struct Kind {
        using CoreSnapshot = IPrinterMaintenanceStatus::ICondensateCollectorSnapshot;
        using CoreKey = std::string;
        using Client = IPrinterMaintenanceStatusVrel::ICondensateCollector;
        using ClientSnapshot = IPrinterMaintenanceStatusVrel::ICondensateCollectorSnapshot;
        using SnapshotImpl = CondensateCollectorSnapshotVrelImpl;
        static std::string clientKey(const std::string& key) { return key; }
    };

    CondensateCollectorSnapshotVrelImpl(IPrinterMaintenanceStatusVrel::ICondensateCollector* owner,
                                        IPrinterMaintenanceStatus::ICondensateCollectorSnapshot* core)
        : VrelSnapshot(core), owner_(owner) {}

    std::string getId() override { return c()->getId(); }
    bool getIsPresent() override { return c()->getIsPresent(); }
    int32_t getState() override { return TLHconverter::fromTLToVrel(c()->getState()); }
    int64_t getLevel() override { return TLHconverter::toPicolitres(c()->getLevel()); }
    int64_t getTotalCapacity() override { return TLHconverter::toPicolitres(c()->getTotalCapacity()); }
    IPrinterMaintenanceStatusVrel::ICondensateCollector* getCondensateCollector() override { return owner_; }
    double getUsagePercentage() override { return c()->getUsagePercentage(); }

private:
    IPrinterMaintenanceStatus::ICondensateCollectorSnapshot* c() const { return coreSnapshot(); }

    IPrinterMaintenanceStatusVrel::ICondensateCollector* const owner_;
};

}  // namespace Tolvane

#endif
