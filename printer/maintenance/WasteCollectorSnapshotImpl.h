// The snapshot of one waste collector: the values of its last reading. The
// element makes it once and writes every later reading into it; the public
// fields are the back-end's to fill in a fresh reading, the current
// snapshot's are written only by the element's updateSnapshot. The getters
// copy out under the element's data lock.
#ifndef ZVTL_PRINTER_WASTECOLLECTORSNAPSHOTIMPL_H
#define ZVTL_PRINTER_WASTECOLLECTORSNAPSHOTIMPL_H

#include <cstdint>
#include <string>

#include "printer/core/SnapshotRefCount.h"
#include "printer/maintenance/IPrinterMaintenanceStatus.h"
#include "printer/maintenance/IWasteCollectorRecordConverter.h"
#include "printer/maintenance/TreeMaintenanceElement.h"
#include "printer/maintenance/WasteCollectorRecord.h"

namespace Tolvane {

class WasteCollectorSnapshotImpl;
using WasteCollectorElementBase = TreeMaintenanceElement<IPrinterMaintenanceStatus::IWasteCollectorSnapshot,
                                                         int32_t, WasteCollectorSnapshotImpl>;

class WasteCollectorSnapshotImpl : public IPrinterMaintenanceStatus::IWasteCollectorSnapshot,
                                   public SnapshotRefCount {
public:
    explicit WasteCollectorSnapshotImpl(WasteCollectorElementBase* treeElement);
    WasteCollectorSnapshotImpl(const WasteCollectorSnapshotImpl&) = default;
    // Copies every value field. The tree element and the reference count
    // stay this snapshot's own: readers find the data lock through the tree
    // element, so it never changes after construction.
    WasteCollectorSnapshotImpl& operator=(const WasteCollectorSnapshotImpl& other);
    bool getIsPresent() const override;
    std::string getPartNumber() const override;
    std::string getSerialNumber() const override;
    std::string getManufacturer() const override;
    std::string getSelectabilityNumber() const override;
    uint32_t getInstallationDate() const override;
    Volume getCapacity() const override;
    double getLevelPercentage() const override;
    double getRemainingCapacityPercentage() const override;
    IPrinterMaintenanceStatus::ITreeMaintenanceElement<IPrinterMaintenanceStatus::IWasteCollectorSnapshot,
                                                       int32_t>*
    getTreeElement() const override;
    OptionalEnum<IPrinterMaintenanceTypes::WasteCollectorState> getStatus() const override;
    OptionalEnum<IPrinterMaintenanceTypes::WasteCollectorIdentifier> getIdentifier() const override;

    // Every field equal: texts, flags, numbers, reals and volumes exactly,
    // states by value, sets by bits.
    bool operator==(const WasteCollectorSnapshotImpl& other) const;

    // Fills this snapshot from the printer's waste-collector record; the
    // converter turns its state, identifier and capacity into model values
    // and reports their errors for printerName. A null record changes
    // nothing. Meant for a freshly made snapshot: what the record does not
    // carry keeps its default.
    void setFromSchema(const WasteCollectorRecord* record, IWasteCollectorRecordConverter& converter,
                       const std::string& printerName);

    bool isPresent = false;
    std::string partNumber;
    std::string serialNumber;
    std::string manufacturer;
    std::string selectabilityNumber;
    uint32_t installationDate = 0;
    Volume capacity;
    double levelPercentage = 0.0;
    OptionalEnum<IPrinterMaintenanceTypes::WasteCollectorState> status{
        true, IPrinterMaintenanceTypes::WasteCollectorStateUnknownByTLH};
    OptionalEnum<IPrinterMaintenanceTypes::WasteCollectorIdentifier> identifier{
        true, IPrinterMaintenanceTypes::WasteCollectorIdUnknownByTLH};
    double remainingCapacityPercentage = 0.0;

private:
    WasteCollectorElementBase* treeElement_;
};

}  // namespace Tolvane

#endif
