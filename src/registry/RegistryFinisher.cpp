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
        worker_ = std::thread([this] { run(); });
    }
    changed_.notify_all();
}

void RegistryFinisher::drain() {
    std::thread worker;
    {
        std::lock_guard<std::mutex> guard(mutex_);
        if (!worker_.joinable()) {
            return;
        }
        draining_ = true;
        worker = std::move(worker_);
        changed_.notify_all();
    }
    worker.join();
    std::lock_guard<std::mutex> guard(mutex_);
    draining_ = false;
}

void RegistryFinisher::run() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return !queue_.empty() || draining_; });
        if (queue_.empty()) {
            return;
        }
        std::function<void()> work = std::move(queue_.front());
        queue_.pop_front();
        lock.unlock();
        work();
        lock.lock();
    }
}

}  // namespace Tolvane
