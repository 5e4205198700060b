// Network namespaces made by a test, so that socket tests never touch the
// host's network: one namespace (loopback up), optionally joined to another
// by a veth pair, with addresses only from the documentation ranges
// (192.0.2.0/24, 198.51.100.0/24, 203.0.113.0/24, fd00:db8::/64) or
// link-local ones, which never leave the namespace.
//
//   ZVTL_REQUIRE_NETNS();
//   NetworkNamespace ns("addr");
//   ns.addVeth("va", "vb");
//   ns.addAddress("va", "192.0.2.1/24");
//   ns.run([&] { ...code under test, on a thread inside the namespace... });
//
// Names carry the test's pid ("zvtl-<pid>-<tag><n>"), so concurrently running
// test processes never collide; namespaces left by dead processes are
// deleted first. A namespace is deleted when its object goes, also when the
// test fails. Needs root and iproute2: ZVTL_REQUIRE_NETNS skips without
// them, and fails instead under CI=true.
//
// Threads: set a namespace up from the test's main thread; run() blocks
// until the code it runs has returned. Threads that code starts inherit the
// namespace.
#ifndef ZVTL_TESTS_SUPPORT_NETWORKNAMESPACE_H
#define ZVTL_TESTS_SUPPORT_NETWORKNAMESPACE_H

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

class NetworkNamespace {
public:
    // Empty when namespaces can be made here, otherwise why not.
    static std::string unavailable() {
        if (::geteuid() != 0) {
            return "network namespaces need root";
        }
        if (command({"ip", "-V"}, nullptr) != 0) {
            return "iproute2 (ip) is missing";
        }
        return std::string();
    }

    static bool underCi() {
        const char* ci = std::getenv("CI");
        return ci != nullptr && std::string(ci) == "true";
    }

    explicit NetworkNamespace(const std::string& tag = "t") {
        static std::atomic<int> serial{0};
        removeLeftovers();
        name_ = "zvtl-" + std::to_string(::getpid()) + "-" + tag + std::to_string(serial++);
        initialInode_ = inodeOf("/proc/thread-self/ns/net");
        made_ = ip({"netns", "add", name_}, false);
        if (made_) {
            made_ = ipIn({"link", "set", "lo", "up"});
        }
        if (!made_) {
            ADD_FAILURE() << "cannot make network namespace " << name_;
        }
    }
    ~NetworkNamespace() {
        if (!name_.empty()) {
            command({"ip", "netns", "del", name_}, nullptr);
        }
    }
    NetworkNamespace(const NetworkNamespace&) = delete;
    NetworkNamespace& operator=(const NetworkNamespace&) = delete;

    const std::string& name() const { return name_; }
    bool ok() const { return made_; }

    // "ip -n <name> args..."; a failure fails the test.
    bool ipIn(std::vector<std::string> args) {
        args.insert(args.begin(), {"-n", name_});
        return ip(args, true);
    }

    // A veth pair inside this namespace, both ends up.
    bool addVeth(const std::string& end, const std::string& peer) {
        return ipIn({"link", "add", end, "type", "veth", "peer", "name", peer}) &&
               ipIn({"link", "set", end, "up"}) && ipIn({"link", "set", peer, "up"});
    }

    // A veth pair from this namespace (end) to another one (peer), both up.
    bool joinTo(NetworkNamespace& other, const std::string& end, const std::string& peer) {
        return ipIn({"link", "add", end, "type", "veth", "peer", "name", peer, "netns", other.name()}) &&
               ipIn({"link", "set", end, "up"}) && other.ipIn({"link", "set", peer, "up"});
    }

    // An address in CIDR form; IPv6 addresses are added without duplicate
    // address detection, so they are usable at once.
    bool addAddress(const std::string& device, const std::string& cidr) {
        if (!allowed(cidr)) {
            ADD_FAILURE() << "address " << cidr << " is outside the test ranges";
            return false;
        }
        std::vector<std::string> args = {"addr", "add", cidr, "dev", device};
        if (cidr.find(':') != std::string::npos) {
            args.push_back("nodad");
        }
        return ipIn(args);
    }

    // Waits until the device is up with a carrier, and, when given, until its
    // addresses show the fragment (an automatic fe80:: address, say).
    bool waitFor(const std::string& device, const std::string& addressFragment = std::string()) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (std::chrono::steady_clock::now() < deadline) {
            std::string link;
            std::string addresses;
            command({"ip", "-n", name_, "-o", "link", "show", "dev", device}, &link);
            command({"ip", "-n", name_, "-o", "addr", "show", "dev", device}, &addresses);
            const bool up = link.find("LOWER_UP") != std::string::npos &&
                            (link.find("state UP") != std::string::npos ||
                             link.find("state UNKNOWN") != std::string::npos);
            if (up && (addressFragment.empty() || addresses.find(addressFragment) != std::string::npos)) {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        ADD_FAILURE() << device << " in " << name_ << " did not come up";
        return false;
    }

    // Runs fn on a new thread that joined this namespace, after checking that
    // the thread is in it and not in the namespace the test started in.
    void run(const std::function<void()>& fn) {
        if (!made_) {
            ADD_FAILURE() << "no namespace to run in";
            return;
        }
        std::thread inside([&] {
            std::string why;
            if (!enter(why)) {
                ADD_FAILURE() << why;
                return;
            }
            fn();
        });
        inside.join();
    }

private:
    // Runs a program (no shell); its exit status, output into *output.
    static int command(const std::vector<std::string>& argv, std::string* output) {
        int pipeFds[2];
        if (::pipe2(pipeFds, O_CLOEXEC) != 0) {
            return -1;
        }
        std::vector<char*> args;
        for (const auto& arg : argv) {
            args.push_back(const_cast<char*>(arg.c_str()));
        }
        args.push_back(nullptr);
        const pid_t child = ::fork();
        if (child == 0) {
            ::dup2(pipeFds[1], 1);
            ::dup2(pipeFds[1], 2);
            ::execvp(args[0], args.data());
            ::_exit(127);
        }
        ::close(pipeFds[1]);
        std::string text;
        char buffer[4096];
        ssize_t n = 0;
        while ((n = ::read(pipeFds[0], buffer, sizeof(buffer))) > 0 || (n < 0 && errno == EINTR)) {
            if (n > 0) {
                text.append(buffer, static_cast<size_t>(n));
            }
        }
        ::close(pipeFds[0]);
        if (child < 0) {
            return -1;
        }
        int status = 0;
        while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
        if (output != nullptr) {
            *output = text;
        }
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    static bool ip(std::vector<std::string> args, bool report) {
        args.insert(args.begin(), "ip");
        std::string output;
        const int status = command(args, &output);
        if (status != 0 && report) {
            std::ostringstream line;
            for (const auto& arg : args) {
                line << arg << ' ';
            }
            ADD_FAILURE() << line.str() << "failed: " << output;
        }
        return status == 0;
    }

    static bool allowed(const std::string& cidr) {
        for (const char* prefix :
             {"192.0.2.", "198.51.100.", "203.0.113.", "fd00:db8::", "169.254.", "fe80::"}) {
            if (cidr.compare(0, std::strlen(prefix), prefix) == 0) {
                return true;
            }
        }
        return false;
    }

    static ino_t inodeOf(const std::string& path) {
        struct stat info {};
        return ::stat(path.c_str(), &info) == 0 ? info.st_ino : 0;
    }

    // Deletes namespaces of this helper whose process no longer runs.
    static void removeLeftovers() {
        std::string list;
        if (command({"ip", "netns", "list"}, &list) != 0) {
            return;
        }
        std::istringstream lines(list);
        std::string line;
        while (std::getline(lines, line)) {
            const std::string name = line.substr(0, line.find(' '));
            if (name.compare(0, 5, "zvtl-") != 0) {
                continue;
            }
            const size_t dash = name.find('-', 5);
            const std::string digits =
                name.substr(5, dash == std::string::npos ? std::string::npos : dash - 5);
            if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos) {
                continue;
            }
            const auto pid = static_cast<pid_t>(std::stol(digits));
            if (::kill(pid, 0) != 0 && errno == ESRCH) {
                command({"ip", "netns", "del", name}, nullptr);
            }
        }
    }

    bool enter(std::string& why) {
        const std::string handle = "/run/netns/" + name_;
        const int fd = ::open(handle.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) {
            why = "cannot open " + handle;
            return false;
        }
        struct stat info {};
        const bool opened = ::fstat(fd, &info) == 0;
        const bool joined = opened && ::setns(fd, CLONE_NEWNET) == 0;
        ::close(fd);
        if (!joined) {
            why = "cannot join " + name_ + ": " + std::strerror(errno);
            return false;
        }
        const ino_t current = inodeOf("/proc/thread-self/ns/net");
        if (current == 0 || current != info.st_ino || current == initialInode_) {
            why = "thread is not in namespace " + name_;
            return false;
        }
        return true;
    }

    std::string name_;
    ino_t initialInode_ = 0;
    bool made_ = false;
};

// Skips a test that needs network namespaces where none can be made; under
// CI=true that is a failure instead.
#define ZVTL_REQUIRE_NETNS()                                            \
    do {                                                                \
        const std::string zvtlWhyNot = NetworkNamespace::unavailable(); \
        if (!zvtlWhyNot.empty()) {                                      \
            if (NetworkNamespace::underCi()) {                          \
                FAIL() << zvtlWhyNot;                                   \
            }                                                           \
            GTEST_SKIP() << zvtlWhyNot;                                 \
        }                                                               \
    } while (false)

#endif
