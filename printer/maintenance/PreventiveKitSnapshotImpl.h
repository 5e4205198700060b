// The snapshot of one preventive maintenance kit: the values of its last reading. The
// element makes it once and writes every later reading into it; the public
// fields are the back-end's to fill in a fresh reading, the current
// snapshot's are written only by the element's updateSnapshot. The getters
// copy out under the element's data lock.
#ifndef ZVTL_PRINTER_PREVENTIVEKITSNAPSHOTIMPL_H
#define ZVTL_PRINTER_PREVENTIVEKITSNAPSHOTIMPL_H

#include <cstdint>
#include <string>

#include "printer/core/SnapshotRefCount.h"
#include "printer/maintenance/IPrinterMaintenanceStatus.h"
#include "printer/maintenance/TreeMaintenanceElement.h"

namespace Tolvane {

class PreventiveKitSnapshotImpl;
using PreventiveKitElementBase = TreeMaintenanceElement<IPrinterMaintenanceStatus::IPreventiveKitSnapshot,
                                                        int32_t, PreventiveKitSnapshotImpl>;

class PreventiveKitSnapshotImpl : public IPrinterMaintenanceStatus::IPreventiveKitSnapshot,
                                  public SnapshotRefCount {
public:
    explicit PreventiveKitSnapshotImpl(PreventiveKitElementBase* treeElement);
    PreventiveKitSnapshotImpl(const PreventiveKitSnapshotImpl&) = default;
    // Copies every value field. The tree element and the reference count
    // stay this snapshot's own: readers find the data lock through the tree
    // element, so it never changes after construction.
    PreventiveKitSnapshotImpl& operator=(const PreventiveKitSnapshotImpl& other);
    int32_t getId() const override;
    std::string getPartNumber() const override;
    std::string getDescription() const override;
    PMK_Status getStatuses() const override;
    double getPercentageConsumed() const override;
    std::string getPMKId() const override;
    std::string getServiceId() const override;
    IPrinterMaintenanceStatus::ITreeMaintenanceElement<IPrinterMaintenanceStatus::IPreventiveKitSnapshot,
                                                       int32_t>*
    getTreeElement() const override;

    // Every field equal: texts, flags, numbers and volumes exactly, states by
    // value, sets by bits, reals closer than DBL_EPSILON.
    bool operator==(const PreventiveKitSnapshotImpl& other) const;

    int32_t id = -1;
    std::string partNumber;
    std::string description;
    std::string pmkId;
    std::string serviceId;
    double percentageConsumed = 0.0;
    PMK_Status statuses{0x1};

private:
    PreventiveKitElementBase* treeElement_;
};

}  // namespace Tolvane

#endif
