#include "printer/jobs/JobModelEventQueues.h"

#include <future>
#include <utility>
#include <vector>

#include "platform/Mutex.h"
#include "platform/MutexLock.h"

namespace Tolvane {

namespace {

struct Shared {
    Mutex mutex;
    int live ZVTL_GUARDED_BY(mutex) = 0;
    JobModelEventQueues::Pair pair ZVTL_GUARDED_BY(mutex);
    std::shared_ptr<const EventClock> clock ZVTL_GUARDED_BY(mutex);
};

Shared& shared() {
    static Shared* instance = new Shared();  // never destroyed: used by exiting threads
    return *instance;
}

// Queues stopped from their own worker: destroyed when that thread ends.
void keepUntilThreadEnds(std::shared_ptr<EventQueue> queue) {
    thread_local std::vector<std::shared_ptr<EventQueue>> retired;
    retired.push_back(std::move(queue));
}

void stopAndDrop(std::shared_ptr<EventQueue> queue) {
    if (!queue) {
        return;
    }
    const bool onItsWorker = queue->isWorkerThread();
    queue->stop();
    if (onItsWorker) {
        keepUntilThreadEnds(std::move(queue));
    }
}

}  // namespace

JobModelEventQueues::Pair JobModelEventQueues::acquire() {
    Shared& s = shared();
    std::shared_ptr<EventQueue> queueEvents;
    std::shared_ptr<EventQueue> jobEvents;
    {
        MutexLock guard(s.mutex);
        ++s.live;
        if (s.pair.queueEvents) {
            return s.pair;
        }
        const std::shared_ptr<const EventClock> clock = s.clock ? s.clock : EventClock::steady();
        queueEvents = std::make_shared<EventQueue>(clock);
        jobEvents = std::make_shared<EventQueue>(clock);
        // Started under the mutex: a concurrent acquire gets a running pair.
        queueEvents->start();
        jobEvents->start();
        s.pair = Pair{queueEvents, jobEvents};
        return s.pair;
    }
}

void JobModelEventQueues::release() {
    Shared& s = shared();
    Pair dropped;
    {
        MutexLock guard(s.mutex);
        if (s.live <= 0) {
            return;
        }
        if (--s.live > 0) {
            return;
        }
        dropped = std::move(s.pair);
        s.pair = Pair{};
    }
    // Outside the mutex: a worker being joined may be creating a queue.
    stopAndDrop(std::move(dropped.jobEvents));
    stopAndDrop(std::move(dropped.queueEvents));
}

JobModelEventQueues::Pair JobModelEventQueues::current() {
    Shared& s = shared();
    MutexLock guard(s.mutex);
    return s.pair;
}

int JobModelEventQueues::liveCount() {
    Shared& s = shared();
    MutexLock guard(s.mutex);
    return s.live;
}

void JobModelEventQueues::setClock(std::shared_ptr<const EventClock> clock) {
    Shared& s = shared();
    MutexLock guard(s.mutex);
    s.clock = std::move(clock);
}

void JobModelEventQueues::syncWithWorker(EventQueue& queue, bool mayWait) {
    if (!mayWait || queue.isWorkerThread()) {
        return;
    }
    auto marker = std::make_shared<std::promise<void>>();
    std::future<void> reached = marker->get_future();
    // A marker dropped by a stop breaks the promise, which ends the wait too.
    if (queue.push([marker] { marker->set_value(); })) {
        reached.wait();
    }
}

}  // namespace Tolvane
