// A worker that finishes disconnects asked for on threads that must not
// join a printer's polling thread or free what they run in: the job model's
// event workers and the REST client's task threads (the polling thread may
// wait for such a task). It only finishes disconnects already asked for; it starts
// none. drain (from terminateZvtlhost, and at unload) returns once all
// posted work has run.
//
// Threads: post and drain from any thread but the worker's own; the mutex
// guards the queue and the worker's state and is never held while work
// runs or is destroyed. A worker starts with a post that finds none running
// and ends as soon as the queue is empty, so no thread stays at rest; the
// next post joins the ended one (it has returned) and starts another.
#ifndef ZVTL_SRC_REGISTRY_REGISTRYFINISHER_H
#define ZVTL_SRC_REGISTRY_REGISTRYFINISHER_H

#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace Tolvane {

class RegistryFinisher {
public:
    static RegistryFinisher& instance();

    RegistryFinisher() = default;
    RegistryFinisher(const RegistryFinisher&) = delete;
    RegistryFinisher& operator=(const RegistryFinisher&) = delete;
    ~RegistryFinisher() { drain(); }

    void post(std::function<void()> work);
    void drain();

private:
    void run(uint64_t generation);

    std::mutex mutex_;
    std::deque<std::function<void()>> queue_;  // guarded by mutex_
    uint64_t started_ = 0;                     // workers started; guarded by mutex_
    uint64_t ended_ = 0;                       // the last worker that returned; guarded by mutex_
    std::thread worker_;                       // the newest worker; guarded by mutex_
};

}  // namespace Tolvane

#endif
