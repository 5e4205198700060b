/*
 * Checks at which moment a UniqueFd closes its descriptor, by asking the system whether the number
 * is still open. Each case hands one or both ends of a fresh pipe to wrappers, lets them go out of
 * scope, and compares the state of both ends with the expected one.
 */
#include "platform/UniqueFd.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <functional>
#include <utility>

namespace {

// F_GETFD only reads flags and fails on a closed number. The answer holds as long as nothing
// opened in between has been given the same number.
bool isOpen(int fd) {
    return ::fcntl(fd, F_GETFD) != -1;
}

// Two fresh descriptors (a pipe's ends), closed at the end of the test if
// the wrapper under test left them open.
struct Pipe {
    // If pipe2 fails, the entries stay -1, isOpen is false for them and the destructor closes
    // nothing.
    int fds[2] = {-1, -1};
    Pipe() { EXPECT_EQ(::pipe2(fds, O_CLOEXEC), 0); }
    ~Pipe() {
        for (int fd : fds) {
            if (isOpen(fd)) {
                ::close(fd);
            }
        }
    }
};

TEST(UniqueFdTest, EachDescriptorIsClosedExactlyWhenItsLastOwnerLetsGo) {
    struct Case {
        const char* name;
        // Runs with the pipe's two ends; returns with the wrappers gone.
        std::function<void(const Pipe&)> run;
        // Expected state after run has returned, before Pipe cleans up.
        bool firstOpen;
        bool secondOpen;
    };
    const Case cases[] = {
        {"destroyed", [](const Pipe& p) { UniqueFd fd(p.fds[0]); }, false, true},
        {"released",
         [](const Pipe& p) {
             UniqueFd fd(p.fds[0]);
             EXPECT_EQ(fd.release(), p.fds[0]);
             EXPECT_FALSE(fd.valid());
         },
         true, true},
        {"moved into a new owner that outlives the source",
         [](const Pipe& p) {
             UniqueFd to;
             {
                 UniqueFd from(p.fds[0]);
                 // Goes through the move constructor and then move assignment, so the descriptor
                 // passes two hand-overs before its first owner is destroyed.
                 to = UniqueFd(std::move(from));
                 EXPECT_EQ(from.get(), -1);
             }
             EXPECT_TRUE(isOpen(p.fds[0]));
             EXPECT_EQ(to.get(), p.fds[0]);
         },
         false, true},
        {"move-assigned over another descriptor",
         [](const Pipe& p) {
             UniqueFd to(p.fds[1]);
             UniqueFd from(p.fds[0]);
             to = std::move(from);
             EXPECT_FALSE(isOpen(p.fds[1]));
             EXPECT_EQ(to.get(), p.fds[0]);
             EXPECT_FALSE(from.valid());
         },
         false, false},
        {"move-assigned to itself",
         [](const Pipe& p) {
             UniqueFd fd(p.fds[0]);
             UniqueFd& same = fd;
             // A self-move must neither close the descriptor nor lose it. The release that follows
             // leaves it open for the final check.
             fd = std::move(same);
             EXPECT_TRUE(isOpen(p.fds[0]));
             EXPECT_EQ(fd.get(), p.fds[0]);
             (void)fd.release();
         },
         true, true},
        {"reset to another descriptor",
         [](const Pipe& p) {
             UniqueFd fd(p.fds[0]);
             fd.reset(p.fds[1]);
             EXPECT_FALSE(isOpen(p.fds[0]));
             EXPECT_EQ(fd.get(), p.fds[1]);
         },
         false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Pipe p;
        c.run(p);
        EXPECT_EQ(isOpen(p.fds[0]), c.firstOpen);
        EXPECT_EQ(isOpen(p.fds[1]), c.secondOpen);
    }
}

TEST(UniqueFdTest, AFailedCallsResultHoldsNothing) {
    // A failed open returns -1, which the wrapper treats as owning nothing.
    UniqueFd fd(::open("/nonexistent/zvtl-unique-fd", O_RDONLY | O_CLOEXEC));
    EXPECT_FALSE(fd.valid());
    EXPECT_EQ(fd.get(), -1);
    EXPECT_EQ(fd.release(), -1);
}

}  // namespace
