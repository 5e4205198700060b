// Starts and stops the fake printer (testing/fakeprinter/fakeprinter.py) on a
// loopback address of its own, and reads back what it recorded.
//
// Each instance takes the first free address of 127.0.0.2 .. 127.0.0.253 by
// holding an exclusive lock file for it (peerLockDir(): the test process's
// own under the test launcher, which gives each test process a network
// namespace of its own; the host's otherwise, shared by tests that run in
// parallel there), and makes a test CA with server certificates for that
// address in a temporary folder. The printer is a direct child of the test
// and is always waited for; it is killed when the test process dies.
#ifndef ZVTL_TESTS_SUPPORT_FAKEPRINTERPROCESS_H
#define ZVTL_TESTS_SUPPORT_FAKEPRINTERPROCESS_H

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <stdlib.h>
#include <strings.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/ChildProcess.h"
#include "tests/support/PeerLockDir.h"
#include "tests/support/ScratchFolder.h"

class FakePrinterProcess {
public:
    struct Request {
        std::string listener;  // "https", "http" (fall-back port) or "wake"
        std::string method;
        std::string path;
        std::string query;
        std::string headers;  // "Name: value\r\n" lines as received
        std::string body;

        // The value of the first header of that name (case-insensitive).
        std::string header(const std::string& name) const {
            std::istringstream in(headers);
            std::string line;
            while (std::getline(in, line)) {
                if (!line.empty() && line.back() == '\r') {
                    line.pop_back();
                }
                auto colon = line.find(':');
                if (colon != std::string::npos &&
                    strcasecmp(line.substr(0, colon).c_str(), name.c_str()) == 0) {
                    size_t start = colon + 1;
                    while (start < line.size() && line[start] == ' ') {
                        ++start;
                    }
                    return line.substr(start);
                }
            }
            return std::string();
        }
    };

    static std::string sourceDir() {
        return (std::filesystem::path(ZVTL_SOURCE_DIR) / "testing" / "fakeprinter").string();
    }

    FakePrinterProcess() {
        for (int n = 2; n <= 253 && lockFd_ < 0; ++n) {
            std::string candidate = "127.0.0." + std::to_string(n);
            int fd =
                ::open((lockDir() + "/" + candidate + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
            if (fd < 0) {
                continue;
            }
            if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && portsFree(candidate)) {
                lockFd_ = fd;
                address_ = candidate;
            } else {
                ::close(fd);
            }
        }
        if (!folder_.path().empty()) {
            std::string command =
                "bash '" + sourceDir() + "/make-certs.sh' '" + folder_.path() + "' " + address_;
            certsMade_ = std::system(command.c_str()) == 0;
        }
    }

    ~FakePrinterProcess() {
        stop();
        if (lockFd_ >= 0) {
            ::close(lockFd_);
        }
    }

    FakePrinterProcess(const FakePrinterProcess&) = delete;
    FakePrinterProcess& operator=(const FakePrinterProcess&) = delete;

    bool usable() const { return lockFd_ >= 0 && certsMade_; }
    const std::string& address() const { return address_; }
    const std::string& dir() const { return folder_.path(); }
    std::string caFile() const { return folder_.path() + "/ca.pem"; }
    std::string rogueCaFile() const { return folder_.path() + "/rogueca.pem"; }

    // Starts the printer with a JSON script; cert is "server", "other" or
    // "rogue". True once all its listeners are bound.
    bool start(const std::string& scriptJson, const std::string& cert = "server") {
        return startProgram(sourceDir() + "/fakeprinter.py", {}, scriptJson, cert);
    }

    // The same for another fake that takes the fake printer's options (and
    // extraArgs behind them), on this instance's address and certificates.
    bool startProgram(const std::string& program, const std::vector<std::string>& extraArgs,
                      const std::string& scriptJson, const std::string& cert = "server") {
        stop();
        if (!usable()) {
            return false;
        }
        {
            std::ofstream script(folder_.path() + "/script.json", std::ios::trunc);
            script << scriptJson;
        }
        std::remove(logPath().c_str());
        const std::string python =
            std::filesystem::exists("/usr/bin/python3") ? "/usr/bin/python3" : "python3";
        const std::string script = folder_.path() + "/script.json";
        const std::string log = logPath();
        const std::string certFile = folder_.path() + "/" + cert + ".pem";
        const std::string keyFile = folder_.path() + "/" + cert + ".key";
        std::vector<std::string> args = {python,  program, "--address", address_, "--script", script,
                                         "--log", log,     "--cert",    certFile, "--key",    keyFile};
        args.insert(args.end(), extraArgs.begin(), extraArgs.end());
        if (!process_.startUntil(args, "READY\n", std::chrono::seconds(60))) {
            stop();
            return false;
        }
        return true;
    }

    void stop() { process_.stop(); }

    // How many requests the printer has logged for one path.
    size_t requestsTo(const std::string& path) const {
        size_t n = 0;
        for (const auto& request : requests()) {
            n += request.path == path;
        }
        return n;
    }

    std::vector<Request> requests() const {
        std::vector<Request> out;
        std::ifstream in(logPath());
        std::string line;
        while (std::getline(in, line)) {
            std::istringstream fields(line);
            std::string kind;
            fields >> kind;
            if (kind != "REQ") {
                continue;
            }
            Request r;
            std::string path, query, headers, body;
            fields >> r.listener >> r.method >> path >> query >> headers >> body;
            r.path = unhex(path);
            r.query = unhex(query);
            r.headers = unhex(headers);
            r.body = unhex(body);
            out.push_back(r);
        }
        return out;
    }

    // Handshakes the printer completed ("ok") or saw fail ("fail"); of the
    // completed ones, those that made a new TLS session ("full") or resumed
    // one ("resumed").
    size_t handshakes(const std::string& outcome = "ok") const { return logLines("TLS " + outcome); }

    // Connections of a listener ("https", "http", "wake") that the printer
    // accepted ("open"), closed itself ("closed") or saw the client close
    // ("peer-closed").
    size_t connections(const std::string& event, const std::string& listener = "https") const {
        return logLines("CONN " + event + " " + listener);
    }

    // Where the test peers' address lock files are.
    static std::string lockDir() { return peerLockDir(); }

private:
    // A printer left behind by a test process that died still holds its
    // address although the lock is free: skip such addresses.
    static bool portsFree(const std::string& address) {
        for (int port : {443, 8080, 80}) {
            int s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
            if (s < 0) {
                return false;
            }
            int one = 1;
            ::setsockopt(s, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
            sockaddr_in a{};
            a.sin_family = AF_INET;
            a.sin_port = htons(static_cast<uint16_t>(port));
            const bool parsed = ::inet_pton(AF_INET, address.c_str(), &a.sin_addr) == 1;
            const bool bound = parsed && ::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
            ::close(s);
            if (!bound) {
                return false;
            }
        }
        return true;
    }
    std::string logPath() const { return folder_.path() + "/requests.log"; }

    size_t logLines(const std::string& text) const {
        std::ifstream in(logPath());
        std::string line;
        size_t n = 0;
        while (std::getline(in, line)) {
            n += line == text;
        }
        return n;
    }

    static std::string unhex(const std::string& text) {
        if (text == "-") {
            return std::string();
        }
        std::string out;
        for (size_t i = 0; i + 1 < text.size(); i += 2) {
            out += static_cast<char>(std::stoi(text.substr(i, 2), nullptr, 16));
        }
        return out;
    }

    int lockFd_ = -1;
    std::string address_;
    ScratchFolder folder_{"zvtl-fakeprinter"};
    bool certsMade_ = false;
    ChildProcess process_;
};

#endif
