// Starts the fake printer's many-address mode (testing/fakeprinter/
// manyaddress.py) on the first N addresses of 127.1.0.1 onward, spread over
// a few processes, and reads their counters back.
//
//   ManyAddressFake fake;
//   ASSERT_TRUE(fake.start(100, 2, scriptJson));
//   ... connect fake.address(0) .. fake.address(99) ...
//   ManyAddressFake::Counters c = fake.counters();
//
// The whole 127.1.x.y range is one exclusive lock file (peerLockDir()), so
// tests that share a network use it one after the other, each waiting up to
// 100 s for it; under the test launcher each test process has a network and
// lock folder of its own (the one-address tests' 127.0.0.x locks are
// separate). One certificate, signed
// by the test CA (caFile()), names every address started; the fake printer
// signs its signed trees with one RSA key, whose public half signatureKey()
// gives in the form of the "SignatureKeyV1" setting. The fakes are
// direct children of the test and always waited for. Threads: the test's
// main thread.
#ifndef ZVTL_TESTS_SUPPORT_MANYADDRESSFAKE_H
#define ZVTL_TESTS_SUPPORT_MANYADDRESSFAKE_H

#include <arpa/inet.h>
#include <fcntl.h>
#include <rapidjson/document.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/file.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/ChildProcess.h"
#include "tests/support/FakePrinterProcess.h"
#include "tests/support/ScratchFolder.h"

class ManyAddressFake {
public:
    struct Change {
        double scheduled = 0;          // CLOCK_MONOTONIC seconds
        std::optional<double> served;  // when a request first got it
    };
    struct AddressCounters {
        int requests = 0;
        int connections = 0;
        int fullHandshakes = 0;
        int resumedHandshakes = 0;
        int openConnections = 0;
        std::vector<Change> changes;
    };
    struct Counters {
        bool read = false;  // every process answered
        std::map<std::string, AddressCounters> addresses;
        double serviceP99Ms = 0;  // the highest of the processes
        double serviceMaxMs = 0;
    };

    ManyAddressFake() {
        const std::string lockDir = FakePrinterProcess::lockDir();
        lockFd_ = ::open((lockDir + "/127.1.range.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
        // Another test or a benchmark run may hold the range for a while;
        // wait for it, but fail within the test's time limit.
        const auto deadline = std::chrono::steady_clock::now() + kLockWait;
        while (lockFd_ >= 0 && ::flock(lockFd_, LOCK_EX | LOCK_NB) != 0) {
            if (std::chrono::steady_clock::now() > deadline) {
                ::close(lockFd_);
                lockFd_ = -1;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    }

    ~ManyAddressFake() {
        stop();
        if (lockFd_ >= 0) {
            ::close(lockFd_);
        }
    }

    ManyAddressFake(const ManyAddressFake&) = delete;
    ManyAddressFake& operator=(const ManyAddressFake&) = delete;

    // The i-th address, from 127.1.0.1 on.
    static std::string address(size_t i) {
        in_addr a{};
        a.s_addr = htonl(static_cast<uint32_t>(kFirst + i));
        char text[INET_ADDRSTRLEN] = {};
        ::inet_ntop(AF_INET, &a, text, sizeof text);
        return text;
    }

    // False when the range stayed in use by another process.
    bool locked() const { return lockFd_ >= 0; }
    const std::string& dir() const { return folder_.path(); }
    std::string caFile() const { return folder_.path() + "/ca.pem"; }
    // The public key of the signed trees, once started; empty before.
    std::string signatureKey() const {
        std::ifstream in(folder_.path() + "/sign.pub", std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // Serves addresses 0 .. count-1 from `processes` processes of program
    // (the fake printer unless given; the REST fake takes the same options),
    // each a contiguous share of the range; oddScriptJson, when not empty, is
    // played by the addresses whose last number is odd. True once every
    // process listens.
    bool start(size_t count, size_t processes, const std::string& scriptJson,
               const std::string& oddScriptJson = "", const std::vector<std::string>& extraArgs = {},
               const std::string& program = "") {
        stop();
        if (lockFd_ < 0) {
            std::fprintf(stderr, "the 127.1.x.y range stayed in use by another process\n");
        }
        if (lockFd_ < 0 || folder_.path().empty() || count == 0 || processes == 0 ||
            !write(folder_.path() + "/script.json", scriptJson) ||
            (!oddScriptJson.empty() && !write(folder_.path() + "/odd.json", oddScriptJson))) {
            return false;
        }
        const std::string range = address(0) + "-" + address(count - 1);
        const std::string certs =
            "bash '" + FakePrinterProcess::sourceDir() + "/make-certs.sh' '" + folder_.path() + "' " + range;
        if (std::system(certs.c_str()) != 0) {
            return false;
        }
        const std::string python =
            std::filesystem::exists("/usr/bin/python3") ? "/usr/bin/python3" : "python3";
        processes = std::min(processes, count);
        for (size_t p = 0; p < processes; ++p) {
            const size_t first = count * p / processes;
            const size_t last = count * (p + 1) / processes - 1;
            std::vector<std::string> args = {
                python,
                program.empty() ? FakePrinterProcess::sourceDir() + "/fakeprinter.py" : program,
                "--addresses",
                address(first) + "-" + address(last),
                "--script",
                folder_.path() + "/script.json",
                "--cert",
                folder_.path() + "/range.pem",
                "--key",
                folder_.path() + "/range.key",
                "--counters",
                countersPath(p)};
            if (!oddScriptJson.empty()) {
                args.insert(args.end(), {"--odd-script", folder_.path() + "/odd.json"});
            }
            if (program.empty()) {
                args.insert(args.end(), {"--sign-key", folder_.path() + "/sign.key"});
            }
            args.insert(args.end(), extraArgs.begin(), extraArgs.end());
            processes_.push_back(std::make_unique<ChildProcess>());
            if (!processes_.back()->startUntil(args, "READY\n", std::chrono::seconds(60))) {
                stop();
                return false;
            }
        }
        return true;
    }

    void stop() { processes_.clear(); }

    // Asks every process for its counters (SIGUSR1) and reads them.
    Counters counters() const {
        Counters out;
        out.read = !processes_.empty();
        for (size_t p = 0; p < processes_.size(); ++p) {
            std::remove(countersPath(p).c_str());
            processes_[p]->signal(SIGUSR1);
        }
        for (size_t p = 0; p < processes_.size(); ++p) {
            out.read = readCounters(countersPath(p), out) && out.read;
        }
        return out;
    }

private:
    static constexpr uint32_t kFirst = 0x7F010001;  // 127.1.0.1
    // The tests that share the range run one after the other; under TSan and
    // a loaded machine the last of them may wait most of ctest's 120 s.
    static constexpr std::chrono::seconds kLockWait{100};

    std::string countersPath(size_t p) const {
        return folder_.path() + "/counters-" + std::to_string(p) + ".json";
    }

    static bool write(const std::string& path, const std::string& text) {
        std::ofstream out(path, std::ios::trunc);
        out << text;
        return static_cast<bool>(out);
    }

    // Waits (up to 30 s) for a process's counters file, which it renames in
    // whole, and adds its figures to out.
    static bool readCounters(const std::string& path, Counters& out) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!std::filesystem::exists(path)) {
            if (std::chrono::steady_clock::now() > deadline) {
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        std::ifstream in(path);
        std::stringstream text;
        text << in.rdbuf();
        rapidjson::Document doc;
        doc.Parse(text.str().c_str());
        if (doc.HasParseError() || !doc.IsObject() || !doc.HasMember("addresses") ||
            !doc.HasMember("service_ms")) {
            return false;
        }
        for (auto& entry : doc["addresses"].GetObject()) {
            AddressCounters& c = out.addresses[entry.name.GetString()];
            const auto& v = entry.value;
            c.requests = v["requests"].GetInt();
            c.connections = v["connections"].GetInt();
            c.fullHandshakes = v["full_handshakes"].GetInt();
            c.resumedHandshakes = v["resumed_handshakes"].GetInt();
            c.openConnections = v["open_connections"].GetInt();
            for (const auto& change : v["changes"].GetArray()) {
                Change one;
                one.scheduled = change["scheduled"].GetDouble();
                if (change["served"].IsNumber()) {
                    one.served = change["served"].GetDouble();
                }
                c.changes.push_back(one);
            }
        }
        const auto& service = doc["service_ms"];
        out.serviceP99Ms = std::max(out.serviceP99Ms, service["p99"].GetDouble());
        out.serviceMaxMs = std::max(out.serviceMaxMs, service["max"].GetDouble());
        return true;
    }

    int lockFd_ = -1;
    ScratchFolder folder_{"zvtl-manyaddress"};
    std::vector<std::unique_ptr<ChildProcess>> processes_;
};

#endif
