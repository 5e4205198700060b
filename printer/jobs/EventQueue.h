// A worker thread that runs posted functions one at a time, in posting order,
// plus the alarm handler through which timed work reaches it. The job model
// keeps two of them for the whole process: one for job notifications and one
// for queue notifications.
//
//   EventQueue events;
//   events.start();
//   events.push([] { ... });                      // runs on the worker
//   uint32_t id = events.addAlarm(500, [] { ... }); // runs on the alarm thread
//   events.stop();                                // functions still queued never run
//
// Threads: push, addAlarm, cancelAlarm, isStopped and isWorkerThread may be
// called from any thread, including from functions running on the worker or
// the alarm thread. The mutex guards the FIFO, the stopped flag, the worker's
// identity and the alarm handler pointer; it is never held while a function
// runs. start and stop are called by the queue's owner. A stop (or the
// destructor) that runs on the worker itself cannot join it: it logs an error
// and detaches the worker, which leaves as soon as the running function
// returns; the worker's state is shared with it for that reason.
#ifndef ZVTL_PRINTER_EVENTQUEUE_H
#define ZVTL_PRINTER_EVENTQUEUE_H

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/OwnedThread.h"
#include "printer/jobs/AlarmHandler.h"
#include "printer/jobs/EventClock.h"

namespace Tolvane {

class EventQueue {
public:
    using Function = std::function<void()>;

    // Stopped: no thread and no alarm handler until start.
    explicit EventQueue(std::shared_ptr<const EventClock> clock = EventClock::steady());
    // Stops the queue when its owner did not.
    ~EventQueue();
    EventQueue(const EventQueue&) = delete;
    EventQueue& operator=(const EventQueue&) = delete;

    // Creates the alarm handler and the worker; false when already running.
    bool start();
    // Drops every pending alarm and every queued function without calling
    // them, then joins both threads; false when already stopped.
    bool stop();

    // False, and the function is dropped, when stopped (or when it is empty).
    bool push(Function function);
    // The alarm id, or 0 when stopped (the callback is then dropped).
    uint32_t addAlarm(int64_t delayMs, Function callback);
    // False when stopped or when the alarm is not pending.
    bool cancelAlarm(uint32_t id);

    bool isStopped() const;
    // True on this queue's worker thread, inside a function it runs.
    bool isWorkerThread() const;
    const EventClock& clock() const { return *clock_; }

private:
    struct State;

    static void run(const std::shared_ptr<State>& state, uint64_t runId);

    const std::shared_ptr<const EventClock> clock_;
    const std::shared_ptr<State> state_;
    // Both guarded by the state's mutex; present exactly while running.
    std::unique_ptr<AlarmHandler> alarms_;
    OwnedThread worker_;
};

}  // namespace Tolvane

#endif
