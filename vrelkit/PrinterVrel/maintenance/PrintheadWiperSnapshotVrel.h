// The client snapshot of a printhead wiper: each getter reads the core
// snapshot at the moment of the call, the status and state converted to
// client values and the total length to microns; Kind describes the kind to
// MaintenanceElementVrel (the client wiper, PrintheadWiperVrel).
//
// Threads: any; the core snapshot guards its fields.
#ifndef ZVTL_VRELKIT_PRINTERVREL_MAINTENANCE_PRINTHEADWIPERSNAPSHOTVREL_H
#define ZVTL_VRELKIT_PRINTERVREL_MAINTENANCE_PRINTHEADWIPERSNAPSHOTVREL_H

#include <cstdint>
#include <string>

#include "printer/maintenance/IPrinterMaintenanceStatus.h"
#include "vrelkit/PrinterVrel/core/TLHconverter.h"
#include "vrelkit/PrinterVrel/core/VrelSnapshot.h"
#include "zvtlhost/IPrinterMaintenanceStatusVrel.h"

namespace Tolvane {

class PrintheadWiperSnapshotVrel final
    : public VrelSnapshot<IPrinterMaintenanceStatusVrel::IPrintheadWiperSnapshot,
                          IPrinterMaintenanceStatus::IPrintheadWiperSnapshot> {
public:
    struct Kind {
        using CoreSnapshot = IPrinterMaintenanceStatus::IPrintheadWiperSnapshot;
        using CoreKey = IPrinterMaintenanceStatus::IPrintheadWiperSnapshot::Key;
        using Client = IPrinterMaintenanceStatusVrel::IPrintheadWiper;
        using ClientSnapshot = IPrinterMaintenanceStatusVrel::IPrintheadWiperSnapshot;
        using SnapshotImpl = PrintheadWiperSnapshotVrel;
        static int32_t clientKey(const CoreKey& key) { return TLHconverter::fromTLToVrel(key); }
    };

    PrintheadWiperSnapshotVrel(IPrinterMaintenanceStatusVrel::IPrintheadWiper* owner,
                               IPrinterMaintenanceStatus::IPrintheadWiperSnapshot* core)
        : VrelSnapshot(core), owner_(owner) {}

    std::string getManufacturer() override { return c()->getManufacturer(); }
    std::string getPartNumber() override { return c()->getPartNumber(); }
    uint64_t getStatus() override { return TLHconverter::fromTLToVrel(c()->getStatus()); }
    double getPercentage() override { return c()->getPercentage(); }
    IPrinterMaintenanceStatusVrel::IPrintheadWiper* getPrintheadWiper() override { return owner_; }
    std::string getSerialNumber() override { return c()->getSerialNumber(); }
    std::string getSelectability() override { return c()->getSelectability(); }
    uint32_t getInstallationDate() override { return c()->getInstallationDate(); }
    bool getPresent() override { return c()->getPresent(); }
    float getRemainingCapacity() override { return c()->getRemainingCapacity(); }
    float getTotalLength() override { return toMicrons(c()->getTotalLength()); }
    int32_t getState() override { return TLHconverter::fromTLToVrel(c()->getState()); }

    // Float form: value x 25400 / resolution; integer form: the same over
    // the integer value and the unsigned resolution, in float arithmetic.
    static float toMicrons(const Distance& length) {
        if (length.isFloat) {
            return length.floatValue * 25400.0f / length.floatResolution;
        }
        return static_cast<float>(length.value) * 25400.0f / static_cast<float>(length.resolution);
    }

private:
    IPrinterMaintenanceStatus::IPrintheadWiperSnapshot* c() const { return coreSnapshot(); }

    IPrinterMaintenanceStatusVrel::IPrintheadWiper* const owner_;
};

}  // namespace Tolvane

#endif
