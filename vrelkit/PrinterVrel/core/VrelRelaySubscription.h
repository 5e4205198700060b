// The core subscriber of a client element whose core element calls one
// status callback, onStatusChange: relays each notification to the client
// element. Subscriber is the core element's subscriber interface.
//
//   using InkSlotSystemStatusSubscription =
//       VrelRelaySubscription<IInkSystemStatus::ISlot::IStatusSubscriber, IInkSystemStatus::ISlotSnapshot>;
//
// Threads: called on the thread that notifies the core element.
#ifndef ZVTL_VRELKIT_PRINTERVREL_CORE_VRELRELAYSUBSCRIPTION_H
#define ZVTL_VRELKIT_PRINTERVREL_CORE_VRELRELAYSUBSCRIPTION_H

#include "vrelkit/PrinterVrel/core/IVrelRelay.h"

namespace Tolvane {

template <class Subscriber, class CoreSnapshot>
class VrelRelaySubscription final : public Subscriber {
public:
    explicit VrelRelaySubscription(IVrelRelay<CoreSnapshot>* relay) : relay_(relay) {}
    void onStatusChange(CoreSnapshot* snapshot) override { relay_->relay(snapshot); }

private:
    IVrelRelay<CoreSnapshot>* const relay_;
};

}  // namespace Tolvane

#endif
