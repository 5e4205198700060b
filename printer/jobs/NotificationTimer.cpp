#include "printer/jobs/NotificationTimer.h"

#include <utility>

#include "platform/Mutex.h"
#include "platform/MutexLock.h"
#include "printer/jobs/EventQueue.h"

namespace Tolvane {

struct NotificationTimer::State {
    explicit State(EventQueue* q) : queue(q) {}

    EventQueue* const queue;
    mutable Mutex mutex;
    bool armed ZVTL_GUARDED_BY(mutex) = false;
    uint32_t alarmId ZVTL_GUARDED_BY(mutex) = 0;
    // Names the current arming, so that an alarm which fired just before it
    // was replaced or cancelled posts nothing.
    uint64_t generation ZVTL_GUARDED_BY(mutex) = 0;
    std::function<void()> callback ZVTL_GUARDED_BY(mutex);
};

NotificationTimer::NotificationTimer(EventQueue* queue) : state_(std::make_shared<State>(queue)) {}

void NotificationTimer::start(int64_t delayMs, std::function<void()> callback) {
    // One critical section from the cancel to the new alarm: an alarm firing
    // in between cannot post the old arming's callback.
    MutexLock guard(state_->mutex);
    if (state_->armed) {
        state_->queue->cancelAlarm(state_->alarmId);
    }
    state_->callback = std::move(callback);
    state_->armed = true;
    const uint64_t generation = ++state_->generation;
    std::weak_ptr<State> weak = state_;
    state_->alarmId = state_->queue->addAlarm(delayMs, [weak, generation] {
        if (std::shared_ptr<State> state = weak.lock()) {
            onAlarm(state, generation);
        }
    });
}

void NotificationTimer::cancel() {
    MutexLock guard(state_->mutex);
    if (state_->armed) {
        state_->queue->cancelAlarm(state_->alarmId);
        state_->armed = false;
    }
}

bool NotificationTimer::isArmed() const {
    MutexLock guard(state_->mutex);
    return state_->armed;
}

void NotificationTimer::onAlarm(const std::shared_ptr<State>& state, uint64_t generation) {
    MutexLock guard(state->mutex);
    if (!state->armed || state->generation != generation) {
        return;
    }
    state->armed = false;
    // A stopped queue refuses the copy; the delivery is then dropped.
    state->queue->push(state->callback);
}

}  // namespace Tolvane
