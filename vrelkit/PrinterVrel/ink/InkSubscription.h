// The core status subscriber of a client ink element (slot or slot group):
// relays each core notification to the client element.
//
// Threads: called on the thread that notifies the core element.
#ifndef ZVTL_VRELKIT_PRINTERVREL_INK_INKSUBSCRIPTION_H
#define ZVTL_VRELKIT_PRINTERVREL_INK_INKSUBSCRIPTION_H

#include <type_traits>
#include <utility>

#include "vrelkit/PrinterVrel/core/IVrelRelay.h"

namespace Tolvane {

template <class CoreElement>
class InkSubscription final : public CoreElement::IStatusSubscriber {
public:
    using CoreSnapshot =
        typename std::remove_pointer<decltype(std::declval<CoreElement&>().getSnapshot())>::type;

    explicit InkSubscription(IVrelRelay<CoreSnapshot>* relay) : relay_(relay) {}
    void onStatusChange(CoreSnapshot* snapshot) override { relay_->relay(snapshot); }

private:
    IVrelRelay<CoreSnapshot>* const relay_;
};

}  // namespace Tolvane

#endif
