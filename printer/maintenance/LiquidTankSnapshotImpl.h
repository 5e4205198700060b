// The snapshot of one liquid tank: the values of its last reading. The
// element makes it once and writes every later reading into it; the public
// fields are the back-end's to fill in a fresh reading, the current
// snapshot's are written only by the element's updateSnapshot. The getters
// copy out under the element's data lock.
#ifndef ZVTL_PRINTER_LIQUIDTANKSNAPSHOTIMPL_H
#define ZVTL_PRINTER_LIQUIDTANKSNAPSHOTIMPL_H

#include <cstdint>
#include <string>

#include "printer/core/SnapshotRefCount.h"
#include "printer/maintenance/IPrinterMaintenanceStatus.h"
#include "printer/maintenance/TreeMaintenanceElement.h"

namespace Tolvane {

class LiquidTankSnapshotImpl;
using LiquidTankElementBase = TreeMaintenanceElement<IPrinterMaintenanceStatus::ILiquidTankSnapshot,
                                                     std::string, LiquidTankSnapshotImpl>;

class LiquidTankSnapshotImpl : public IPrinterMaintenanceStatus::ILiquidTankSnapshot,
                               public SnapshotRefCount {
public:
    explicit LiquidTankSnapshotImpl(LiquidTankElementBase* treeElement);
    LiquidTankSnapshotImpl(const LiquidTankSnapshotImpl&) = default;
    // Copies every value field. The tree element and the reference count
    // stay this snapshot's own: readers find the data lock through the tree
    // element, so it never changes after construction.
    LiquidTankSnapshotImpl& operator=(const LiquidTankSnapshotImpl& other);
    OptionalEnum<IPrinterMaintenanceTypes::LiquidType> getLiquidType() const override;
    OptionalEnum<IPrinterMaintenanceTypes::LiquidType> getSupportedLiquidType() const override;
    std::string getName() const override;
    bool getIsVisible() const override;
    bool getIsPresent() const override;
    OptionalEnum<ILiquidTank::LiquidTankState> getState() const override;
    IPrinterMaintenanceTypes::LiquidTankStatus getStatus() const override;
    std::string getOrderNumber() const override;
    std::string getPartNumber() const override;
    std::string getSerialNumber() const override;
    Volume getCapacity() const override;
    Volume getLevel() const override;
    float getLevelPercentage() const override;
    IPrinterMaintenanceStatus::ITreeMaintenanceElement<IPrinterMaintenanceStatus::ILiquidTankSnapshot,
                                                       std::string>*
    getTreeElement() const override;

    // Every field equal: texts, flags, numbers, reals and volumes exactly,
    // states by value, sets by bits.
    bool operator==(const LiquidTankSnapshotImpl& other) const;

    OptionalEnum<IPrinterMaintenanceTypes::LiquidType> liquidType{
        true, IPrinterMaintenanceTypes::LiquidTypeUnknownByTlh};
    OptionalEnum<IPrinterMaintenanceTypes::LiquidType> supportedLiquidType{
        true, IPrinterMaintenanceTypes::LiquidTypeUnknownByTlh};
    std::string name;
    bool isVisible = false;
    bool isPresent = false;
    OptionalEnum<ILiquidTank::LiquidTankState> state{true, ILiquidTank::LiquidTankStateUnknownByTLH};
    IPrinterMaintenanceTypes::LiquidTankStatus status{0x1};
    std::string orderNumber;
    std::string partNumber;
    std::string serialNumber;
    Volume capacity;
    Volume level;
    float levelPercentage = 0.0f;

private:
    LiquidTankElementBase* treeElement_;
};

}  // namespace Tolvane

#endif
