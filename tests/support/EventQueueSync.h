// Synchronises a test with an event queue's worker: wait until everything
// pushed so far has run, or hold the worker inside one function so that work
// piles up behind it.
#ifndef ZVTL_TESTS_SUPPORT_EVENTQUEUESYNC_H
#define ZVTL_TESTS_SUPPORT_EVENTQUEUESYNC_H

#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <thread>

#include "printer/jobs/EventQueue.h"
#include "support/FakeEventClock.h"

// True once everything pushed before has run (within 30 s).
inline bool flush(Tolvane::EventQueue& queue) {
    auto done = std::make_shared<std::promise<void>>();
    std::future<void> ran = done->get_future();
    return queue.push([done] { done->set_value(); }) &&
           ran.wait_for(std::chrono::seconds(30)) == std::future_status::ready;
}

// Holds a queue's worker from close() until open() (or destruction).
class WorkerGate {
public:
    WorkerGate() : released_(release_.get_future().share()) {}
    ~WorkerGate() { open(); }
    WorkerGate(const WorkerGate&) = delete;
    WorkerGate& operator=(const WorkerGate&) = delete;

    // True once the worker waits inside the gate.
    bool close(Tolvane::EventQueue& queue) {
        auto entered = std::make_shared<std::atomic<bool>>(false);
        std::shared_future<void> released = released_;
        if (!queue.push([entered, released] {
                *entered = true;
                released.wait();
            })) {
            return false;
        }
        return eventually([&] { return entered->load(); });
    }

    // Holds the worker once it reaches the gate, behind what is queued now;
    // false when the queue refused it.
    bool closeBehind(Tolvane::EventQueue& queue) {
        std::shared_future<void> released = released_;
        return queue.push([released] { released.wait(); });
    }

    void open() {
        if (!opened_) {
            opened_ = true;
            release_.set_value();
        }
    }

    // Stops queue while the worker is held, so that what waits behind the
    // gate is dropped, then lets the worker go.
    void stopWhileClosed(Tolvane::EventQueue& queue) {
        std::thread stopper([&queue] { queue.stop(); });
        eventually([&] { return queue.isStopped(); });
        open();
        stopper.join();
    }

private:
    std::promise<void> release_;
    std::shared_future<void> released_;
    bool opened_ = false;
};

#endif
