// A client alert's subscriber on its core alert: it hands every
// notification to the relay.
//
// Threads: called on the notifying (updater) thread.
#ifndef ZVTL_VRELKIT_PRINTERVREL_STATUS_ALERTSUBSCRIPTION_H
#define ZVTL_VRELKIT_PRINTERVREL_STATUS_ALERTSUBSCRIPTION_H

#include "printer/status/IAlert.h"
#include "vrelkit/PrinterVrel/core/IVrelRelay.h"

namespace Tolvane {

class AlertSubscription : public IAlert::IStatusSubscriber {
public:
    explicit AlertSubscription(IVrelRelay<IAlertSnapshot>* relay) : relay_(relay) {}
    void onStatusChange(IAlertSnapshot* snapshot) override { relay_->relay(snapshot); }

private:
    IVrelRelay<IAlertSnapshot>* const relay_;
};

}  // namespace Tolvane

#endif
