// Runs the fake discovery printers (testing/discovery/responder.py) inside a
// peer network namespace that the test made, answering SLP and WS-Discovery
// requests on one interface, and reads back the requests it logged.
//
//   DiscoveryResponder responder(peer.name(), "zdp1", R"([{"protocol": "slp", ...}])");
//   ASSERT_TRUE(responder.ok());
//   ... responder.requests() ...
//
// The responder is a direct child of the test ("ip netns exec" execs it), is
// stopped with SIGTERM and always waited for. Threads: the test's main thread.
#ifndef ZVTL_TESTS_SUPPORT_DISCOVERYRESPONDER_H
#define ZVTL_TESTS_SUPPORT_DISCOVERYRESPONDER_H

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

class DiscoveryResponder {
public:
    struct Request {
        std::string protocol;  // "slp" or "wsd"
        std::string source;
        int hops = -1;
        std::string bytes;
    };

    DiscoveryResponder(const std::string& peerNamespace, const std::string& interface,
                       const std::string& printers) {
        char pattern[] = "/tmp/zvtl-responder-XXXXXX";
        if (::mkdtemp(pattern) == nullptr) {
            return;
        }
        dir_ = pattern;
        std::ofstream(dir_ + "/printers.json") << printers;
        int out[2];
        if (::pipe2(out, O_CLOEXEC) != 0) {
            return;
        }
        const std::string program = sourceDir() + "/responder.py";
        const std::string config = dir_ + "/printers.json";
        const std::string log = logPath();
        pid_ = ::fork();
        if (pid_ == 0) {
            ::dup2(out[1], 1);
            ::execlp("ip", "ip", "netns", "exec", peerNamespace.c_str(), "/usr/bin/python3", program.c_str(),
                     "--interface", interface.c_str(), "--config", config.c_str(), "--log", log.c_str(),
                     static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(out[1]);
        std::string seen;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (pid_ > 0 && seen.find("ready\n") == std::string::npos &&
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
        ready_ = seen.find("ready\n") != std::string::npos;
    }
    ~DiscoveryResponder() {
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            int status = 0;
            ::waitpid(pid_, &status, 0);
        }
        if (!dir_.empty()) {
            std::error_code ignored;
            std::filesystem::remove_all(dir_, ignored);
        }
    }
    DiscoveryResponder(const DiscoveryResponder&) = delete;
    DiscoveryResponder& operator=(const DiscoveryResponder&) = delete;

    bool ok() const { return ready_; }

    std::vector<Request> requests() const {
        std::vector<Request> out;
        std::ifstream in(logPath());
        std::string line;
        while (std::getline(in, line)) {
            Request r;
            r.protocol = field(line, "protocol");
            r.source = field(line, "source");
            const std::string hops = field(line, "hops");
            r.hops = hops.empty() ? -1 : std::stoi(hops);
            r.bytes = unhex(field(line, "bytes"));
            out.push_back(r);
        }
        return out;
    }

private:
    static std::string sourceDir() {
        return (std::filesystem::path(ZVTL_SOURCE_DIR) / "testing" / "discovery").string();
    }
    std::string logPath() const { return dir_ + "/requests.log"; }

    // The value of "name" in one line of flat JSON (texts without escapes, or numbers).
    static std::string field(const std::string& line, const std::string& name) {
        const std::string key = "\"" + name + "\": ";
        size_t at = line.find(key);
        if (at == std::string::npos) {
            return std::string();
        }
        at += key.size();
        if (line[at] == '"') {
            const size_t end = line.find('"', at + 1);
            return line.substr(at + 1, end - at - 1);
        }
        const size_t end = line.find_first_of(",}", at);
        return line.substr(at, end - at);
    }
    static std::string unhex(const std::string& hex) {
        std::string out;
        for (size_t i = 0; i + 1 < hex.size(); i += 2) {
            out.push_back(static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
        }
        return out;
    }

    std::string dir_;
    pid_t pid_ = -1;
    bool ready_ = false;
};

#endif
