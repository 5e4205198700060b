// The client snapshot of a maintenance cartridge: each getter reads the core snapshot at
// the moment of the call, converting states and sets to client values and
// volumes to picolitres; Kind describes the element kind to
// MaintenanceElementVrel.
//
// Threads: any; the core snapshot guards its fields.
#ifndef ZVTL_VRELKIT_PRINTERVREL_MAINTENANCE_CARTRIDGESNAPSHOTVRELIMPL_H
#define ZVTL_VRELKIT_PRINTERVREL_MAINTENANCE_CARTRIDGESNAPSHOTVRELIMPL_H

#include <cstdint>
#include <string>

#include "printer/maintenance/IPrinterMaintenanceStatus.h"
#include "vrelkit/PrinterVrel/core/TLHconverter.h"
#include "vrelkit/PrinterVrel/core/VrelSnapshot.h"
#include "zvtlhost/IPrinterMaintenanceStatusVrel.h"

namespace Tolvane {

class CartridgeSnapshotVrelImpl final : public VrelSnapshot<IPrinterMaintenanceStatusVrel::ICartridgeSnapshot,
                                                            IPrinterMaintenanceStatus::ICartridgeSnapshot> {
public:
    struct Kind {
        using CoreSnapshot = IPrinterMaintenanceStatus::ICartridgeSnapshot;
        using CoreKey = std::string;
        using Client = IPrinterMaintenanceStatusVrel::ICartridge;
        using ClientSnapshot = IPrinterMaintenanceStatusVrel::ICartridgeSnapshot;
        using SnapshotImpl = CartridgeSnapshotVrelImpl;
        static std::string clientKey(const std::string& key) { return key; }
    };

    CartridgeSnapshotVrelImpl(IPrinterMaintenanceStatusVrel::ICartridge* owner,
                              IPrinterMaintenanceStatus::ICartridgeSnapshot* core)
        : VrelSnapshot(core), owner_(owner) {}

    std::string getId() override { return c()->getId(); }
    bool getIsPresent() override { return c()->getIsPresent(); }
    int32_t getState() override { return TLHconverter::fromTLToVrel(c()->getState()); }
    uint64_t getStatus() override { return TLHconverter::fromTLToVrel(c()->getStatus()); }
    double getWebLevelPercentage() override { return c()->getWebLevelPercentage(); }
    double getSpittoonLevelPercentage() override { return c()->getSpittoonLevelPercentage(); }
    double getLevelPercentage() override { return c()->getLevelPercentage(); }
    IPrinterMaintenanceStatusVrel::ICartridge* getCartridge() override { return owner_; }

private:
    IPrinterMaintenanceStatus::ICartridgeSnapshot* c() const { return coreSnapshot(); }

    IPrinterMaintenanceStatusVrel::ICartridge* const owner_;
};

}  // namespace Tolvane

#endif
