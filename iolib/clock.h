// The I/O library's time: microseconds of the monotonic clock. A deadline is
// now plus a uint32 number of microseconds, kept in 64 bits so that it never
// wraps; the time left to it stops at 0.
//
// Threads: any thread.
#ifndef ZVTL_IOLIB_CLOCK_H
#define ZVTL_IOLIB_CLOCK_H

#include <cstdint>

namespace iolib {

uint64_t now_us();
uint64_t make_deadline(uint32_t timeout_us);
// Microseconds left to the deadline, 0 once it has passed.
uint32_t remaining_time(uint64_t deadline);

}  // namespace iolib

#endif
