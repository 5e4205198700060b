// The snapshot of one airflows kit: the values of its last reading. The
// element makes it once and writes every later reading into it; the public
// fields are the back-end's to fill in a fresh reading, the current
// snapshot's are written only by the element's updateSnapshot. The getters
// copy out under the element's data lock.
#ifndef ZVTL_PRINTER_AIRFLOWSKITSNAPSHOTIMPL_H
#define ZVTL_PRINTER_AIRFLOWSKITSNAPSHOTIMPL_H

#include <cstdint>
#include <string>

#include "printer/core/SnapshotRefCount.h"
#include "printer/maintenance/IPrinterMaintenanceStatus.h"
#include "printer/maintenance/TreeMaintenanceElement.h"

namespace Tolvane {

class AirflowsKitSnapshotImpl;
using AirflowsKitElementBase = TreeMaintenanceElement<IPrinterMaintenanceStatus::IAirflowsKitSnapshot,
                                                      std::string, AirflowsKitSnapshotImpl>;

class AirflowsKitSnapshotImpl : public IPrinterMaintenanceStatus::IAirflowsKitSnapshot,
                                public SnapshotRefCount {
public:
    explicit AirflowsKitSnapshotImpl(AirflowsKitElementBase* treeElement);
    AirflowsKitSnapshotImpl(const AirflowsKitSnapshotImpl&) = default;
    // Copies every value field. The tree element and the reference count
    // stay this snapshot's own: readers find the data lock through the tree
    // element, so it never changes after construction.
    AirflowsKitSnapshotImpl& operator=(const AirflowsKitSnapshotImpl& other);
    std::string getId() const override;
    bool getIsPresent() const override;
    std::string getManufacturer() const override;
    std::string getPartNumber() const override;
    double getLevelPercentage() const override;
    double getRemainingCapacityPercentage() const override;
    std::string getSelectabilityNumber() const override;
    uint32_t getInstallationDate() const override;
    OptionalEnum<AirflowsKitState> getState() const override;
    IPrinterMaintenanceStatus::ITreeMaintenanceElement<IPrinterMaintenanceStatus::IAirflowsKitSnapshot,
                                                       std::string>*
    getTreeElement() const override;

    // Every field equal: texts, flags, numbers and volumes exactly, states by
    // value, sets by bits, reals closer than DBL_EPSILON.
    bool operator==(const AirflowsKitSnapshotImpl& other) const;

    std::string id;
    std::string manufacturer;
    std::string partNumber;
    std::string selectabilityNumber;
    bool isPresent = false;
    double levelPercentage = 0.0;
    double remainingCapacityPercentage = 0.0;
    uint32_t installationDate = 0;
    OptionalEnum<AirflowsKitState> state{true, AirflowsKitStateUnknownByTLH};

private:
    AirflowsKitElementBase* treeElement_;
};

}  // namespace Tolvane

#endif
