// A client element's subscriber list: the model's subscriber list whose
// notify-one calls the client subscriber's callback given at construction.
//
// Threads: as GenericSubscriptionSystem; the callback runs outside the list
// mutex.
#ifndef ZVTL_VRELKIT_PRINTERVREL_CORE_VRELSUBSCRIBERLIST_H
#define ZVTL_VRELKIT_PRINTERVREL_CORE_VRELSUBSCRIBERLIST_H

#include "printer/core/GenericSubscriptionSystem.h"

namespace Tolvane {

template <class ClientSubscriber, class ClientSnapshot>
class VrelSubscriberList : public GenericSubscriptionSystem<ClientSubscriber, ClientSnapshot> {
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
