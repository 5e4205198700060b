// What a timed subscriber manager offers its event queue's worker: deliver
// what is pending now, and add or remove a subscriber with its minimum
// interval between deliveries.
//
// Threads: notify runs on the manager's event-queue worker only; subscribe and
// unsubscribe take the manager's mutex and may run on any thread.
#ifndef ZVTL_PRINTER_NOTIFICATIONCALLBACK_H
#define ZVTL_PRINTER_NOTIFICATIONCALLBACK_H

#include "printer/core/Distance.h"

namespace Tolvane {

template <class Sub>
class NotificationCallback {
public:
    // Takes the pending payload out and delivers it to every subscriber.
    virtual void notify() = 0;
    // minInterval at resolution 9600 counts milliseconds.
    virtual bool subscribe(Sub* subscriber, const Distance& minInterval) = 0;
    // The subscriber, or null when it was not subscribed.
    virtual Sub* unsubscribe(Sub* subscriber) = 0;
    virtual ~NotificationCallback() = default;
};

}  // namespace Tolvane

#endif
