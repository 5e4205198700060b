#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>

#include "support/NetworkNamespace.h"

namespace {

// A client that returns from main during a discovery exits at once, after
// its listener has heard that the discovery ended without its time-out.
TEST(DiscoveryExitTest, ReturningFromMainEndsTheDiscoveryAndExits) {
    ZVTL_REQUIRE_NETNS();
    NetworkNamespace ns("dx");
    ASSERT_TRUE(ns.addVeth("zx0", "zx1"));
    ASSERT_TRUE(ns.addAddress("zx0", "192.0.2.1/24"));
    ASSERT_TRUE(ns.waitFor("zx0"));
    int out[2];
    ASSERT_EQ(pipe2(out, O_CLOEXEC), 0);
    const auto begin = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child == 0) {
        dup2(out[1], 1);
        execlp("ip", "ip", "netns", "exec", ns.name().c_str(), ZVTL_DISCOVERY_EXIT_HELPER,
               static_cast<char*>(nullptr));
        _exit(127);
    }
    close(out[1]);
    std::string output;
    // The time is taken from the line the client prints once its discovery
    // runs to the end of its output, when it exits: its start-up may take
    // long on a loaded machine.
    std::chrono::steady_clock::time_point started;
    const auto deadline = begin + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < deadline) {
        pollfd p{out[0], POLLIN, 100};
        if (poll(&p, 1, 100) > 0) {
            char buffer[256];
            const ssize_t n = read(out[0], buffer, sizeof buffer);
            if (n <= 0) {
                break;
            }
            output.append(buffer, static_cast<size_t>(n));
            if (started == std::chrono::steady_clock::time_point() &&
                output.find("started\n") != std::string::npos) {
                started = std::chrono::steady_clock::now();
            }
        }
    }
    const auto ended = std::chrono::steady_clock::now();
    close(out[0]);
    int status = 0;
    pid_t done = 0;
    while ((done = waitpid(child, &status, WNOHANG)) == 0 && std::chrono::steady_clock::now() < deadline) {
        usleep(5000);
    }
    if (done != child) {
        kill(child, SIGKILL);
        waitpid(child, &status, 0);
        FAIL() << "the client did not exit; output: " << output;
    }
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    // The library's own lines go to standard output too, without a callback.
    const size_t startedLine = output.find("started\n");
    const size_t finished = output.find("finished 0\n");
    ASSERT_TRUE(startedLine != std::string::npos && finished != std::string::npos && startedLine < finished)
        << output;
    // 300 ms in main, then at most a second to end, and slack for a loaded
    // sanitizer build: far from the discovery's 10 s time-out.
    EXPECT_LT(ended - started, std::chrono::milliseconds(1300 + 3000));
}

}  // namespace
