// An event clock that only moves when a test says so, for deterministic tests
// of alarms and notification intervals. Waiting threads look at it again every
// millisecond of real time, so an alarm fires only after advance() has reached
// its deadline, and shortly after that.
#ifndef ZVTL_TESTS_SUPPORT_FAKEEVENTCLOCK_H
#define ZVTL_TESTS_SUPPORT_FAKEEVENTCLOCK_H

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "printer/jobs/EventClock.h"
#include "support/Eventually.h"

class FakeEventClock : public Tolvane::EventClock {
public:
    int64_t nowMicros() const override { return now_.load() * 1000; }
    int64_t nowMs() const { return now_.load(); }
    void waitUntil(std::condition_variable& condition, std::unique_lock<std::mutex>& lock,
                   int64_t /*deadlineMicros*/) const override {
        condition.wait_for(lock, std::chrono::milliseconds(1));
    }

    void advance(int64_t ms) { now_.fetch_add(ms); }
    void set(int64_t ms) { now_.store(ms); }

private:
    std::atomic<int64_t> now_{0};
};

// Real time for a thread that could act wrongly to have done so.
inline void settle() {
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
}

#endif
