#include "updaterThread/RegistryFinisher.h"

#include <utility>

#include "printer/core/SubscriberCalls.h"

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
    changed_.notify_all();
    if (ended.joinable()) {
        ended.join();
    }
}

RegistryFinisher::Mark RegistryFinisher::markTeardown() {
    {
        std::lock_guard<std::mutex> guard(mutex_);
        ++teardowns_;
    }
    return Mark(this, [](RegistryFinisher* finisher) { finisher->endTeardown(); });
}

void RegistryFinisher::endTeardown() {
    {
        std::lock_guard<std::mutex> guard(mutex_);
        --teardowns_;
    }
    changed_.notify_all();
}

void RegistryFinisher::drain() {
    if (SubscriberCalls::onCallbackThread()) {
        // The teardown waited for may be this callback's own printer's.
        return;
    }
    // A worker runs until the queue is empty: joining it waits for all work
    // posted so far. A teardown still under way elsewhere posts its end here
    // or drops its mark; work posted meanwhile starts the next worker, which
    // is joined too.
    for (;;) {
        std::thread worker;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            changed_.wait(lock, [this] { return teardowns_ == 0 || worker_.joinable(); });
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
        // What the work holds (a printer's last reference, a mark) goes
        // without the lock too.
        work = nullptr;
        lock.lock();
    }
    // No thread at rest: the next post starts another worker.
    ended_ = generation;
}

}  // namespace Tolvane
