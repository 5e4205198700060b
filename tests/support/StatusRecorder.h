// A device-status subscriber for tests: records the top-level status of each
// notification and the thread it came on, gives each snapshot back, then
// calls the optional hook with the status.
#ifndef ZVTL_TESTS_SUPPORT_STATUSRECORDER_H
#define ZVTL_TESTS_SUPPORT_STATUSRECORDER_H

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "printer/status/IDeviceStatus.h"

class StatusRecorder : public Tolvane::IDeviceStatus::IDeviceStatusSubscriber {
public:
    void onStatusChange(Tolvane::IDeviceStatus::IStatusSnapshot* snapshot) override {
        const int32_t status = snapshot->getStatusOverview()->getMostRelevantStatus().value;
        {
            std::lock_guard<std::mutex> guard(mutex);
            statuses.push_back(status);
            threads.push_back(std::this_thread::get_id());
        }
        snapshot->getDeviceStatus()->deleteSnapshot(snapshot);
        if (hook) {
            hook(status);
        }
    }

    // The statuses recorded so far.
    std::vector<int32_t> seen() {
        std::lock_guard<std::mutex> guard(mutex);
        return statuses;
    }

    // How many notifications carried status.
    size_t count(int32_t status) {
        std::lock_guard<std::mutex> guard(mutex);
        return static_cast<size_t>(std::count(statuses.begin(), statuses.end(), status));
    }

    std::function<void(int32_t)> hook;
    std::mutex mutex;
    std::vector<int32_t> statuses;
    std::vector<std::thread::id> threads;
};

#endif  // ZVTL_TESTS_SUPPORT_STATUSRECORDER_H
