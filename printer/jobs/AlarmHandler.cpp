#include "printer/jobs/AlarmHandler.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <limits>
#include <mutex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "printer/core/CoreLog.h"

namespace Tolvane {

namespace {

// Ids are unique in the process, across all handlers.
std::atomic<uint32_t> nextAlarmId{1};

uint32_t takeAlarmId() {
    uint32_t id = nextAlarmId.fetch_add(1);
    while (id == 0) {  // after a wrap-around: 0 never names an alarm
        id = nextAlarmId.fetch_add(1);
    }
    return id;
}

// start + delayMs in microseconds, saturated instead of overflowing. A
// negative delay keeps its place ahead of a zero one.
int64_t deadlineOf(int64_t startMicros, int64_t delayMs) {
    const int64_t max = std::numeric_limits<int64_t>::max();
    const int64_t min = std::numeric_limits<int64_t>::min();
    if (delayMs > max / 1000) {
        return max;
    }
    if (delayMs < min / 1000) {
        return min;
    }
    const int64_t delayMicros = delayMs * 1000;
    if (delayMicros > 0 && startMicros > max - delayMicros) {
        return max;
    }
    if (delayMicros < 0 && startMicros < min - delayMicros) {
        return min;
    }
    return startMicros + delayMicros;
}

}  // namespace

struct AlarmHandler::State {
    struct Alarm {
        uint32_t id;
        int64_t deadline;  // EventClock microseconds
        Callback callback;
        bool cancelled;  // guarded by State::mutex
    };
    using AlarmPtr = std::shared_ptr<Alarm>;

    explicit State(std::shared_ptr<const EventClock> c) : clock(std::move(c)) {}

    // The earliest deadline at the front; equal deadlines in registration order.
    static bool later(const AlarmPtr& a, const AlarmPtr& b) {
        return a->deadline > b->deadline || (a->deadline == b->deadline && a->id > b->id);
    }

    void popFront() {
        table.erase(heap.front()->id);
        std::pop_heap(heap.begin(), heap.end(), later);
        heap.pop_back();
    }

    const std::shared_ptr<const EventClock> clock;
    std::mutex mutex;
    std::condition_variable condition;
    std::vector<AlarmPtr> heap;                    // guarded by mutex
    std::unordered_map<uint32_t, AlarmPtr> table;  // guarded by mutex; same alarms as heap
    bool stop = false;                             // guarded by mutex
};

AlarmHandler::AlarmHandler(std::shared_ptr<const EventClock> clock)
    : state_(std::make_shared<State>(clock ? std::move(clock) : EventClock::steady())) {
    thread_ = OwnedThread(&AlarmHandler::run, state_);
}

AlarmHandler::~AlarmHandler() {
    {
        std::lock_guard<std::mutex> guard(state_->mutex);
        state_->stop = true;
    }
    state_->condition.notify_all();
    if (thread_.finish() == OwnedThread::Finished::detached) {
        // Destroyed from one of its own callbacks: the thread leaves its loop
        // once the callback returns.
        logCoreFormat(kLogError, "AlarmHandler destroyed on its own thread; the alarm thread is detached");
    }
    std::vector<State::AlarmPtr> dropped;
    {
        std::lock_guard<std::mutex> guard(state_->mutex);
        dropped.swap(state_->heap);
        state_->table.clear();
    }
    // The callbacks are destroyed here, without any lock.
}

uint32_t AlarmHandler::addAlarm(int64_t delayMs, Callback callback) {
    if (!callback) {
        return 0;
    }
    auto alarm = std::make_shared<State::Alarm>();
    alarm->id = takeAlarmId();
    alarm->callback = std::move(callback);
    alarm->cancelled = false;
    {
        std::lock_guard<std::mutex> guard(state_->mutex);
        alarm->deadline = deadlineOf(state_->clock->nowMicros(), delayMs);
        state_->table[alarm->id] = alarm;
        state_->heap.push_back(alarm);
        std::push_heap(state_->heap.begin(), state_->heap.end(), State::later);
        // Under the lock: once it is released, a callback that destroys this
        // handler may already be running.
        state_->condition.notify_all();
    }
    return alarm->id;
}

bool AlarmHandler::cancelAlarm(uint32_t id) {
    {
        std::lock_guard<std::mutex> guard(state_->mutex);
        auto it = state_->table.find(id);
        if (it == state_->table.end()) {
            return false;
        }
        // Removed lazily, when it reaches the front of the heap.
        it->second->cancelled = true;
        state_->condition.notify_all();
    }
    return true;
}

void AlarmHandler::run(const std::shared_ptr<State>& state) {
    std::unique_lock<std::mutex> lock(state->mutex);
    while (true) {
        state->condition.wait(lock, [&] { return state->stop || !state->heap.empty(); });
        if (state->stop) {
            return;
        }
        State::AlarmPtr front = state->heap.front();
        if (front->cancelled) {
            state->popFront();
            continue;
        }
        if (state->clock->nowMicros() < front->deadline) {
            // Any wake-up (add, cancel, stop) looks at the front afresh.
            state->clock->waitUntil(state->condition, lock, front->deadline);
            continue;
        }
        state->popFront();
        lock.unlock();
        front->callback();
        front.reset();  // the callback's captures die outside the lock
        lock.lock();
    }
}

}  // namespace Tolvane
