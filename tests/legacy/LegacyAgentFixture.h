// One SNMP agent per test suite, serving the suite's tables, and per test a
// fresh settings store whose "CommunityName" picks the table. Every line the
// test logs is captured; none may hold the community in use.
#ifndef ZVTL_TESTS_LEGACY_LEGACYAGENTFIXTURE_H
#define ZVTL_TESTS_LEGACY_LEGACYAGENTFIXTURE_H

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "legacy/IIdentificationAbridgedSetter.h"
#include "legacy/IInputDeviceAbridgedSetter.h"
#include "legacy/InputDeviceAbridgedImpl.h"
#include "printer/core/RegistrySettings.h"
#include "support/LogCapture.h"
#include "support/SnmpSimProcess.h"
#include "support/TempRegistry.h"

namespace legacy_test {

const std::string kPrivate = "1.3.6.1.4.1.32473.1.";
const std::string kDeviceStatus = "1.3.6.1.2.1.25.3.2.1.5.1";
// The time-out of a try (a request has two) towards an agent that answers:
// long enough for a loaded machine and a sanitizer build, so that a slow
// answer is never taken for a silent printer.
const uint64_t kTimeout = 2000000;
// Towards an agent that never answers (none started): 0.1 s per try, which
// gives the same outcome however slow the machine.
const uint64_t kSilentTimeout = 100000;

inline std::string privateOid(const std::string& suffix) {
    return kPrivate + suffix + ".0";
}
inline std::string inputOid(int n, const std::string& column) {
    return privateOid("1.4.1.3.3." + std::to_string(n) + column);
}
inline std::string mediaStatusOid(int n) {
    return "1.3.6.1.2.1.43.8.2.1.11.1." + std::to_string(n);
}

// The suite's agent. Suite derives from AgentFixture<Suite> and provides
// static SnmpTables tables().
template <class Suite, SnmpSimProcess::Endpoint kEndpoint = SnmpSimProcess::Endpoint::AgentPort>
class AgentFixture : public TempRegistry {
protected:
    static void SetUpTestSuite() {
        agent() = std::make_unique<SnmpSimProcess>(kEndpoint);
        if (agent()->usable()) {
            started() = agent()->start(Suite::tables());
        }
    }
    static void TearDownTestSuite() { agent().reset(); }

    void SetUp() override {
        TempRegistry::SetUp();
        if (!agent()->usable()) {
            GTEST_SKIP() << agent()->skipReason();
        }
        ASSERT_TRUE(started()) << "snmpsimd did not start";
        log_ = std::make_unique<LogCapture>();
    }
    void TearDown() override {
        if (log_) {
            LogCapture::flushPending();
            for (const LogCapture::Line& line : log_->take()) {
                captured_.push_back(line.second);
            }
            for (const std::string& community : communities_) {
                for (const std::string& line : captured_) {
                    EXPECT_EQ(line.find(community), std::string::npos) << line;
                }
            }
            log_.reset();
        }
        TempRegistry::TearDown();
    }

    // Makes the next sessions use this community.
    void useCommunity(const std::string& community) {
        ASSERT_TRUE(writeRegistryValue(registryKeyPath(), "CommunityName", community));
        if (!community.empty()) {
            communities_.push_back(community);
        }
    }

    const std::string& address() const { return agent()->address(); }

    // The lines logged so far (kept for the community check).
    std::vector<LogCapture::Line> takeLines() {
        LogCapture::flushPending();
        std::vector<LogCapture::Line> lines = log_->take();
        for (const LogCapture::Line& line : lines) {
            captured_.push_back(line.second);
        }
        return lines;
    }
    // How many lines of this level end with the message.
    static size_t countMessage(const std::vector<LogCapture::Line>& lines, const std::string& message,
                               int level = 2) {
        size_t n = 0;
        for (const LogCapture::Line& line : lines) {
            const std::string& text = line.second;
            const bool endsWith = text.size() >= message.size() &&
                                  text.compare(text.size() - message.size(), message.size(), message) == 0;
            n += line.first == level && endsWith && text.find("(SNMP  )") != std::string::npos;
        }
        return n;
    }

private:
    static std::unique_ptr<SnmpSimProcess>& agent() {
        static std::unique_ptr<SnmpSimProcess> instance;
        return instance;
    }
    static bool& started() {
        static bool value = false;
        return value;
    }

    std::unique_ptr<LogCapture> log_;
    std::vector<std::string> communities_;
    std::vector<std::string> captured_;
};

// Records what the identification reader hands over.
class RecordingIdentificationSetter : public Tolvane::IIdentificationAbridgedSetter {
public:
    struct Call {
        std::string model, text1, text2, text3;
        Length width;
    };
    bool setIdentification(const char* modelName, const char* text1, const char* text2, const char* text3,
                           const Length* machineWidth) override {
        calls.push_back(Call{modelName, text1, text2, text3, *machineWidth});
        return true;
    }
    std::vector<Call> calls;
};

// Records copies of the devices the input-device reader hands over.
class RecordingInputDeviceSetter : public Tolvane::IInputDeviceAbridgedSetter {
public:
    bool setInputDevices(const Tolvane::InputDeviceAbridgedImpl* devices, int32_t count) override {
        std::vector<Tolvane::InputDeviceAbridgedImpl> copy;
        for (int32_t i = 0; i < count; ++i) {
            copy.push_back(devices[i]);
        }
        calls.push_back(copy);
        return true;
    }
    std::vector<std::vector<Tolvane::InputDeviceAbridgedImpl>> calls;
};

}  // namespace legacy_test

#endif
