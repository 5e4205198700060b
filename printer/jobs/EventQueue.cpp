#include "printer/jobs/EventQueue.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>

#include "printer/core/CoreLog.h"

namespace Tolvane {

struct EventQueue::State {
    mutable std::mutex mutex;
    std::condition_variable work;
    std::deque<Function> pending;  // guarded by mutex
    bool stopped = true;           // guarded by mutex
    // Each start begins a new run; a worker detached by an earlier stop
    // leaves instead of serving the new one.
    uint64_t runId = 0;        // guarded by mutex
    std::thread::id workerId;  // guarded by mutex
};

EventQueue::EventQueue(std::shared_ptr<const EventClock> clock)
    : clock_(clock ? std::move(clock) : EventClock::steady()), state_(std::make_shared<State>()) {}

EventQueue::~EventQueue() {
    stop();
}

bool EventQueue::start() {
    std::lock_guard<std::mutex> guard(state_->mutex);
    if (!state_->stopped) {
        return false;
    }
    state_->stopped = false;
    ++state_->runId;
    alarms_ = std::make_unique<AlarmHandler>(clock_);
    worker_ = OwnedThread(&EventQueue::run, state_, state_->runId);
    state_->workerId = worker_.id();
    return true;
}

bool EventQueue::stop() {
    std::unique_ptr<AlarmHandler> alarms;
    OwnedThread worker;
    std::deque<Function> dropped;
    {
        std::lock_guard<std::mutex> guard(state_->mutex);
        if (state_->stopped) {
            return false;
        }
        state_->stopped = true;
        state_->workerId = std::thread::id();
        alarms = std::move(alarms_);
        worker = std::move(worker_);
        dropped.swap(state_->pending);
    }
    state_->work.notify_one();
    // Joins the alarm thread; an alarm callback that is running may still
    // post, and is refused.
    alarms.reset();
    if (worker.finish() == OwnedThread::Finished::detached) {
        logCoreFormat(kLogError,
                      "EventQueue::stop() called on its own worker thread; the worker is detached");
    }
    // The dropped functions are destroyed here, without any lock.
    return true;
}

bool EventQueue::push(Function function) {
    Function refused;  // destroyed after the lock is released
    {
        std::lock_guard<std::mutex> guard(state_->mutex);
        if (state_->stopped || !function) {
            refused = std::move(function);
            return false;
        }
        state_->pending.push_back(std::move(function));
        // Under the lock: once it is released, a function that destroys this
        // queue may already be running.
        state_->work.notify_one();
    }
    return true;
}

uint32_t EventQueue::addAlarm(int64_t delayMs, Function callback) {
    Function refused;  // destroyed after the lock is released
    std::lock_guard<std::mutex> guard(state_->mutex);
    if (state_->stopped) {
        refused = std::move(callback);
        return 0;
    }
    return alarms_->addAlarm(delayMs, std::move(callback));
}

bool EventQueue::cancelAlarm(uint32_t id) {
    std::lock_guard<std::mutex> guard(state_->mutex);
    if (state_->stopped) {
        return false;
    }
    return alarms_->cancelAlarm(id);
}

bool EventQueue::isStopped() const {
    std::lock_guard<std::mutex> guard(state_->mutex);
    return state_->stopped;
}

bool EventQueue::isWorkerThread() const {
    std::lock_guard<std::mutex> guard(state_->mutex);
    return !state_->stopped && state_->workerId == std::this_thread::get_id();
}

void EventQueue::run(const std::shared_ptr<State>& state, uint64_t runId) {
    while (true) {
        Function next;
        {
            std::unique_lock<std::mutex> lock(state->mutex);
            state->work.wait(
                lock, [&] { return state->stopped || state->runId != runId || !state->pending.empty(); });
            if (state->stopped || state->runId != runId) {
                return;
            }
            next = std::move(state->pending.front());
            state->pending.pop_front();
        }
        next();
    }
}

}  // namespace Tolvane
