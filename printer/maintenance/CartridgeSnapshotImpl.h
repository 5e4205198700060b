// The snapshot of one maintenance cartridge: the values of its last reading. The
// element makes it once and writes every later reading into it; the public
// fields are the back-end's to fill in a fresh reading, the current
// snapshot's are written only by the element's updateSnapshot. The getters
// copy out under the element's data lock.
#ifndef ZVTL_PRINTER_CARTRIDGESNAPSHOTIMPL_H
#define ZVTL_PRINTER_CARTRIDGESNAPSHOTIMPL_H

#include <cstdint>
#include <string>

#include "printer/core/SnapshotRefCount.h"
#include "printer/maintenance/IPrinterMaintenanceStatus.h"
#include "printer/maintenance/TreeMaintenanceElement.h"

namespace Tolvane {

class CartridgeSnapshotImpl;
using CartridgeElementBase =
    TreeMaintenanceElement<IPrinterMaintenanceStatus::ICartridgeSnapshot, std::string, CartridgeSnapshotImpl>;

class CartridgeSnapshotImpl : public IPrinterMaintenanceStatus::ICartridgeSnapshot, public SnapshotRefCount {
public:
    explicit CartridgeSnapshotImpl(CartridgeElementBase* treeElement);
    CartridgeSnapshotImpl(const CartridgeSnapshotImpl&) = default;
    // Copies every value field. The tree element and the reference count
    // stay this snapshot's own: readers find the data lock through the tree
    // element, so it never changes after construction.
    CartridgeSnapshotImpl& operator=(const CartridgeSnapshotImpl& other);
    std::string getId() const override;
    bool getIsPresent() const override;
    OptionalEnum<MaintenanceCartridgeState> getState() const override;
    MaintenanceCartridgeStatus getStatus() const override;
    double getWebLevelPercentage() const override;
    double getSpittoonLevelPercentage() const override;
    double getLevelPercentage() const override;
    IPrinterMaintenanceStatus::ITreeMaintenanceElement<IPrinterMaintenanceStatus::ICartridgeSnapshot,
                                                       std::string>*
    getTreeElement() const override;

    // Every field equal: texts, flags, numbers and volumes exactly, states by
    // value, sets by bits, reals closer than DBL_EPSILON.
    bool operator==(const CartridgeSnapshotImpl& other) const;

    std::string id;
    bool isPresent = false;
    MaintenanceCartridgeStatus status{0x1};
    OptionalEnum<MaintenanceCartridgeState> state{true, MaintenanceCartridgeStateUnknownByTLH};
    double spittoonLevelPercentage = 0.0;
    double webLevelPercentage = 0.0;
    double levelPercentage = 0.0;

private:
    CartridgeElementBase* treeElement_;
};

}  // namespace Tolvane

#endif
