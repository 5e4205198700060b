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

#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/ChildProcess.h"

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
        const std::string program = sourceDir() + "/responder.py";
        const std::string config = dir_ + "/printers.json";
        ready_ = process_.startUntil({"ip", "netns", "exec", peerNamespace, "/usr/bin/python3", program,
                                      "--interface", interface, "--config", config, "--log", logPath()},
                                     "ready\n", std::chrono::seconds(60));
    }
    ~DiscoveryResponder() {
        process_.stop();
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
    ChildProcess process_;
    bool ready_ = false;
};

#endif
