// Waits until one descriptor is readable or writable, with poll, so that any
// descriptor number works (select's fd_set ends at 1024). Times are in
// microseconds, rounded up to whole milliseconds so that a wait never ends
// before its time; 0xFFFFFFFF waits without limit. Hang-ups and errors count
// as ready: the call that follows reports them.
//
// Threads: any thread.
#ifndef ZVTL_PLATFORM_POLLWAIT_H
#define ZVTL_PLATFORM_POLLWAIT_H

#include <cstdint>

class PollWait {
public:
    enum class Result { ready, timedOut, failed };

    static constexpr uint32_t forever = 0xFFFFFFFFu;

    static Result readable(int fd, uint32_t timeoutUs);
    static Result writable(int fd, uint32_t timeoutUs);
};

#endif
