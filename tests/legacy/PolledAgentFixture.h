// One SNMP agent per test on a loopback address of its own, which the test
// starts, stops and restarts, and whose writable records it changes at run
// time with an SNMP SET; a settings store with a 100 ms polling time and the
// community that picks the agent's table; a subscriber that journals each
// callback. Every line logged is captured, and none may hold the community.
#ifndef ZVTL_TESTS_LEGACY_POLLEDAGENTFIXTURE_H
#define ZVTL_TESTS_LEGACY_POLLEDAGENTFIXTURE_H

#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "printer/core/RegistrySettings.h"
#include "support/Eventually.h"
#include "support/LogCapture.h"
#include "support/SnmpSimProcess.h"
#include "support/TempRegistry.h"
#include "support/TestSecrets.h"
#include "tests/legacy/LegacyAgentFixture.h"
#include "zvtlhost/IPrinterAbridged.h"

namespace legacy_test {

inline SnmpRecord integerRecord(const std::string& oid, int value) {
    return SnmpRecord{oid, "2", std::to_string(value)};
}
inline SnmpRecord textRecord(const std::string& oid, const std::string& value) {
    return SnmpRecord{oid, "4", value};
}
// A record that an SNMP SET can change (snmpsim's writecache variation).
inline SnmpRecord writable(const std::string& oid, const std::string& type, const std::string& value) {
    return SnmpRecord{oid, type + ":writecache", "value=" + value};
}

const std::string kModelNameOid = privateOid("1.1.3.2");

// A printer of modelName with one roll; the status and the model name can
// be SET. Without width, the width variable is missing.
inline std::vector<SnmpRecord> printerTable(const std::string& modelName, int status = 2,
                                            bool withWidth = true) {
    std::vector<SnmpRecord> t = {writable(kDeviceStatus, "2", std::to_string(status)),
                                 writable(kModelNameOid, "4", modelName),
                                 textRecord(privateOid("1.1.3.1"), "xxZV-1234"),
                                 textRecord(privateOid("1.1.3.3"), "xxABC"),
                                 textRecord(privateOid("1.1.3.6"), "xxv1.2"),
                                 integerRecord(inputOid(1, ".17"), 2),
                                 textRecord(inputOid(1, ".20"), "xxInput 1"),
                                 textRecord(inputOid(1, ".4"), "ABpaper"),
                                 integerRecord(inputOid(1, ".10"), 720),
                                 integerRecord(inputOid(1, ".11"), 1440),
                                 integerRecord(mediaStatusOid(1), 0),
                                 integerRecord(inputOid(1, ".16"), 0)};
    if (withWidth) {
        t.push_back(integerRecord(privateOid("1.1.1.41"), 4));
    }
    return t;
}

// Journals every callback; the test thread waits for entries.
class JournalSubscriber : public IPrinterAbridged::IPrinterAbridgedSubscriber {
public:
    struct Call {
        std::string kind;  // "all", "identification", "devices", "status"
        uint32_t mask;
        std::string model;
        size_t devices;
        int32_t status;
    };

    void onPrinterAbridgedChange(uint32_t mask, IIdentificationAbridged* identification,
                                 std::vector<IPrinterAbridged::IInputDeviceAbridged*>& devices,
                                 const OptionalEnum<AbridgedPrinterStatus>& status) override {
        add(Call{"all", mask, identification->getModelName(), devices.size(), status.value});
    }
    void onIdentificationChange(IIdentificationAbridged* identification) override {
        add(Call{"identification", 0, identification->getModelName(), 0, -1});
    }
    void onInputDevicesChange(std::vector<IPrinterAbridged::IInputDeviceAbridged*>& devices) override {
        add(Call{"devices", 0, "", devices.size(), -1});
    }
    void onMostRelevantStatusChange(const OptionalEnum<AbridgedPrinterStatus>& status) override {
        add(Call{"status", 0, "", 0, status.value});
    }

    // True once at least n calls were journalled (within the time-out).
    bool waitFor(size_t n, std::chrono::milliseconds timeout = std::chrono::milliseconds(30000)) {
        std::unique_lock<std::mutex> lock(mutex_);
        return condition_.wait_for(lock, timeout, [&] { return calls_.size() >= n; });
    }
    std::vector<Call> calls() {
        std::lock_guard<std::mutex> guard(mutex_);
        return calls_;
    }
    size_t count() {
        std::lock_guard<std::mutex> guard(mutex_);
        return calls_.size();
    }

protected:
    void add(const Call& call) {
        {
            std::lock_guard<std::mutex> guard(mutex_);
            calls_.push_back(call);
        }
        condition_.notify_all();
    }

private:
    std::mutex mutex_;
    std::condition_variable condition_;
    std::vector<Call> calls_;
};

// Threads of this process.
inline size_t threadCount();
// The count to come back to: a first thread made and joined, so that helper
// threads started with it (a sanitizer's) are counted already. A joined
// thread may still be listed for a moment after the join returns: the count
// is taken once it is gone.
inline size_t settledThreadCount() {
    pid_t joined = 0;
    std::thread([&] { joined = static_cast<pid_t>(::syscall(SYS_gettid)); }).join();
    const std::string entry = "/proc/self/task/" + std::to_string(joined);
    eventually([&] { return ::access(entry.c_str(), F_OK) != 0; });
    return threadCount();
}
// The entries of a folder of /proc/self ("task", "fd"), while it is listed.
inline size_t procSelfEntries(const char* folder) {
    size_t n = 0;
    if (DIR* dir = ::opendir((std::string("/proc/self/") + folder).c_str())) {
        while (struct dirent* e = ::readdir(dir)) {
            n += e->d_name[0] != '.';
        }
        ::closedir(dir);
    }
    return n;
}
inline size_t threadCount() {
    return procSelfEntries("task");
}

class PolledAgentTest : public TempRegistry {
protected:
    static constexpr const char* kCommunity = testsecrets::kCommunity;

    void SetUp() override {
        TempRegistry::SetUp();
        agent_ = std::make_unique<SnmpSimProcess>();
        if (!agent_->usable()) {
            GTEST_SKIP() << agent_->skipReason();
        }
        ASSERT_TRUE(writeRegistryValue(registryKeyPath(), "CommunityName", kCommunity));
        ASSERT_TRUE(writeRegistryValue(registryKeyPath(), "PollingTime", "100"));
        log_ = std::make_unique<LogCapture>();
    }
    void TearDown() override {
        if (log_) {
            for (const std::string& line : lines()) {
                EXPECT_EQ(line.find(kCommunity), std::string::npos) << line;
            }
            log_.reset();
        }
        agent_.reset();
        TempRegistry::TearDown();
    }

    const std::string& address() const { return agent_->address(); }
    void startAgent(const std::vector<SnmpRecord>& table) {
        ASSERT_TRUE(agent_->start({{kCommunity, table}}));
    }
    void stopAgent() { agent_->stop(); }

    // SNMP SET of one writable record; type "i" integer, "s" string.
    void set(const std::string& oid, const std::string& type, const std::string& value) {
        const std::string persistent = root() + "/snmp";
        std::vector<std::string> args = {"snmpset", "-v1", "-c",      kCommunity, "-t", "1",
                                         "-r",      "2",   address(), oid,        type, value};
        std::vector<char*> argv;
        for (std::string& arg : args) {
            argv.push_back(&arg[0]);
        }
        argv.push_back(nullptr);
        // The environment is made before the fork: the child only execs.
        std::vector<std::string> env = {"SNMP_PERSISTENT_DIR=" + persistent, "MIBS="};
        for (char** e = environ; *e != nullptr; ++e) {
            const std::string entry = *e;
            if (entry.rfind("SNMP_PERSISTENT_DIR=", 0) != 0 && entry.rfind("MIBS=", 0) != 0) {
                env.push_back(entry);
            }
        }
        std::vector<char*> envp;
        for (std::string& entry : env) {
            envp.push_back(&entry[0]);
        }
        envp.push_back(nullptr);
        const pid_t pid = ::fork();
        if (pid == 0) {
            const int devnull = ::open("/dev/null", O_RDWR);
            ::dup2(devnull, 1);
            ::dup2(devnull, 2);
            ::execvpe(argv[0], argv.data(), envp.data());
            ::_exit(127);
        }
        ASSERT_GT(pid, 0);
        int status = 0;
        ::waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "snmpset " << oid;
    }

    // Every line logged so far (kept for the community check).
    const std::vector<std::string>& lines() {
        LogCapture::flushPending();
        for (LogCapture::Line& line : log_->take()) {
            captured_.push_back(line.second);
            levels_.push_back(line.first);
        }
        return captured_;
    }
    // Lines that end with message (at level, when one is given).
    size_t count(const std::string& message, int level = -1) {
        const std::vector<std::string>& all = lines();
        size_t n = 0;
        for (size_t i = 0; i < all.size(); ++i) {
            const std::string& text = all[i];
            n += text.size() >= message.size() &&
                 text.compare(text.size() - message.size(), message.size(), message) == 0 &&
                 (level < 0 || levels_[i] == level);
        }
        return n;
    }

private:
    std::unique_ptr<SnmpSimProcess> agent_;
    std::unique_ptr<LogCapture> log_;
    std::vector<std::string> captured_;
    std::vector<int> levels_;
};

}  // namespace legacy_test

#endif
