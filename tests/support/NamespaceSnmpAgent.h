// An SNMP agent (snmpsim's snmpsimd) inside a network namespace the test
// made, on the given endpoints, answering the device status of a running
// printer (1.3.6.1.2.1.25.3.2.1.5.1 = 2) under the community "public".
//
//   NamespaceSnmpAgent agent(net.peer.name(), {"192.0.2.2:161"}, {"[fd00:db8::2]:161"});
//
// A direct child of the test ("ip netns exec" execs it), stopped with SIGTERM
// and always waited for. The test waits for its first answer itself, from
// the client's namespace (answers). Threads: the test's main thread.
#ifndef ZVTL_TESTS_SUPPORT_NAMESPACESNMPAGENT_H
#define ZVTL_TESTS_SUPPORT_NAMESPACESNMPAGENT_H

#include <grp.h>
#include <pwd.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "legacy/SNMPDeviceStatus.h"
#include "legacy/SNMPSession.h"
#include "tests/support/ChildProcess.h"

class NamespaceSnmpAgent {
public:
    NamespaceSnmpAgent(const std::string& ns, const std::vector<std::string>& udp4,
                       const std::vector<std::string>& udp6) {
        char pattern[] = "/tmp/zvtl-nssnmp-XXXXXX";
        if (::mkdtemp(pattern) == nullptr) {
            return;
        }
        dir_ = pattern;
        std::filesystem::create_directories(dir_ + "/data");
        std::filesystem::create_directories(dir_ + "/cache");
        ::chmod(dir_.c_str(), 0755);
        ::chmod((dir_ + "/data").c_str(), 0755);
        const passwd* nobody = ::getpwnam("nobody");
        const group* nogroup = ::getgrnam("nogroup");
        if (nobody == nullptr || nogroup == nullptr ||
            ::chown((dir_ + "/cache").c_str(), nobody->pw_uid, nogroup->gr_gid) != 0) {
            return;
        }
        std::ofstream(dir_ + "/data/public.snmprec") << "1.3.6.1.2.1.25.3.2.1.5.1|2|2\n";
        ::chmod((dir_ + "/data/public.snmprec").c_str(), 0644);

        std::vector<std::string> args = {"ip",
                                         "netns",
                                         "exec",
                                         ns,
                                         "snmpsimd",
                                         "--data-dir=" + dir_ + "/data",
                                         "--cache-dir=" + dir_ + "/cache"};
        for (const auto& endpoint : udp4) {
            args.push_back("--agent-udpv4-endpoint=" + endpoint);
        }
        for (const auto& endpoint : udp6) {
            args.push_back("--agent-udpv6-endpoint=" + endpoint);
        }
        for (const char* arg :
             {"--process-user=nobody", "--process-group=nogroup", "--logging-method=null"}) {
            args.push_back(arg);
        }
        process_.startQuiet(args);
    }
    ~NamespaceSnmpAgent() {
        process_.stop();
        if (!dir_.empty()) {
            std::error_code ignored;
            std::filesystem::remove_all(dir_, ignored);
        }
    }
    NamespaceSnmpAgent(const NamespaceSnmpAgent&) = delete;
    NamespaceSnmpAgent& operator=(const NamespaceSnmpAgent&) = delete;

    bool started() const { return process_.running(); }

    // Waits (60 s at most) until an agent answers the device status at
    // address, from the calling thread's namespace.
    static bool answers(const std::string& address) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (std::chrono::steady_clock::now() < deadline) {
            LegacyHost::SNMPSession session(address, 250000);
            LegacyHost::SNMPDeviceStatus status(&session);
            OptionalEnum<AbridgedPrinterStatus> ignored;
            uint32_t uncertain = 0;
            if (status.update(ignored, uncertain)) {
                return true;
            }
        }
        return false;
    }

private:
    std::string dir_;
    ChildProcess process_;
};

#endif
