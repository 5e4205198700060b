// The client snapshot of a preventive maintenance kit: each getter reads the core snapshot at
// the moment of the call, converting states and sets to client values and
// volumes to picolitres; Kind describes the element kind to
// MaintenanceElementVrel.
//
// Threads: any; the core snapshot guards its fields.
#ifndef ZVTL_VRELKIT_PRINTERVREL_MAINTENANCE_PREVENTIVEKITSNAPSHOTVRELIMPL_H
#define ZVTL_VRELKIT_PRINTERVREL_MAINTENANCE_PREVENTIVEKITSNAPSHOTVRELIMPL_H

#include <cstdint>
#include <string>

#include "printer/maintenance/IPrinterMaintenanceStatus.h"
#include "vrelkit/PrinterVrel/core/TLHconverter.h"
#include "vrelkit/PrinterVrel/core/VrelSnapshot.h"
#include "zvtlhost/IPrinterMaintenanceStatusVrel.h"

namespace Tolvane {

class PreventiveKitSnapshotVrelImpl final
    : public VrelSnapshot<IPrinterMaintenanceStatusVrel::IPreventiveKitSnapshot,
                          IPrinterMaintenanceStatus::IPreventiveKitSnapshot> {
public:
    struct Kind {
        using CoreSnapshot = IPrinterMaintenanceStatus::IPreventiveKitSnapshot;
        using CoreKey = int32_t;
        using Client = IPrinterMaintenanceStatusVrel::IPreventiveKit;
        using ClientSnapshot = IPrinterMaintenanceStatusVrel::IPreventiveKitSnapshot;
        using SnapshotImpl = PreventiveKitSnapshotVrelImpl;
        static int32_t clientKey(int32_t key) { return key; }
    };

    PreventiveKitSnapshotVrelImpl(IPrinterMaintenanceStatusVrel::IPreventiveKit* owner,
                                  IPrinterMaintenanceStatus::IPreventiveKitSnapshot* core)
        : VrelSnapshot(core), owner_(owner) {}

    int32_t getId() override { return c()->getId(); }
    std::string getPartNumber() override { return c()->getPartNumber(); }
    std::string getDescription() override { return c()->getDescription(); }
    uint64_t getStatus() override { return TLHconverter::fromTLToVrel(c()->getStatuses()); }
    double getPercentageConsumed() override { return c()->getPercentageConsumed(); }
    std::string getPmkId() override { return c()->getPMKId(); }
    std::string getServiceId() override { return c()->getServiceId(); }
    IPrinterMaintenanceStatusVrel::IPreventiveKit* getPreventiveKit() override { return owner_; }

private:
    IPrinterMaintenanceStatus::IPreventiveKitSnapshot* c() const { return coreSnapshot(); }

    IPrinterMaintenanceStatusVrel::IPreventiveKit* const owner_;
};

}  // namespace Tolvane

#endif
