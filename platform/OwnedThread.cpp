/*
 * Assignment and destruction both go through finish(), because a std::thread that is destroyed or
 * assigned over while joinable terminates the process.
 */
#include "platform/OwnedThread.h"

OwnedThread& OwnedThread::operator=(OwnedThread&& other) noexcept {
    if (this != &other) {
        finish();
        thread_ = std::move(other.thread_);
    }
    return *this;
}

OwnedThread::~OwnedThread() {
    finish();
}

OwnedThread::Finished OwnedThread::finish() noexcept {
    if (!thread_.joinable()) {
        return Finished::nothing;
    }
    if (thread_.get_id() == std::this_thread::get_id()) {
        thread_.detach();
        return Finished::detached;
    }
    thread_.join();
    return Finished::joined;
}
