/*
 * Hands out the number and time of a change as a pair, read back under the mutex so that both
 * belong to the same stamp.
 */
#include "printer/core/BaseVersioning.h"

#include <chrono>

BaseVersioning::BaseVersioning() = default;

BaseVersioning::~BaseVersioning() = default;

uint64_t BaseVersioning::getVersion() const {
    return modificationNumber_.load(std::memory_order_relaxed);
}

int64_t BaseVersioning::getTimestamp() const {
    return timeStamp_.load(std::memory_order_relaxed);
}

void BaseVersioning::nextStamp(uint64_t& number, int64_t& time) {
    std::lock_guard<std::recursive_mutex> guard(mutex_);
    if (!stampedInThisLock_) {
        // At depth 0 the flag stays false and each call counts on. At depth 1 with number 7, the
        // first call gives 8, and so do later ones until the flag is cleared.
        if (lockDepth_ > 0) {
            stampedInThisLock_ = true;
        }
        modificationNumber_.store(modificationNumber_.load(std::memory_order_relaxed) + 1,
                                  std::memory_order_relaxed);
        const auto now = std::chrono::system_clock::now().time_since_epoch();
        timeStamp_.store(std::chrono::duration_cast<std::chrono::seconds>(now).count(),
                         std::memory_order_relaxed);
    }
    number = modificationNumber_.load(std::memory_order_relaxed);
    time = timeStamp_.load(std::memory_order_relaxed);
}
