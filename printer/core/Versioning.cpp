/*
 * Gives a record its own stamp while keeping it in step with the base it shares with other
 * records. Lock depth is counted twice, per record to tell when this one is free and on the base
 * to tell when a whole group of changes has ended. setModifiedFlag raises modified_, which unlock
 * turns into changed_ for the owner to read.
 */
#include "printer/core/Versioning.h"

#include <cinttypes>
#include <mutex>

namespace {
const int32_t kDefaultTraceLevel = 2;

}  // namespace

Versioning::Versioning(BaseVersioning* base, ILogging* logger)
    : base_(base),
      logger_(logger),
      traceLevel_(kDefaultTraceLevel),
      modificationNumber_(base != nullptr ? base->getVersion() : 0),
      timeStamp_(base != nullptr ? base->getTimestamp() : 0),
      enabled_(true) {}

Versioning::Versioning(const Versioning& other, bool enabled)
    : base_(other.base_),
      logger_(other.logger_),
      traceLevel_(other.traceLevel_),
      modificationNumber_(other.getVersion()),
      timeStamp_(other.getTimestamp()),
      enabled_(enabled) {}

uint64_t Versioning::getVersion() const {
    return modificationNumber_;
}

int64_t Versioning::getTimestamp() const {
    return timeStamp_;
}

void Versioning::lock() {
    if (!enabled_ || base_ == nullptr) {
        return;
    }
    base_->mutex_.lock();
    ++lockDepth_;
    ++base_->lockDepth_;
}

bool Versioning::unlock() {
    if (!enabled_ || base_ == nullptr) {
        return true;
    }
    // Unlocking a recursive_mutex the thread does not own is undefined, so a call without a
    // matching lock leaves the mutex alone.
    if (lockDepth_ <= 0) {
        if (logger_ != nullptr) {
            logger_->log(kLevelError, "Versioning::unlock(): was not locked");
        }
        return true;
    }
    // This happens at inner unlocks too, so isChanged can be true before the record is released;
    // callers test unlock's result first.
    if (modified_) {
        modified_ = false;
        changed_ = true;
    }
    --lockDepth_;
    if (base_->lockDepth_ > 0) {
        --base_->lockDepth_;
        // With records A and B locked, unlocking A leaves the base depth at 1 and the flag set;
        // unlocking B lets the next group stamp the base again.
        if (base_->lockDepth_ <= 0) {
            base_->stampedInThisLock_ = false;
        }
    }
    // Read before the mutex is released, after which another thread may change the depth.
    const bool released = lockDepth_ <= 0;
    base_->mutex_.unlock();
    return released;
}

void Versioning::setModifiedFlag() {
    if (!enabled_ || base_ == nullptr) {
        return;
    }
    std::lock_guard<std::recursive_mutex> guard(base_->mutex_);
    const uint64_t previous = modificationNumber_;
    base_->nextStamp(modificationNumber_, timeStamp_);
    // A lower number is only traced; the record keeps it.
    if (modificationNumber_ < previous && logger_ != nullptr) {
        logger_->log(kLevelTrace,
                     "Versioning::setModifiedFlag(%" PRIu64
                     "): modification number lower than previous %" PRIu64 "\n",
                     modificationNumber_, previous);
    }
    modified_ = true;
}

void Versioning::setModificationStamp(uint64_t number, int64_t time) {
    if (!enabled_) {
        return;
    }
    std::unique_lock<std::recursive_mutex> guard;
    if (base_ != nullptr) {
        guard = std::unique_lock<std::recursive_mutex>(base_->mutex_);
    }
    if (number < modificationNumber_ && logger_ != nullptr) {
        logger_->log(kLevelTrace,
                     "Versioning::setModificationStamp(%" PRIu64
                     "): modification number lower than previous %" PRIu64 "\n",
                     number, modificationNumber_);
    }
    // Only the first stamp of a group reaches the base: 7 then 8 within one lock leave the base at
    // 7 and the record at 8.
    if (base_ != nullptr && base_->lockDepth_ > 0 && !base_->stampedInThisLock_) {
        base_->modificationNumber_.store(number, std::memory_order_relaxed);
        base_->timeStamp_.store(time, std::memory_order_relaxed);
        base_->stampedInThisLock_ = true;
    }
    // modified_ is left alone, so a stamp given here does not by itself make isChanged true.
    modificationNumber_ = number;
    timeStamp_ = time;
}
