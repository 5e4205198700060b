// The snapshot of one printhead wiper: the values of its last reading. The
// element makes it once and writes every later reading into it; the public
// fields are the back-end's to fill in a fresh reading, the current
// snapshot's are written only by the element's updateSnapshot. The getters
// copy out under the element's data lock.
#ifndef ZVTL_PRINTER_PRINTHEADWIPERSNAPSHOTIMPL_H
#define ZVTL_PRINTER_PRINTHEADWIPERSNAPSHOTIMPL_H

#include <cstdint>
#include <string>

#include "printer/core/SnapshotRefCount.h"
#include "printer/maintenance/IPrinterMaintenanceStatus.h"
#include "printer/maintenance/TreeMaintenanceElement.h"

namespace Tolvane {

class PrintheadWiperSnapshotImpl;
using PrintheadWiperElementBase =
    TreeMaintenanceElement<IPrinterMaintenanceStatus::IPrintheadWiperSnapshot,
                           OptionalEnum<IPrinterMaintenanceTypes::WiperIdentifier>,
                           PrintheadWiperSnapshotImpl>;

class PrintheadWiperSnapshotImpl : public IPrinterMaintenanceStatus::IPrintheadWiperSnapshot,
                                   public SnapshotRefCount {
public:
    explicit PrintheadWiperSnapshotImpl(PrintheadWiperElementBase* treeElement);
    PrintheadWiperSnapshotImpl(const PrintheadWiperSnapshotImpl&) = default;
    // Copies every value field. The tree element and the reference count
    // stay this snapshot's own: readers find the data lock through the tree
    // element, so it never changes after construction.
    PrintheadWiperSnapshotImpl& operator=(const PrintheadWiperSnapshotImpl& other);
    std::string getManufacturer() const override;
    std::string getPartNumber() const override;
    IPrinterMaintenanceTypes::WiperStatus getStatus() const override;
    double getPercentage() const override;
    IPrinterMaintenanceStatus::ITreeMaintenanceElement<
        IPrinterMaintenanceStatus::IPrintheadWiperSnapshot,
        OptionalEnum<IPrinterMaintenanceTypes::WiperIdentifier>>*
    getTreeElement() const override;
    std::string getSerialNumber() const override;
    std::string getSelectability() const override;
    uint32_t getInstallationDate() const override;
    bool getPresent() const override;
    float getRemainingCapacity() const override;
    Distance getTotalLength() const override;
    OptionalEnum<IPrinterMaintenanceTypes::WiperState> getState() const override;

    // Every field equal: texts, flags, numbers, reals and volumes exactly,
    // states by value, sets by bits.
    bool operator==(const PrintheadWiperSnapshotImpl& other) const;

    std::string manufacturer;
    std::string partNumber;
    IPrinterMaintenanceTypes::WiperStatus status{0};
    double percentage = 0.0;
    std::string serialNumber;
    std::string selectability;
    uint32_t installationDate = 0;
    bool present = false;
    float remainingCapacity = 0.0f;
    Distance totalLength;
    OptionalEnum<IPrinterMaintenanceTypes::WiperState> state{
        true, IPrinterMaintenanceTypes::WiperStateUnknownByTLH};

private:
    PrintheadWiperElementBase* treeElement_;
};

}  // namespace Tolvane

#endif
