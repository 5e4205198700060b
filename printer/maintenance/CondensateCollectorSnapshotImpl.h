// The snapshot of one condensate collector: the values of its last reading. The
// element makes it once and writes every later reading into it; the public
// fields are the back-end's to fill in a fresh reading, the current
// snapshot's are written only by the element's updateSnapshot. The getters
// copy out under the element's data lock.
#ifndef ZVTL_PRINTER_CONDENSATECOLLECTORSNAPSHOTIMPL_H
#define ZVTL_PRINTER_CONDENSATECOLLECTORSNAPSHOTIMPL_H

#include <cstdint>
#include <string>

#include "printer/core/SnapshotRefCount.h"
#include "printer/maintenance/IPrinterMaintenanceStatus.h"
#include "printer/maintenance/TreeMaintenanceElement.h"

namespace Tolvane {

class CondensateCollectorSnapshotImpl;
using CondensateCollectorElementBase =
    TreeMaintenanceElement<IPrinterMaintenanceStatus::ICondensateCollectorSnapshot, std::string,
                           CondensateCollectorSnapshotImpl>;

class CondensateCollectorSnapshotImpl : public IPrinterMaintenanceStatus::ICondensateCollectorSnapshot,
                                        public SnapshotRefCount {
public:
    explicit CondensateCollectorSnapshotImpl(CondensateCollectorElementBase* treeElement);
    CondensateCollectorSnapshotImpl(const CondensateCollectorSnapshotImpl&) = default;
    // Copies every value field. The tree element and the reference count
    // stay this snapshot's own: readers find the data lock through the tree
    // element, so it never changes after construction.
    CondensateCollectorSnapshotImpl& operator=(const CondensateCollectorSnapshotImpl& other);
    std::string getId() const override;
    bool getIsPresent() const override;
    OptionalEnum<CondensateCollectorState> getState() const override;
    Volume getLevel() const override;
    Volume getTotalCapacity() const override;
    IPrinterMaintenanceStatus::ITreeMaintenanceElement<
        IPrinterMaintenanceStatus::ICondensateCollectorSnapshot, std::string>*
    getTreeElement() const override;
    double getUsagePercentage() const override;

    // Every field equal: texts, flags, numbers and volumes exactly, states by
    // value, sets by bits, reals closer than DBL_EPSILON.
    bool operator==(const CondensateCollectorSnapshotImpl& other) const;

    std::string id;
    bool isPresent = false;
    OptionalEnum<CondensateCollectorState> state{true, CondensateCollectorStateUnknownByTLH};
    double usagePercentage = 0.0;
    Volume totalCapacity;
    Volume level;

private:
    CondensateCollectorElementBase* treeElement_;
};

}  // namespace Tolvane

#endif
