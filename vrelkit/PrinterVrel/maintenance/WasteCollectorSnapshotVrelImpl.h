// The client snapshot of a waste collector: each getter reads the core snapshot at
// the moment of the call, converting states and sets to client values and
// volumes to picolitres; Kind describes the element kind to
// MaintenanceElementVrel.
//
// Threads: any; the core snapshot guards its fields.
#ifndef ZVTL_VRELKIT_PRINTERVREL_MAINTENANCE_WASTECOLLECTORSNAPSHOTVRELIMPL_H
#define ZVTL_VRELKIT_PRINTERVREL_MAINTENANCE_WASTECOLLECTORSNAPSHOTVRELIMPL_H

#include <cstdint>
#include <string>

#include "printer/maintenance/IPrinterMaintenanceStatus.h"
#include "vrelkit/PrinterVrel/core/TLHconverter.h"
#include "vrelkit/PrinterVrel/core/VrelSnapshot.h"
#include "zvtlhost/IPrinterMaintenanceStatusVrel.h"

namespace Tolvane {

// Presents one core waste-collector snapshot through the client interface, adding only an owner
// pointer to what its base holds. A client call enters a getter, takes the core pointer from the
// VrelSnapshot base through c(), and returns the core's answer as it is, cast, or passed through
// TLHconverter. The owner is the exception: it is handed back without touching the core. Kind ties
// the class to its element by naming the core and client types that belong together.
class WasteCollectorSnapshotVrelImpl final
    : public VrelSnapshot<IPrinterMaintenanceStatusVrel::IWasteCollectorSnapshot,
                          IPrinterMaintenanceStatus::IWasteCollectorSnapshot> {
public:
    struct Kind {
        using CoreSnapshot = IPrinterMaintenanceStatus::IWasteCollectorSnapshot;
        using CoreKey = int32_t;
        using Client = IPrinterMaintenanceStatusVrel::IWasteCollector;
        using ClientSnapshot = IPrinterMaintenanceStatusVrel::IWasteCollectorSnapshot;
        using SnapshotImpl = WasteCollectorSnapshotVrelImpl;
        // The core key serves as the client key unchanged: key 3 stays 3, so two different core
        // keys cannot meet in one client key.
        static int32_t clientKey(int32_t key) { return key; }
    };

    // The core pointer goes to the base and must be non-null by the time a getter dereferences it;
    // owner is only stored and returned.
    WasteCollectorSnapshotVrelImpl(IPrinterMaintenanceStatusVrel::IWasteCollector* owner,
                                   IPrinterMaintenanceStatus::IWasteCollectorSnapshot* core)
        : VrelSnapshot(core), owner_(owner) {}

    bool getIsPresent() override { return c()->getIsPresent(); }
    std::string getPartNumber() override { return c()->getPartNumber(); }
    std::string getSerialNumber() override { return c()->getSerialNumber(); }
    std::string getManufacturer() override { return c()->getManufacturer(); }
    std::string getSelectabilityNumber() override { return c()->getSelectabilityNumber(); }
    // Narrowed to the 32 bits of the client interface, so only values up to 2147483647 come
    // through unchanged.
    int32_t getInstallationDate() override { return static_cast<int32_t>(c()->getInstallationDate()); }
    int64_t getCapacity() override { return TLHconverter::toPicolitres(c()->getCapacity()); }
    double getLevelPercentage() override { return c()->getLevelPercentage(); }
    double getRemainingCapacityPercentage() override { return c()->getRemainingCapacityPercentage(); }
    IPrinterMaintenanceStatusVrel::IWasteCollector* getWasteCollector() override { return owner_; }
    int32_t getStatus() override { return TLHconverter::fromTLToVrel(c()->getStatus()); }
    int32_t getIdentifier() override { return TLHconverter::fromTLToVrel(c()->getIdentifier()); }

private:
    // Asks the base each time instead of keeping a copy, so a getter uses whichever core snapshot
    // the base holds at that call.
    IPrinterMaintenanceStatus::IWasteCollectorSnapshot* c() const { return coreSnapshot(); }

    // Not owned here; the client element must outlive any use of the pointer returned by
    // getWasteCollector.
    IPrinterMaintenanceStatusVrel::IWasteCollector* const owner_;
};

}  // namespace Tolvane

#endif
