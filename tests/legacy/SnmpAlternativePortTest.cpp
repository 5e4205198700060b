// The one address text that is reached on port 1099.
#include <gtest/gtest.h>

#include "legacy/SNMPDeviceStatus.h"
#include "legacy/SNMPSession.h"
#include "support/TestSecrets.h"
#include "tests/legacy/LegacyAgentFixture.h"

namespace {

using namespace legacy_test;

// The agent listens on the alternative port, so a session that went to port 161 would get no
// answer from it.
class SnmpAlternativePortTest
    : public AgentFixture<SnmpAlternativePortTest, SnmpSimProcess::Endpoint::AlternativePort> {
public:
    // A single record is served, the device status with value 3, under a community of this test's
    // own.
    static SnmpTables tables() {
        return {{testsecrets::community("port"), {SnmpRecord{kDeviceStatus, "2", "3"}}}};
    }
};

TEST_F(SnmpAlternativePortTest, LoopbackLiteralUsesPort1099) {
    useCommunity(testsecrets::community("port"));
    LegacyHost::SNMPSession session("127.0.0.1", kTimeout);
    OptionalEnum<AbridgedPrinterStatus> status;
    // Starts at 9, so that the 0 expected below proves update wrote it.
    uint32_t uncertain = 9;
    EXPECT_TRUE(LegacyHost::SNMPDeviceStatus(&session).update(status, uncertain));
    EXPECT_EQ(status.value, AbridgedPrinterStatusWarning);
    EXPECT_EQ(uncertain, 0u);
}

}  // namespace
