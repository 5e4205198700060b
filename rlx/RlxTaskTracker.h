// Counts the asynchronous tasks an object has started, so that its destructor
// can wait for them: a task's future may outlive the object that made it.
// The Task must be moved out of the lambda's captures into the body: the
// captures live as long as the future, the body only as long as the task.
// While a body runs, its thread counts as a task thread (onTaskThread): code
// called back from a task (a connection-status listener, say) can tell that
// it must not wait for the task's owner to end.
//
//   RlxTaskTracker::Task task = tracker_.begin();   // before std::async
//   std::async(std::launch::async, [this, task = std::move(task)]() mutable {
//       RlxTaskTracker::Running running(std::move(task));  // ends with the body
//       ...
//   });
//   ...
//   ~Owner() { tracker_.waitForAll(); }
//
// Threads: any thread; one mutex guards the count, the task-thread mark is
// the thread's own. A task touches the tracker last when its Task ends.
#ifndef ZVTL_RLX_RLXTASKTRACKER_H
#define ZVTL_RLX_RLXTASKTRACKER_H

#include <condition_variable>
#include <cstddef>
#include <mutex>

namespace quarn {
namespace ws {
namespace rlx {
namespace trevisk {

class RlxTaskTracker {
public:
    // One running task; ending it (destruction) wakes waitForAll.
    class Task {
    public:
        explicit Task(RlxTaskTracker* tracker) : tracker_(tracker) {}
        Task(Task&& other) noexcept : tracker_(other.tracker_) { other.tracker_ = nullptr; }
        Task& operator=(Task&&) = delete;
        Task(const Task&) = delete;
        Task& operator=(const Task&) = delete;
        ~Task();

    private:
        RlxTaskTracker* tracker_;
    };

    // A task's body: marks its thread as a task thread and ends the task
    // when it goes.
    class Running {
    public:
        explicit Running(Task&& task);
        Running(const Running&) = delete;
        Running& operator=(const Running&) = delete;
        ~Running();

    private:
        Task task_;
    };

    RlxTaskTracker() = default;
    RlxTaskTracker(const RlxTaskTracker&) = delete;
    RlxTaskTracker& operator=(const RlxTaskTracker&) = delete;

    Task begin();
    // Returns once every task begun so far has ended.
    void waitForAll();
    // True while the calling thread runs the body of a task of any tracker.
    static bool onTaskThread();

private:
    void end();

    std::mutex mutex_;
    std::condition_variable ended_;
    size_t running_ = 0;  // guarded by mutex_
};

}  // namespace trevisk
}  // namespace rlx
}  // namespace ws
}  // namespace quarn

#endif
