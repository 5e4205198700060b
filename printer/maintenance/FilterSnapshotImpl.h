// The snapshot of one filter: the values of its last reading. The
// element makes it once and writes every later reading into it; the public
// fields are the back-end's to fill in a fresh reading, the current
// snapshot's are written only by the element's updateSnapshot. The getters
// copy out under the element's data lock.
#ifndef ZVTL_PRINTER_FILTERSNAPSHOTIMPL_H
#define ZVTL_PRINTER_FILTERSNAPSHOTIMPL_H

#include <cstdint>
#include <string>

#include "printer/core/SnapshotRefCount.h"
#include "printer/maintenance/IPrinterMaintenanceStatus.h"
#include "printer/maintenance/TreeMaintenanceElement.h"

namespace Tolvane {

class FilterSnapshotImpl;
using FilterElementBase =
    TreeMaintenanceElement<IPrinterMaintenanceStatus::IFilterSnapshot, std::string, FilterSnapshotImpl>;

class FilterSnapshotImpl : public IPrinterMaintenanceStatus::IFilterSnapshot, public SnapshotRefCount {
public:
    explicit FilterSnapshotImpl(FilterElementBase* treeElement);
    FilterSnapshotImpl(const FilterSnapshotImpl&) = default;
    // Copies every value field. The tree element and the reference count
    // stay this snapshot's own: readers find the data lock through the tree
    // element, so it never changes after construction.
    FilterSnapshotImpl& operator=(const FilterSnapshotImpl& other);
    std::string getId() const override;
    std::string getName() const override;
    bool getIsPresent() const override;
    bool getCanBeCleaned() const override;
    OptionalEnum<FilterState> getState() const override;
    FilterStatusSet getStatus() const override;
    std::string getPartNumber() const override;
    std::string getSerialNumber() const override;
    std::string getManufacturer() const override;
    std::string getSelectabilityNumber() const override;
    uint64_t getInstallationDate() const override;
    double getLevelPercentage() const override;
    uint64_t getUsageTime() const override;
    IPrinterMaintenanceStatus::ITreeMaintenanceElement<IPrinterMaintenanceStatus::IFilterSnapshot,
                                                       std::string>*
    getTreeElement() const override;

    // Every field equal: texts, flags, numbers and volumes exactly, states by
    // value, sets by bits, reals closer than DBL_EPSILON.
    bool operator==(const FilterSnapshotImpl& other) const;

    std::string id;
    std::string name;
    bool isPresent = false;
    bool canBeCleaned = false;
    OptionalEnum<FilterState> state{true, FilterStateUnknownByTLH};
    FilterStatusSet status{0x1};
    std::string partNumber;
    std::string serialNumber;
    std::string manufacturer;
    uint64_t installationDate = 0;
    std::string selectabilityNumber;
    uint64_t usageTime = 0;
    double levelPercentage = 0.0;

private:
    FilterElementBase* treeElement_;
};

}  // namespace Tolvane

#endif
