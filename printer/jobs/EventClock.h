// The monotonic time base of the job model's alarms and notification
// intervals. It counts microseconds so that differences, truncated to whole
// milliseconds, never come out longer than the real time that passed. Wall-clock steps do not move it, so a
// changed system time neither delays nor hurries a notification. Tests hand
// an event queue a clock of their own to drive time by hand.
//
// Threads: read by the alarm thread and the event queue's worker; an
// implementation must be safe to call from any thread.
#ifndef ZVTL_PRINTER_EVENTCLOCK_H
#define ZVTL_PRINTER_EVENTCLOCK_H

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>

namespace Tolvane {

class EventClock {
public:
    virtual ~EventClock() = default;

    virtual int64_t nowMicros() const = 0;
    // Waits on condition, whose mutex lock holds, until it is notified or the
    // clock reaches deadlineMicros. May return early; callers look again.
    virtual void waitUntil(std::condition_variable& condition, std::unique_lock<std::mutex>& lock,
                           int64_t deadlineMicros) const = 0;

    // std::chrono::steady_clock.
    static std::shared_ptr<const EventClock> steady();
};

}  // namespace Tolvane

#endif
