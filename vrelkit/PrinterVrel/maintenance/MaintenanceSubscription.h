// The core status subscriber of a client maintenance element: relays each
// core notification to the client element.
//
// Threads: called on the thread that notifies the core element.
#ifndef ZVTL_VRELKIT_PRINTERVREL_MAINTENANCE_MAINTENANCESUBSCRIPTION_H
#define ZVTL_VRELKIT_PRINTERVREL_MAINTENANCE_MAINTENANCESUBSCRIPTION_H

#include "printer/maintenance/IPrinterMaintenanceStatus.h"
#include "vrelkit/PrinterVrel/core/IVrelRelay.h"

namespace Tolvane {

template <class CoreSnapshot, class Key>
class MaintenanceSubscription final
    : public IPrinterMaintenanceStatus::ITreeMaintenanceElement<CoreSnapshot, Key>::IStatusSubscriber {
public:
    explicit MaintenanceSubscription(IVrelRelay<CoreSnapshot>* relay) : relay_(relay) {}
    void onStatusChange(CoreSnapshot* snapshot) override { relay_->relay(snapshot); }

private:
    IVrelRelay<CoreSnapshot>* const relay_;
};

}  // namespace Tolvane

#endif
