/*
 * Counts microseconds on steady_clock, so setting the wall clock neither shortens nor stretches a
 * wait that runs to a deadline.
 */
#include "iolib/clock.h"

#include <chrono>

namespace iolib {

uint64_t now_us() {
    const auto since = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::microseconds>(since).count());
}

uint64_t make_deadline(uint32_t timeout_us) {
    return now_us() + timeout_us;
}

uint32_t remaining_time(uint64_t deadline) {
    const uint64_t now = now_us();
    // Tested first because the unsigned subtraction below would wrap for a past deadline.
    if (deadline <= now) {
        return 0;
    }
    const uint64_t left = deadline - now;
    return left > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<uint32_t>(left);
}

}  // namespace iolib
