#include "src/registry/RegistryFinisher.h"

#include <utility>

namespace Tolvane {

RegistryFinisher& RegistryFinisher::instance() {
    static RegistryFinisher finisher;
    return finisher;
}

void RegistryFinisher::post(std::function<void()> work) {
    std::thread ended;
    {
        std::lock_guard<std::mutex> guard(mutex_);
        queue_.push_back(std::move(work));
        if (worker_.joinable() && ended_ == started_) {
            // The last worker found nothing more to do and has returned.
            ended = std::move(worker_);
        }
        if (!worker_.joinable()) {
            worker_ = std::thread([this, generation = ++started_] { run(generation); });
        }
    }
    if (ended.joinable()) {
        ended.join();
    }
}

void RegistryFinisher::drain() {
    // A worker runs until the queue is empty: joining it waits for all work
    // posted so far. Work posted while a worker is being joined starts the
    // next one, which is joined too.
    for (;;) {
        std::thread worker;
        {
            std::lock_guard<std::mutex> guard(mutex_);
            if (!worker_.joinable()) {
                return;
            }
            worker = std::move(worker_);
        }
        worker.join();
    }
}

void RegistryFinisher::run(uint64_t generation) {
    std::unique_lock<std::mutex> lock(mutex_);
    while (!queue_.empty()) {
        std::function<void()> work = std::move(queue_.front());
        queue_.pop_front();
        lock.unlock();
        work();
        // What the work holds (a printer's last reference, say) goes
        // without the lock too.
        work = nullptr;
        lock.lock();
    }
    // No thread at rest: the next post starts another worker.
    ended_ = generation;
}

}  // namespace Tolvane
