/*
 * Turns every subscriber callback, whatever its arguments, into one timestamp through a shared
 * record(), while readers take a locked copy of the list.
 */
#include "bench/scale/TimedSubscriber.h"

#include <chrono>

void TimedSubscriber::record() {
    // Read before the lock is taken, so time spent waiting for a reader's copy does not shift the
    // stamp.
    const double now =
        std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    std::lock_guard<std::mutex> lock(mutex_);
    times_.push_back(now);
    // Raised after the append: a reader that sees calls() at 3 then finds at least 3 entries in
    // times().
    ++calls_;
}

std::vector<double> TimedSubscriber::times() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return times_;
}

void TimedSubscriber::onStatusChange(IDeviceStatusVrel::IStatusSnapshot*) {
    record();
}

void TimedSubscriber::onPrinterAbridgedChange(uint32_t, IIdentificationAbridged*,
                                              std::vector<IPrinterAbridged::IInputDeviceAbridged*>&,
                                              const OptionalEnum<AbridgedPrinterStatus>&) {
    record();
}

void TimedSubscriber::onIdentificationChange(IIdentificationAbridged*) {
    record();
}

void TimedSubscriber::onInputDevicesChange(std::vector<IPrinterAbridged::IInputDeviceAbridged*>&) {
    record();
}

void TimedSubscriber::onMostRelevantStatusChange(const OptionalEnum<AbridgedPrinterStatus>&) {
    record();
}
