// A program that a test runs beside itself: a direct child, started with
// execvp, stopped with SIGTERM and always waited for (the destructor stops
// it). Started from the main thread, it is also killed when the test process
// dies first (PR_SET_PDEATHSIG, which fires when the forking thread ends, so
// not from other threads; a child that changes its credentials loses it, the
// test launcher ends those). Threads: the test's main thread.
#ifndef ZVTL_TESTS_SUPPORT_CHILDPROCESS_H
#define ZVTL_TESTS_SUPPORT_CHILDPROCESS_H

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

class ChildProcess {
public:
    ChildProcess() = default;
    ~ChildProcess() { stop(); }

    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // Starts args[0] (searched on the PATH) with its standard input, output
    // and error on /dev/null; false when it cannot fork.
    bool startQuiet(std::vector<std::string> args) {
        stop();
        std::vector<char*> argv = pointers(args);
        const pid_t parent = ::getpid();
        const bool mainThread = ::syscall(SYS_gettid) == parent;
        pid_ = ::fork();
        if (pid_ == 0) {
            endWithParent(parent, mainThread);
            const int devnull = ::open("/dev/null", O_RDWR);
            if (devnull >= 0) {
                ::dup2(devnull, 0);
                ::dup2(devnull, 1);
                ::dup2(devnull, 2);
            }
            ::execvp(argv[0], argv.data());
            ::_exit(127);
        }
        return pid_ > 0;
    }

    // Starts args[0] with its standard output on a pipe; true once the child
    // has written ready there within timeout. A child that has not stays.
    bool startUntil(std::vector<std::string> args, const std::string& ready, std::chrono::seconds timeout) {
        stop();
        int out[2];
        if (::pipe2(out, O_CLOEXEC) != 0) {
            return false;
        }
        std::vector<char*> argv = pointers(args);
        const pid_t parent = ::getpid();
        const bool mainThread = ::syscall(SYS_gettid) == parent;
        pid_ = ::fork();
        if (pid_ == 0) {
            endWithParent(parent, mainThread);
            ::dup2(out[1], 1);
            ::execvp(argv[0], argv.data());
            ::_exit(127);
        }
        ::close(out[1]);
        std::string seen;
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        while (pid_ > 0 && seen.find(ready) == std::string::npos &&
               std::chrono::steady_clock::now() < deadline) {
            pollfd p = {out[0], POLLIN, 0};
            if (::poll(&p, 1, 100) > 0) {
                char buffer[256];
                const ssize_t n = ::read(out[0], buffer, sizeof buffer);
                if (n <= 0) {
                    break;
                }
                seen.append(buffer, static_cast<size_t>(n));
            }
        }
        ::close(out[0]);
        return seen.find(ready) != std::string::npos;
    }

    bool running() const { return pid_ > 0; }

    // True, and no longer running, once the child has exited by itself.
    bool exited() {
        int status = 0;
        if (pid_ > 0 && ::waitpid(pid_, &status, WNOHANG) == pid_) {
            pid_ = -1;
            return true;
        }
        return false;
    }

    // Sends sig to the child while it runs.
    void signal(int sig) const {
        if (pid_ > 0) {
            ::kill(pid_, sig);
        }
    }

    void stop() {
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            int status = 0;
            ::waitpid(pid_, &status, 0);
            pid_ = -1;
        }
    }

private:
    // In the child: killed when the parent dies, or gone at once when it has
    // died already.
    static void endWithParent(pid_t parent, bool mainThread) {
        if (mainThread) {
            ::prctl(PR_SET_PDEATHSIG, SIGKILL);
            if (::getppid() != parent) {
                ::_exit(127);
            }
        }
    }

    static std::vector<char*> pointers(std::vector<std::string>& args) {
        std::vector<char*> argv;
        for (std::string& arg : args) {
            argv.push_back(&arg[0]);
        }
        argv.push_back(nullptr);
        return argv;
    }

    pid_t pid_ = -1;
};

#endif
