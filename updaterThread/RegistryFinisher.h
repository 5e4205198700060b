// A worker that finishes the printer registries' disconnects on a thread of
// its own, where they may join a polling thread and free what a callback
// runs in: those asked for from a library callback (a job-model event
// worker, a REST task thread, another printer's polling thread), and what
// a printer's own polling thread leaves once its loop has returned. It only
// finishes disconnects already asked for; it starts none.
//
//   RegistryFinisher::Mark underWay = RegistryFinisher::instance().markTeardown();
//   RegistryFinisher::instance().post([underWay] { ... join, free ... });
//   ...
//   RegistryFinisher::instance().drain();   // terminateZvtlhost
//
// A teardown counts as under way from its mark until the last copy of the
// mark goes, wherever it runs meanwhile (inline, after a polling loop, here).
// drain (from terminateZvtlhost, and at unload) returns once no teardown is
// under way and all posted work has run, its workers joined.
//
// Threads: post, markTeardown and drain from any thread but the worker's
// own; drain on a thread inside a library callback returns at once (a
// callback never waits). The mutex guards the queue, the count of marks and
// the worker's state and is never held while work runs or is destroyed. A
// worker starts with a post that finds none running and ends as soon as the
// queue is empty, so no thread stays at rest; the next post joins the ended
// one (it has returned) and starts another.
#ifndef ZVTL_UPDATERTHREAD_REGISTRYFINISHER_H
#define ZVTL_UPDATERTHREAD_REGISTRYFINISHER_H

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace Tolvane {

class RegistryFinisher {
public:
    // Copies share one mark; the teardown ends with the last.
    using Mark = std::shared_ptr<void>;

    static RegistryFinisher& instance();

    RegistryFinisher() = default;
    RegistryFinisher(const RegistryFinisher&) = delete;
    RegistryFinisher& operator=(const RegistryFinisher&) = delete;
    ~RegistryFinisher() { drain(); }

    void post(std::function<void()> work);
    Mark markTeardown();
    void drain();

private:
    void run(uint64_t generation);
    void endTeardown();

    std::mutex mutex_;
    std::condition_variable changed_;          // a worker started, or a mark went
    std::deque<std::function<void()>> queue_;  // guarded by mutex_
    uint64_t teardowns_ = 0;                   // marks under way; guarded by mutex_
    uint64_t started_ = 0;                     // workers started; guarded by mutex_
    uint64_t ended_ = 0;                       // the last worker that returned; guarded by mutex_
    std::thread worker_;                       // the newest worker; guarded by mutex_
};

}  // namespace Tolvane

#endif
