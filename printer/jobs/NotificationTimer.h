// The one-shot timer of a timed subscriber manager: when its alarm fires, the
// stored callback is posted to the manager's event queue, so that the delivery
// runs on the worker like every other one. Arming again replaces the pending
// alarm.
//
// Threads: start and cancel run on the worker or the owner's thread, the alarm
// callback on the alarm thread. The timer's state lives in a shared block that
// the alarm callback reaches only through a weak reference: a timer destroyed
// while its alarm is pending, or while the alarm is firing, is never touched
// afterwards. The state's mutex is taken before the event queue's mutex.
#ifndef ZVTL_PRINTER_NOTIFICATIONTIMER_H
#define ZVTL_PRINTER_NOTIFICATIONTIMER_H

#include <cstdint>
#include <functional>
#include <memory>

namespace Tolvane {

class EventQueue;

class NotificationTimer {
public:
    // queue is not owned and outlives every start and cancel.
    explicit NotificationTimer(EventQueue* queue);
    // Leaves a pending alarm to find nothing; does not touch the queue, which
    // may be gone already.
    ~NotificationTimer() = default;
    NotificationTimer(const NotificationTimer&) = delete;
    NotificationTimer& operator=(const NotificationTimer&) = delete;

    // Cancels a pending alarm and arms one for delayMs that posts callback. On
    // a stopped queue the timer counts as armed, but nothing fires.
    void start(int64_t delayMs, std::function<void()> callback);
    void cancel();
    bool isArmed() const;

private:
    struct State;

    static void onAlarm(const std::shared_ptr<State>& state, uint64_t generation);

    std::shared_ptr<State> state_;
};

}  // namespace Tolvane

#endif
