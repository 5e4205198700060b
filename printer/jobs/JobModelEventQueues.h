// The job model's two process-wide event queues: one delivers queue
// notifications, the other job notifications. The first live job queue
// creates and starts them (queue events first), the last one stops them (job
// events first); a later job queue gets a new pair.
//
//   JobModelEventQueues::Pair pair = JobModelEventQueues::acquire();
//   pair.queueEvents->push(...);
//   JobModelEventQueues::release();   // once per acquire
//
// Threads: any thread, subscriber callbacks on either worker included. The
// mutex guards the live count, the current pair and the clock; it is never
// held while a queue is started or stopped. A pair stopped from one of its
// own workers stays alive until that worker thread has ended, since the
// function it is running may still use its queue.
#ifndef ZVTL_PRINTER_JOBMODELEVENTQUEUES_H
#define ZVTL_PRINTER_JOBMODELEVENTQUEUES_H

#include <memory>

#include "printer/jobs/EventClock.h"
#include "printer/jobs/EventQueue.h"

namespace Tolvane {

class JobModelEventQueues {
public:
    struct Pair {
        std::shared_ptr<EventQueue> queueEvents;
        std::shared_ptr<EventQueue> jobEvents;
    };

    // Raises the live count; creates and starts the pair when there is none.
    static Pair acquire();
    // Lowers the live count; the last release stops and drops the pair.
    static void release();
    // The running pair, or two nulls.
    static Pair current();
    static int liveCount();
    // The clock of pairs created from now on; null means the steady clock.
    static void setClock(std::shared_ptr<const EventClock> clock);
    // Returns once everything posted to queue before this call has run or
    // was dropped by a stop. Does not wait on queue's own worker, which would
    // wait for itself, nor when mayWait is false (the caller holds the
    // job-model lock, which a function still queued may need).
    static void syncWithWorker(EventQueue& queue, bool mayWait);
};

}  // namespace Tolvane

#endif
