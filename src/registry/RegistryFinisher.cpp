#include "src/registry/RegistryFinisher.h"

#include <utility>

namespace Tolvane {

RegistryFinisher& RegistryFinisher::instance() {
    static RegistryFinisher finisher;
    return finisher;
}

void RegistryFinisher::post(std::function<void()> work) {
    std::lock_guard<std::mutex> guard(mutex_);
    queue_.push_back(std::move(work));
    if (!worker_.joinable()) {
        worker_ = std::thread([this, generation = ++started_] { run(generation); });
    }
    changed_.notify_all();
}

void RegistryFinisher::drain() {
    // Work posted while a worker is being joined starts the next one: that
    // one is stopped and joined too.
    for (;;) {
        std::thread worker;
        {
            std::lock_guard<std::mutex> guard(mutex_);
            if (!worker_.joinable()) {
                return;
            }
            stopping_ = started_;
            worker = std::move(worker_);
            changed_.notify_all();
        }
        worker.join();
    }
}

void RegistryFinisher::run(uint64_t generation) {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this, generation] { return !queue_.empty() || stopping_ == generation; });
        if (queue_.empty()) {
            return;
        }
        std::function<void()> work = std::move(queue_.front());
        queue_.pop_front();
        lock.unlock();
        work();
        // What the work holds (a printer's last reference, say) goes
        // without the lock too.
        work = nullptr;
        lock.lock();
    }
}

}  // namespace Tolvane
