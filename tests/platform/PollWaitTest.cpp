/*
 * Checks the three results of PollWait on real pipes: ready once a byte is there or the pipe has
 * room, timedOut after no less than the asked microseconds, and failed for a closed descriptor.
 * HighPipe supplies a read end numbered 1500 or more, beyond the 1024 descriptors of select.
 */
#include "platform/PollWait.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>

namespace {

using Clock = std::chrono::steady_clock;

// A pipe whose read end has a number that select's fd_set cannot hold.
class HighPipe {
public:
    HighPipe() {
        rlimit limit{};
        getrlimit(RLIMIT_NOFILE, &limit);
        // The limit is one above the highest number allowed, so descriptor 1500 needs 1501; the
        // soft limit can be raised only within the hard one.
        if (limit.rlim_cur <= 1500 && limit.rlim_max > 1500) {
            limit.rlim_cur = 1501;
            setrlimit(RLIMIT_NOFILE, &limit);
        }
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC) != 0) {
            return;
        }
        read_ = ::fcntl(fds[0], F_DUPFD_CLOEXEC, 1500);
        write_ = fds[1];
        ::close(fds[0]);
    }
    ~HighPipe() {
        if (read_ >= 0) {
            ::close(read_);
        }
        if (write_ >= 0) {
            ::close(write_);
        }
    }
    int readEnd() const { return read_; }
    int writeEnd() const { return write_; }

private:
    int read_ = -1;
    int write_ = -1;
};

TEST(PollWaitTest, WaitsOnDescriptorsAbove1023) {
    HighPipe pipe;
    ASSERT_GE(pipe.readEnd(), 1500);
    EXPECT_EQ(PollWait::readable(pipe.readEnd(), 0), PollWait::Result::timedOut);
    ASSERT_EQ(::write(pipe.writeEnd(), "x", 1), 1);
    EXPECT_EQ(PollWait::readable(pipe.readEnd(), 1000000), PollWait::Result::ready);
    EXPECT_EQ(PollWait::writable(pipe.writeEnd(), 0), PollWait::Result::ready);
}

TEST(PollWaitTest, PartOfAMillisecondIsWaitedInFull) {
    HighPipe pipe;
    ASSERT_GE(pipe.readEnd(), 0);
    // Cut to whole milliseconds, 1 would become 0 and 1500 would become 1 ms, so the wait has to
    // be rounded up.
    for (const uint32_t us : {1u, 1500u, 20000u}) {
        const auto start = Clock::now();
        EXPECT_EQ(PollWait::readable(pipe.readEnd(), us), PollWait::Result::timedOut);
        EXPECT_GE(Clock::now() - start, std::chrono::microseconds(us)) << us;
    }
}

TEST(PollWaitTest, ClosedDescriptorFails) {
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    ::close(fds[0]);
    ::close(fds[1]);
    EXPECT_EQ(PollWait::readable(fds[0], 1000), PollWait::Result::failed);
}

}  // namespace
