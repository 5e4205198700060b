// The client snapshot of a printhead airflow kit: each getter reads the core snapshot at
// the moment of the call, converting states and sets to client values and
// volumes to picolitres; Kind describes the element kind to
// MaintenanceElementVrel.
//
// Threads: any; the core snapshot guards its fields.
#ifndef ZVTL_VRELKIT_PRINTERVREL_MAINTENANCE_AIRFLOWSKITSNAPSHOTVRELIMPL_H
#define ZVTL_VRELKIT_PRINTERVREL_MAINTENANCE_AIRFLOWSKITSNAPSHOTVRELIMPL_H

#include <cstdint>
#include <string>

#include "printer/maintenance/IPrinterMaintenanceStatus.h"
#include "vrelkit/PrinterVrel/core/TLHconverter.h"
#include "vrelkit/PrinterVrel/core/VrelSnapshot.h"
#include "zvtlhost/IPrinterMaintenanceStatusVrel.h"

namespace Tolvane {

class AirflowsKitSnapshotVrelImpl final
    : public VrelSnapshot<IPrinterMaintenanceStatusVrel::IAirflowsKitSnapshot,
                          IPrinterMaintenanceStatus::IAirflowsKitSnapshot> {
public:
    struct Kind {
        using CoreSnapshot = IPrinterMaintenanceStatus::IAirflowsKitSnapshot;
        using CoreKey = std::string;
        using Client = IPrinterMaintenanceStatusVrel::IAirflowsKit;
        using ClientSnapshot = IPrinterMaintenanceStatusVrel::IAirflowsKitSnapshot;
        using SnapshotImpl = AirflowsKitSnapshotVrelImpl;
        static std::string clientKey(const std::string& key) { return key; }
    };

    AirflowsKitSnapshotVrelImpl(IPrinterMaintenanceStatusVrel::IAirflowsKit* owner,
                                IPrinterMaintenanceStatus::IAirflowsKitSnapshot* core)
        : VrelSnapshot(core), owner_(owner) {}

    std::string getId() override { return c()->getId(); }
    bool getIsPresent() override { return c()->getIsPresent(); }
    std::string getManufacturer() override { return c()->getManufacturer(); }
    std::string getPartNumber() override { return c()->getPartNumber(); }
    double getLevelPercentage() override { return c()->getLevelPercentage(); }
    double getRemainingCapacityPercentage() override { return c()->getRemainingCapacityPercentage(); }
    std::string getSelectabilityNumber() override { return c()->getSelectabilityNumber(); }
    int32_t getInstallationDate() override { return static_cast<int32_t>(c()->getInstallationDate()); }
    int32_t getState() override { return TLHconverter::fromTLToVrel(c()->getState()); }
    IPrinterMaintenanceStatusVrel::IAirflowsKit* getAirflowsKit() override { return owner_; }

private:
    IPrinterMaintenanceStatus::IAirflowsKitSnapshot* c() const { return coreSnapshot(); }

    IPrinterMaintenanceStatusVrel::IAirflowsKit* const owner_;
};

}  // namespace Tolvane

#endif
