// The client snapshot of a filter: each getter reads the core snapshot at
// the moment of the call, converting states and sets to client values and
// volumes to picolitres; Kind describes the element kind to
// MaintenanceElementVrel.
//
// Threads: any; the core snapshot guards its fields.
#ifndef ZVTL_VRELKIT_PRINTERVREL_MAINTENANCE_FILTERSNAPSHOTVRELIMPL_H
#define ZVTL_VRELKIT_PRINTERVREL_MAINTENANCE_FILTERSNAPSHOTVRELIMPL_H

#include <cstdint>
#include <string>

#include "printer/maintenance/IPrinterMaintenanceStatus.h"
#include "vrelkit/PrinterVrel/core/TLHconverter.h"
#include "vrelkit/PrinterVrel/core/VrelSnapshot.h"
#include "zvtlhost/IPrinterMaintenanceStatusVrel.h"

namespace Tolvane {

// Presents one core filter snapshot through the client's filter interface. The constructor hands
// the core pointer to the VrelSnapshot base and keeps only the owning client element; the getters
// fetch the core pointer back through c() and forward one call. Nothing is cached, so two getter
// calls are two separate core reads.
class FilterSnapshotVrelImpl final : public VrelSnapshot<IPrinterMaintenanceStatusVrel::IFilterSnapshot,
                                                         IPrinterMaintenanceStatus::IFilterSnapshot> {
public:
    // MaintenanceElementVrel takes its types from here, so the core and client snapshot aliases
    // must match the base class arguments above.
    struct Kind {
        using CoreSnapshot = IPrinterMaintenanceStatus::IFilterSnapshot;
        using CoreKey = std::string;
        using Client = IPrinterMaintenanceStatusVrel::IFilter;
        using ClientSnapshot = IPrinterMaintenanceStatusVrel::IFilterSnapshot;
        using SnapshotImpl = FilterSnapshotVrelImpl;
        // The core key is already the client's id, so it passes unchanged; the return type also
        // sets that of the element's getId.
        static std::string clientKey(const std::string& key) { return key; }
    };

    FilterSnapshotVrelImpl(IPrinterMaintenanceStatusVrel::IFilter* owner,
                           IPrinterMaintenanceStatus::IFilterSnapshot* core)
        : VrelSnapshot(core), owner_(owner) {}

    std::string getId() override { return c()->getId(); }
    std::string getName() override { return c()->getName(); }
    bool getIsPresent() override { return c()->getIsPresent(); }
    bool getCanBeCleaned() override { return c()->getCanBeCleaned(); }
    // The overload of fromTLToVrel is picked by the core return type, so state and status can
    // convert by different rules.
    int32_t getState() override { return TLHconverter::fromTLToVrel(c()->getState()); }
    // The filter status is a 32-bit client value, whereas the cartridge and liquid tank snapshots
    // return 64 bits.
    int32_t getStatus() override { return TLHconverter::fromTLToVrel(c()->getStatus()); }
    std::string getPartNumber() override { return c()->getPartNumber(); }
    std::string getSerialNumber() override { return c()->getSerialNumber(); }
    std::string getManufacturer() override { return c()->getManufacturer(); }
    std::string getSelectabilityNumber() override { return c()->getSelectabilityNumber(); }
    int64_t getInstallationDate() override { return static_cast<int64_t>(c()->getInstallationDate()); }
    double getLevelPercentage() override { return c()->getLevelPercentage(); }
    int64_t getUsageTime() override { return static_cast<int64_t>(c()->getUsageTime()); }
    IPrinterMaintenanceStatusVrel::IFilter* getFilter() override { return owner_; }

private:
    // Getters dereference this result without a null check, so a core snapshot must be present
    // whenever one is called.
    IPrinterMaintenanceStatus::IFilterSnapshot* c() const { return coreSnapshot(); }

    // Borrowed: this class never deletes it, and getFilter hands out the same pointer on every
    // call.
    IPrinterMaintenanceStatusVrel::IFilter* const owner_;
};

}  // namespace Tolvane

#endif
