#include "printer/jobs/EventClock.h"

#include <chrono>

namespace Tolvane {

namespace {

// Longest single wait: a far deadline is reached through several waits, so
// that no duration overflows when the library converts it to nanoseconds.
const int64_t kMaxWaitMicros = int64_t(3600) * 1000 * 1000;

class SteadyEventClock : public EventClock {
public:
    int64_t nowMicros() const override {
        return std::chrono::duration_cast<std::chrono::microseconds>(
                   std::chrono::steady_clock::now().time_since_epoch())
            .count();
    }

    void waitUntil(std::condition_variable& condition, std::unique_lock<std::mutex>& lock,
                   int64_t deadlineMicros) const override {
        const int64_t now = nowMicros();
        if (deadlineMicros <= now) {
            return;
        }
        const int64_t remaining =
            deadlineMicros - now < kMaxWaitMicros ? deadlineMicros - now : kMaxWaitMicros;
        condition.wait_for(lock, std::chrono::microseconds(remaining));
    }
};

}  // namespace

std::shared_ptr<const EventClock> EventClock::steady() {
    // Never destroyed: a job-model worker may still read it during the exit.
    static const auto* clock = new std::shared_ptr<const EventClock>(std::make_shared<SteadyEventClock>());
    return *clock;
}

}  // namespace Tolvane
