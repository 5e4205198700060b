// Starts and stops an SNMP agent (snmpsim's snmpsimd) on a loopback endpoint
// of its own, serving tables that the test gives: one .snmprec file per
// community, so that a community without a table is a silent agent.
//
// Endpoints: the agent port 161 on the first free address of 127.0.0.2 ..
// 127.0.0.253 (shared with the fake printer through its per-address lock
// files), or 127.0.0.1:1099 under a lock of its own. The test launcher gives
// every test process a network namespace of its own, so these endpoints are
// the test's alone there; each table also holds a value unique to this
// instance (ownOid()), and the agent counts as started once that value is
// answered, not another agent's. Port 161 needs root; elsewhere usable() is
// false and skipReason() says why. As root the agent drops its privileges to
// nobody. It is a direct child of the test and is always waited for.
#ifndef ZVTL_TESTS_SUPPORT_SNMPSIMPROCESS_H
#define ZVTL_TESTS_SUPPORT_SNMPSIMPROCESS_H

#include <arpa/inet.h>
#include <fcntl.h>
#include <grp.h>
#include <netinet/in.h>
#include <poll.h>
#include <pwd.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "tests/support/ChildProcess.h"
#include "tests/support/PeerLockDir.h"

// One line of a table: "OID|type|value" (2 integer, 4 string, 4x hex).
struct SnmpRecord {
    std::string oid;
    std::string type;
    std::string value;
};

// Tables by community.
using SnmpTables = std::map<std::string, std::vector<SnmpRecord>>;

class SnmpSimProcess {
public:
    enum class Endpoint { AgentPort, AlternativePort };

    explicit SnmpSimProcess(Endpoint endpoint = Endpoint::AgentPort) {
        static std::atomic<int> serial{0};
        own_ = "zvtl-agent-" + std::to_string(::getpid()) + "-" + std::to_string(serial++) + "-" +
               std::to_string(std::chrono::steady_clock::now().time_since_epoch().count());
        if (endpoint == Endpoint::AgentPort && geteuid() != 0) {
            skipReason_ = "the SNMP agent port 161 needs root";
            return;
        }
        if (endpoint == Endpoint::AlternativePort) {
            if (takeLock("127.0.0.1-1099", true)) {
                address_ = "127.0.0.1";
                port_ = 1099;
            }
        } else {
            takeAddress(2);
        }
        if (lockFd_ < 0) {
            skipReason_ = "no free loopback endpoint for the SNMP agent";
        }
    }

    ~SnmpSimProcess() {
        stop();
        if (!dir_.empty()) {
            std::error_code ignored;
            std::filesystem::remove_all(dir_, ignored);
        }
        if (lockFd_ >= 0) {
            ::close(lockFd_);
        }
    }

    SnmpSimProcess(const SnmpSimProcess&) = delete;
    SnmpSimProcess& operator=(const SnmpSimProcess&) = delete;

    bool usable() const { return skipReason_.empty(); }
    const std::string& skipReason() const { return skipReason_; }
    const std::string& address() const { return address_; }
    // The record that tells this agent from any other: a text unique to the
    // instance, in every table.
    static const char* ownOid() { return "1.3.6.1.4.1.32473.99.1.0"; }

    // Writes the tables and starts the agent; true once it answers its own
    // value to a request of the first community. An agent that cannot bind
    // (a process that outlived its test still holds the port) moves on to
    // the next address.
    bool start(const SnmpTables& tables) {
        for (int attempt = 0; attempt < 4; ++attempt) {
            bool exited = false;
            if (startOnce(tables, exited)) {
                return true;
            }
            if (!exited || port_ != 161) {
                return false;
            }
            const int next = std::stoi(address_.substr(address_.rfind('.') + 1)) + 1;
            ::close(lockFd_);
            lockFd_ = -1;
            if (!takeAddress(next)) {
                return false;
            }
        }
        return false;
    }

    void stop() { process_.stop(); }

private:
    bool takeAddress(int from) {
        for (int n = from; n <= 253; ++n) {
            const std::string candidate = "127.0.0." + std::to_string(n);
            if (takeLock(candidate, false)) {
                address_ = candidate;
                port_ = 161;
                return true;
            }
        }
        return false;
    }

    bool startOnce(const SnmpTables& tables, bool& exited) {
        stop();
        if (!usable() || tables.empty() || !writeTables(tables)) {
            return false;
        }
        const std::string dataDir = "--data-dir=" + dir_ + "/data";
        const std::string cacheDir = "--cache-dir=" + dir_ + "/cache";
        const std::string endpoint = "--agent-udpv4-endpoint=" + address_ + ":" + std::to_string(port_);
        std::vector<std::string> args = {"snmpsimd", dataDir, cacheDir, endpoint, "--logging-method=null"};
        if (geteuid() == 0) {
            args.push_back("--process-user=nobody");
            args.push_back("--process-group=nogroup");
        }
        if (!process_.startQuiet(args)) {
            return false;
        }
        if (!waitForAnswer(tables.begin()->first)) {
            exited = !process_.running();
            stop();
            return false;
        }
        return true;
    }

    static std::string lockDir() { return peerLockDir(); }

    bool takeLock(const std::string& name, bool wait) {
        int fd = ::open((lockDir() + "/" + name + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
        if (fd < 0) {
            return false;
        }
        if (::flock(fd, wait ? LOCK_EX : LOCK_EX | LOCK_NB) != 0) {
            ::close(fd);
            return false;
        }
        lockFd_ = fd;
        return true;
    }

    static std::vector<uint64_t> arcs(const std::string& oid) {
        std::vector<uint64_t> out;
        size_t start = 0;
        while (start <= oid.size()) {
            size_t dot = oid.find('.', start);
            out.push_back(std::stoull(oid.substr(start, dot - start)));
            if (dot == std::string::npos) {
                break;
            }
            start = dot + 1;
        }
        return out;
    }

    bool writeTables(const SnmpTables& tables) {
        if (dir_.empty()) {
            std::string pattern = (std::filesystem::temp_directory_path() / "zvtl-snmpsim-XXXXXX").string();
            if (mkdtemp(&pattern[0]) == nullptr) {
                return false;
            }
            dir_ = pattern;
        }
        std::error_code ignored;
        std::filesystem::remove_all(dir_ + "/data", ignored);
        std::filesystem::remove_all(dir_ + "/cache", ignored);
        std::filesystem::create_directories(dir_ + "/data");
        std::filesystem::create_directories(dir_ + "/cache");
        // The agent runs as nobody: the data must be readable, the cache its own.
        ::chmod(dir_.c_str(), 0755);
        ::chmod((dir_ + "/data").c_str(), 0755);
        if (geteuid() == 0) {
            struct passwd* nobody = ::getpwnam("nobody");
            struct group* nogroup = ::getgrnam("nogroup");
            if (nobody == nullptr || nogroup == nullptr ||
                ::chown((dir_ + "/cache").c_str(), nobody->pw_uid, nogroup->gr_gid) != 0) {
                return false;
            }
        }
        for (const auto& table : tables) {
            std::vector<SnmpRecord> records = table.second;
            records.push_back(SnmpRecord{ownOid(), "4", own_});
            std::sort(records.begin(), records.end(),
                      [](const SnmpRecord& a, const SnmpRecord& b) { return arcs(a.oid) < arcs(b.oid); });
            const std::string path = dir_ + "/data/" + table.first + ".snmprec";
            std::ofstream out(path, std::ios::trunc);
            for (const SnmpRecord& record : records) {
                out << record.oid << '|' << record.type << '|' << record.value << '\n';
            }
            out.close();
            ::chmod(path.c_str(), 0644);
        }
        return true;
    }

    // An SNMPv1 get of ownOid() under the community.
    static std::string probe(const std::string& community) {
        auto tlv = [](unsigned char tag, const std::string& body) {
            std::string out(1, static_cast<char>(tag));
            if (body.size() < 128) {
                out += static_cast<char>(body.size());
            } else {
                out += static_cast<char>(0x82);
                out += static_cast<char>(body.size() >> 8);
                out += static_cast<char>(body.size() & 0xFF);
            }
            return out + body;
        };
        const std::string zero = tlv(0x02, std::string(1, '\0'));
        const std::string binding =
            tlv(0x30, tlv(0x06, std::string("\x2B\x06\x01\x04\x01\x81\xFD\x59\x63\x01\x00", 11)) +
                          std::string("\x05\x00", 2));
        const std::string request = tlv(0xA0, tlv(0x02, "\x01") + zero + zero + tlv(0x30, binding));
        return tlv(0x30, zero + tlv(0x04, community) + request);
    }

    bool waitForAnswer(const std::string& community) {
        int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        if (fd < 0) {
            return false;
        }
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = htons(port_);
        ::inet_pton(AF_INET, address_.c_str(), &to.sin_addr);
        const std::string packet = probe(community);
        bool answered = false;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!answered && std::chrono::steady_clock::now() < deadline) {
            if (process_.exited()) {
                break;
            }
            ::sendto(fd, packet.data(), packet.size(), 0, reinterpret_cast<sockaddr*>(&to), sizeof to);
            struct pollfd p = {fd, POLLIN, 0};
            if (::poll(&p, 1, 100) > 0) {
                char buffer[2048];
                const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
                answered =
                    n > 0 && std::string(buffer, static_cast<size_t>(n)).find(own_) != std::string::npos;
            }
        }
        ::close(fd);
        return answered;
    }

    int lockFd_ = -1;
    std::string address_;
    uint16_t port_ = 0;
    std::string dir_;
    std::string own_;
    std::string skipReason_;
    ChildProcess process_;
};

#endif
