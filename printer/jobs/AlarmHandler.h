// One timer thread that calls each registered callback once, a given number of
// milliseconds after its registration, unless the alarm was cancelled first.
// Every running event queue owns one; its callbacks only post work back to
// that queue.
//
//   AlarmHandler alarms(EventClock::steady());
//   uint32_t id = alarms.addAlarm(250, [] { ... });   // on the alarm thread
//   alarms.cancelAlarm(id);                            // false once it fired
//
// Threads: addAlarm and cancelAlarm may be called from any thread, callbacks
// included. The mutex guards the deadline heap, the id table, the cancelled
// flags and the stop flag; it is never held while a callback runs. The
// thread's state is shared with the thread, so a handler destroyed from its
// own callback detaches the thread instead of joining itself.
#ifndef ZVTL_PRINTER_ALARMHANDLER_H
#define ZVTL_PRINTER_ALARMHANDLER_H

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/OwnedThread.h"
#include "printer/jobs/EventClock.h"

namespace Tolvane {

class AlarmHandler {
public:
    using Callback = std::function<void()>;

    // Starts the alarm thread.
    explicit AlarmHandler(std::shared_ptr<const EventClock> clock);
    // Stops the thread; pending alarms are dropped without being called.
    ~AlarmHandler();
    AlarmHandler(const AlarmHandler&) = delete;
    AlarmHandler& operator=(const AlarmHandler&) = delete;

    // The new alarm's id (never 0); a delay of 0 or less fires at once. An
    // empty callback is refused with 0.
    uint32_t addAlarm(int64_t delayMs, Callback callback);
    // True when the alarm was still pending; it is then never called.
    bool cancelAlarm(uint32_t id);

private:
    struct State;

    static void run(const std::shared_ptr<State>& state);

    std::shared_ptr<State> state_;
    OwnedThread thread_;
};

}  // namespace Tolvane

#endif
