// A client element's subscriber list: the waiting subscriber list whose
// notify-one calls the client subscriber's callback given at construction.
//
// Threads: as WaitingSubscriptionSystem; the callback runs outside the list
// mutex, and a removal off every callback waits for a call under way.
#ifndef ZVTL_VRELKIT_PRINTERVREL_CORE_VRELSUBSCRIBERLIST_H
#define ZVTL_VRELKIT_PRINTERVREL_CORE_VRELSUBSCRIBERLIST_H

#include "printer/core/WaitingSubscriptionSystem.h"

namespace Tolvane {

template <class ClientSubscriber, class ClientSnapshot>
class VrelSubscriberList : public WaitingSubscriptionSystem<ClientSubscriber, ClientSnapshot> {
public:
    using Callback = void (ClientSubscriber::*)(ClientSnapshot*);

    explicit VrelSubscriberList(Callback callback) : callback_(callback) {}

protected:
    void notifyOne(ClientSubscriber* subscriber, ClientSnapshot* snapshot) override {
        (subscriber->*callback_)(snapshot);
    }

private:
    const Callback callback_;
};

}  // namespace Tolvane

#endif
