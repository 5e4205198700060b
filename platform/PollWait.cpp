/*
 * Both waits share one poll loop that differs only in the event asked for and retries after a
 * signal.
 */
#include "platform/PollWait.h"

#include <poll.h>

#include <cerrno>
#include <chrono>

namespace {

PollWait::Result waitFor(int fd, short events, uint32_t timeoutUs) {
    using Clock = std::chrono::steady_clock;
    const bool unlimited = timeoutUs == PollWait::forever;
    // Fixed once, so that retries wait only for the time left instead of starting the timeout
    // again.
    const auto deadline = Clock::now() + std::chrono::microseconds(timeoutUs);
    for (;;) {
        int milliseconds = -1;
        if (!unlimited) {
            const auto left = std::chrono::duration_cast<std::chrono::microseconds>(deadline - Clock::now());
            const int64_t us = left.count() > 0 ? left.count() : 0;
            // Rounds up: 1500 us gives 2 ms, 1 us gives 1 ms, and 0 stays 0, which polls without
            // blocking.
            milliseconds = static_cast<int>((us + 999) / 1000);
        }
        pollfd entry{fd, events, 0};
        const int result = ::poll(&entry, 1, milliseconds);
        if (result > 0) {
            // POLLNVAL means that fd is not an open descriptor.
            return (entry.revents & POLLNVAL) != 0 ? PollWait::Result::failed : PollWait::Result::ready;
        }
        if (result == 0) {
            if (!unlimited && Clock::now() < deadline) {
                continue;
            }
            return PollWait::Result::timedOut;
        }
        if (errno != EINTR) {
            return PollWait::Result::failed;
        }
    }
}

}  // namespace

PollWait::Result PollWait::readable(int fd, uint32_t timeoutUs) {
    return waitFor(fd, POLLIN, timeoutUs);
}

PollWait::Result PollWait::writable(int fd, uint32_t timeoutUs) {
    return waitFor(fd, POLLOUT, timeoutUs);
}
