// One printer's subscriber in a scale case: notes the steady_clock time of
// every change it hears, from a web-service or REST printer's device status
// or from a legacy printer. steady_clock is CLOCK_MONOTONIC on Linux, the
// clock the fakes stamp their changes with.
//
// Threads: the printer's updater thread calls the callbacks; any thread may
// read. One mutex guards the times.
#ifndef ZVTL_BENCH_SCALE_TIMEDSUBSCRIBER_H
#define ZVTL_BENCH_SCALE_TIMEDSUBSCRIBER_H

#include <atomic>
#include <cstddef>
#include <mutex>
#include <vector>

#include "zvtlhost/IDeviceStatusVrel.h"
#include "zvtlhost/IPrinterAbridged.h"

class TimedSubscriber : public IDeviceStatusVrel::IDeviceStatusSubscriber,
                        public IPrinterAbridged::IPrinterAbridgedSubscriber {
public:
    TimedSubscriber() = default;
    ~TimedSubscriber() override = default;

    void onStatusChange(IDeviceStatusVrel::IStatusSnapshot* snapshot) override;
    void onPrinterAbridgedChange(uint32_t changeMask, IIdentificationAbridged* identification,
                                 std::vector<IPrinterAbridged::IInputDeviceAbridged*>& inputDevices,
                                 const OptionalEnum<AbridgedPrinterStatus>& mostRelevantStatus) override;
    void onIdentificationChange(IIdentificationAbridged* identification) override;
    void onInputDevicesChange(std::vector<IPrinterAbridged::IInputDeviceAbridged*>& inputDevices) override;
    void onMostRelevantStatusChange(const OptionalEnum<AbridgedPrinterStatus>& mostRelevantStatus) override;

    size_t calls() const { return calls_.load(); }
    // The call times, CLOCK_MONOTONIC seconds, in order.
    std::vector<double> times() const;

private:
    void record();

    mutable std::mutex mutex_;
    std::vector<double> times_;  // guarded by mutex_
    std::atomic<size_t> calls_{0};
};

#endif
