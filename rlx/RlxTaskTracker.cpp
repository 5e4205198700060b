/*
 * Keeps a mutex-guarded count of unfinished tasks for waitForAll, and a separate count per thread
 * for onTaskThread.
 */
#include "rlx/RlxTaskTracker.h"

#include <utility>

namespace quarn {
namespace ws {
namespace rlx {
namespace trevisk {

namespace {
thread_local int runningBodies = 0;
}

RlxTaskTracker::Task::~Task() {
    // A moved-from Task holds null, so each begin is matched by one end.
    if (tracker_ != nullptr) {
        tracker_->end();
    }
}

RlxTaskTracker::Running::Running(Task&& task) : task_(std::move(task)) {
    ++runningBodies;
}

RlxTaskTracker::Running::~Running() {
    --runningBodies;
}

bool RlxTaskTracker::onTaskThread() {
    return runningBodies > 0;
}

RlxTaskTracker::Task RlxTaskTracker::begin() {
    std::lock_guard<std::mutex> guard(mutex_);
    ++running_;
    return Task(this);
}

void RlxTaskTracker::waitForAll() {
    std::unique_lock<std::mutex> lock(mutex_);
    ended_.wait(lock, [this] { return running_ == 0; });
}

void RlxTaskTracker::end() {
    std::lock_guard<std::mutex> guard(mutex_);
    --running_;
    // Notifying under the mutex keeps the waiter, whose owner may then destroy the tracker, from
    // returning before this call is done.
    ended_.notify_all();
}

}  // namespace trevisk
}  // namespace rlx
}  // namespace ws
}  // namespace quarn
