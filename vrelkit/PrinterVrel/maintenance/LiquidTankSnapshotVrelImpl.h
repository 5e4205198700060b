// The client snapshot of a liquid tank: each getter reads the core snapshot at
// the moment of the call, converting states and sets to client values and
// volumes to picolitres; Kind describes the element kind to
// MaintenanceElementVrel.
//
// Threads: any; the core snapshot guards its fields.
#ifndef ZVTL_VRELKIT_PRINTERVREL_MAINTENANCE_LIQUIDTANKSNAPSHOTVRELIMPL_H
#define ZVTL_VRELKIT_PRINTERVREL_MAINTENANCE_LIQUIDTANKSNAPSHOTVRELIMPL_H

#include <cstdint>
#include <string>

#include "printer/maintenance/IPrinterMaintenanceStatus.h"
#include "vrelkit/PrinterVrel/core/TLHconverter.h"
#include "vrelkit/PrinterVrel/core/VrelSnapshot.h"
#include "zvtlhost/IPrinterMaintenanceStatusVrel.h"

namespace Tolvane {

// Presents one core liquid tank snapshot through the client's tank interface, with the core
// pointer held by the VrelSnapshot base and reached through c(). Liquid types, state and status go
// through TLHconverter, volumes become 64-bit picolitres, and the remaining values pass through as
// the core returns them. The client tank given at construction is only handed back by
// getLiquidTank.
class LiquidTankSnapshotVrelImpl final
    : public VrelSnapshot<IPrinterMaintenanceStatusVrel::ILiquidTankSnapshot,
                          IPrinterMaintenanceStatus::ILiquidTankSnapshot> {
public:
    struct Kind {
        using CoreSnapshot = IPrinterMaintenanceStatus::ILiquidTankSnapshot;
        using CoreKey = std::string;
        using Client = IPrinterMaintenanceStatusVrel::ILiquidTank;
        using ClientSnapshot = IPrinterMaintenanceStatusVrel::ILiquidTankSnapshot;
        using SnapshotImpl = LiquidTankSnapshotVrelImpl;
        // Used by MaintenanceElementVrel for the tank's getId; the snapshot itself offers no id
        // getter, so a client reaches the id through getLiquidTank.
        static std::string clientKey(const std::string& key) { return key; }
    };

    LiquidTankSnapshotVrelImpl(IPrinterMaintenanceStatusVrel::ILiquidTank* owner,
                               IPrinterMaintenanceStatus::ILiquidTankSnapshot* core)
        : VrelSnapshot(core), owner_(owner) {}

    int32_t getLiquidType() override { return TLHconverter::fromTLToVrel(c()->getLiquidType()); }
    // Converted like getLiquidType, so the two results can be compared if both core getters return
    // the same type.
    int32_t getSupportedLiquidType() override {
        return TLHconverter::fromTLToVrel(c()->getSupportedLiquidType());
    }
    std::string getName() override { return c()->getName(); }
    bool getIsVisible() override { return c()->getIsVisible(); }
    bool getIsPresent() override { return c()->getIsPresent(); }
    int32_t getState() override { return TLHconverter::fromTLToVrel(c()->getState()); }
    uint64_t getStatus() override { return TLHconverter::fromTLToVrel(c()->getStatus()); }
    std::string getOrderNumber() override { return c()->getOrderNumber(); }
    std::string getPartNumber() override { return c()->getPartNumber(); }
    std::string getSerialNumber() override { return c()->getSerialNumber(); }
    // Picolitres need the 64-bit result: 3 millilitres is 3,000,000,000 pL, already above the
    // 32-bit signed maximum of 2,147,483,647.
    int64_t getCapacity() override { return TLHconverter::toPicolitres(c()->getCapacity()); }
    int64_t getLevel() override { return TLHconverter::toPicolitres(c()->getLevel()); }
    // Taken from the core as is, not worked out from getLevel and getCapacity, so it need not
    // equal their ratio exactly.
    double getLevelPercentage() override { return c()->getLevelPercentage(); }
    IPrinterMaintenanceStatusVrel::ILiquidTank* getLiquidTank() override { return owner_; }

private:
    IPrinterMaintenanceStatus::ILiquidTankSnapshot* c() const { return coreSnapshot(); }

    // Not owned; the pointer is fixed at construction and must stay valid for as long as clients
    // use what getLiquidTank returns.
    IPrinterMaintenanceStatusVrel::ILiquidTank* const owner_;
};

}  // namespace Tolvane

#endif
