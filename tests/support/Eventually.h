// Waits for a condition another thread brings about, for tests of threaded
// code: polls it every millisecond of real time until it holds or the time-out
// has passed.
#ifndef ZVTL_TESTS_SUPPORT_EVENTUALLY_H
#define ZVTL_TESTS_SUPPORT_EVENTUALLY_H

#include <chrono>
#include <functional>
#include <thread>

// True when condition held before timeout passed.
inline bool eventually(const std::function<bool()>& condition,
                       std::chrono::milliseconds timeout = std::chrono::milliseconds(30000)) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

#endif
