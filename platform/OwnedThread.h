// A std::thread that its owner joins by destroying it. Destroyed (or
// finished) on the thread itself, it cannot join: it detaches instead, and
// the thread runs on until its function returns. Whatever that function
// still uses must then be shared with it, not owned by the destroyed object.
//
//   OwnedThread worker(&Poller::run, state);   // starts at once
//   ...
//   worker.finish();                           // joins, or detaches on itself
//
// Assigning a new thread first finishes the one held; a moved-from or
// default-constructed object holds none.
//
// Threads: one object is not safe to use from two threads at once; an owner
// that shares it keeps it under its own mutex and, so as not to join while
// holding that mutex, moves the thread out under it and finishes it after.
#ifndef ZVTL_PLATFORM_OWNEDTHREAD_H
#define ZVTL_PLATFORM_OWNEDTHREAD_H

#include <thread>
#include <type_traits>
#include <utility>

class OwnedThread {
public:
    // What finish did.
    enum class Finished { nothing, joined, detached };

    OwnedThread() = default;
    template <class Function, class... Args,
              class = std::enable_if_t<!std::is_same<std::decay_t<Function>, OwnedThread>::value>>
    explicit OwnedThread(Function&& function, Args&&... args)
        : thread_(std::forward<Function>(function), std::forward<Args>(args)...) {}
    OwnedThread(OwnedThread&& other) noexcept = default;
    OwnedThread& operator=(OwnedThread&& other) noexcept;
    OwnedThread(const OwnedThread&) = delete;
    OwnedThread& operator=(const OwnedThread&) = delete;
    ~OwnedThread();

    // Joins the thread, or detaches it when called on the thread itself;
    // afterwards no thread is held.
    Finished finish() noexcept;

    bool running() const { return thread_.joinable(); }
    // True when a thread is held and the caller is that thread.
    bool isCurrent() const { return thread_.joinable() && thread_.get_id() == std::this_thread::get_id(); }
    // The held thread's id, or a default id.
    std::thread::id id() const { return thread_.get_id(); }

private:
    std::thread thread_;
};

#endif
