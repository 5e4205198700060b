// A legacy printer that fails while a client polls it through the exports:
// the agent stopped and restarted on its address, a disconnect during the
// outage, and values of the wrong SNMP type.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "support/DisconnectGuard.h"
#include "support/Eventually.h"
#include "tests/legacy/PolledAgentFixture.h"
#include "zvtlhost/LegacyPrinters.h"

namespace {

using namespace legacy_test;

class LegacyFaultTest : public PolledAgentTest {
protected:
    // Takes the subscriber by reference, so the printers in these tests are polled from the start.
    bool create(PrinterAbridgedHandle& handle, JournalSubscriber& subscriber) {
        return printerAbridgedCreate(address(), kTimeout, handle, 0x1F, &subscriber, &unit_);
    }
    // Whether a call after the first skip ones is of kind (and status, when
    // given).
    static bool hasCallAfter(JournalSubscriber& subscriber, size_t skip, const std::string& kind,
                             int32_t status = -1) {
        // Works on a copy, as polling may add calls meanwhile. When there are no more than skip
        // calls the loop does not run and the result is false. With skip 1, for example,
        // calls()[0] is ignored and the search starts at the second call.
        const std::vector<JournalSubscriber::Call> calls = subscriber.calls();
        for (size_t i = skip; i < calls.size(); ++i) {
            // The default of -1 accepts any status, but the kind must match in either case.
            if (calls[i].kind == kind && (status < 0 || calls[i].status == status)) {
                return true;
            }
        }
        return false;
    }

    Distance unit_;
};

TEST_F(LegacyFaultTest, AgentStoppedThenRestartedLosesThenRecoversTheConnection) {
    // Kept so the restarted agent serves the same values. The status changes then come from the
    // connection and not from the data.
    const std::vector<SnmpRecord> table = printerTable("xxZV Neva 500");
    startAgent(table);
    const size_t threads = settledThreadCount();
    JournalSubscriber subscriber;
    PrinterAbridgedHandle handle;
    ASSERT_TRUE(create(handle, subscriber));
    DisconnectGuard connected([&] { return printerAbridgedDisconnect(address(), &subscriber); });
    ASSERT_TRUE(subscriber.waitFor(1));
    // The first pass over a printer not read before reports everything in one call.
    EXPECT_EQ(subscriber.calls()[0].kind, "all");

    stopAgent();
    ASSERT_TRUE(eventually([&] { return count("Connection lost!!!", 0) == 1; }));
    // Waits for both the callback and the value read through the handle, since the two need not
    // change at the same instant.
    EXPECT_TRUE(eventually([&] {
        return hasCallAfter(subscriber, 1, "status", AbridgedPrinterStatusNoAnswer) &&
               handle.deviceStatus->getMostRelevantStatus().value == AbridgedPrinterStatusNoAnswer;
    }));
    // NoAnswer counts as a real status, not as a missing value.
    EXPECT_TRUE(handle.deviceStatus->getMostRelevantStatus().valid);
    EXPECT_EQ(count("Connection recovered!!!"), 0u);

    // Taken before the restart, so the Running status looked for below cannot be one from before
    // the outage.
    const size_t beforeRecovery = subscriber.count();
    startAgent(table);
    ASSERT_TRUE(eventually([&] { return count("Connection recovered!!!", 0) == 1; }));
    EXPECT_TRUE(eventually(
        [&] { return hasCallAfter(subscriber, beforeRecovery, "status", AbridgedPrinterStatusRunning); }));
    EXPECT_EQ(handle.identification->getModelName(), "ZV Neva 500");
    EXPECT_EQ(handle.deviceStatus->getMostRelevantStatus().value, AbridgedPrinterStatusRunning);
    // The outage was logged once, not again at each poll that failed during it.
    EXPECT_EQ(count("Connection lost!!!"), 1u);

    EXPECT_TRUE(connected.now());
    EXPECT_TRUE(eventually([&] { return threadCount() == threads; }));
}

TEST_F(LegacyFaultTest, DisconnectDuringAnOutageReturnsWithinTwoTimeOutsAndASecond) {
    startAgent(printerTable("xxZV Neva 500"));
    const size_t threads = settledThreadCount();
    JournalSubscriber subscriber;
    PrinterAbridgedHandle handle;
    ASSERT_TRUE(create(handle, subscriber));
    DisconnectGuard connected([&] { return printerAbridgedDisconnect(address(), &subscriber); });
    ASSERT_TRUE(subscriber.waitFor(1));
    stopAgent();
    // Waits until the loss is noticed, so the disconnect falls into a time when requests go
    // unanswered.
    ASSERT_TRUE(eventually([&] { return count("Connection lost!!!", 0) == 1; }));

    const auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(connected.now());
    const auto took = std::chrono::steady_clock::now() - start;
    // The disconnect has to wait for the polling thread, which may be in the middle of a request
    // that must first time out. kTimeout is in microseconds, and the extra second leaves room for
    // a slow machine.
    EXPECT_LT(took, std::chrono::microseconds(2 * kTimeout) + std::chrono::seconds(1));
    // Joined (a joined thread may be listed a moment longer).
    EXPECT_TRUE(eventually([&] { return threadCount() == threads; }));
}

TEST_F(LegacyFaultTest, MistypedValuesGiveTheirReadersLines) {
    // One mistyped record, the log line its reader must give, and whether the model name must
    // still arrive.
    struct Case {
        const char* name;
        SnmpRecord record;  // replaces the table's record of that OID
        const char* line;
        bool identified;  // the identification is read all the same
    };
    const Case cases[] = {
        {"status as text", textRecord(kDeviceStatus, "running"), "Device status OID failed!!!", false},
        {"width as text", textRecord(privateOid("1.1.1.41"), "44"), "Identification width OID failed!!!",
         true},
        {"media name as integer", integerRecord(inputOid(1, ".4"), 7), "InDev media name OID failed!!!",
         true},
        {"media width as text", textRecord(inputOid(1, ".10"), "720"), "InDev media width OID failed!!!",
         true},
        {"media height as text", textRecord(inputOid(1, ".11"), "1440"), "InDev media heigth OID failed!!!",
         true},
    };
    // Each case has its own agent, printer and subscriber, and both ends are closed before the
    // next case uses the address.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<SnmpRecord> table = printerTable("xxZV Neva 500");
        // Replaces the value in place, so the table keeps its order and its other records. If no
        // OID matched, the table would stay intact and the wait for the log line would fail.
        for (SnmpRecord& record : table) {
            if (record.oid == c.record.oid) {
                record = c.record;
            }
        }
        startAgent(table);
        JournalSubscriber subscriber;
        PrinterAbridgedHandle handle;
        ASSERT_TRUE(create(handle, subscriber));
        DisconnectGuard connected([&] { return printerAbridgedDisconnect(address(), &subscriber); });
        // More than zero and not exactly one, because a later poll can log the line again. The
        // five lines differ, so one left by an earlier case cannot satisfy this.
        EXPECT_TRUE(eventually([&] { return count(c.line) > 0; }));
        if (c.identified) {
            EXPECT_TRUE(eventually([&] { return handle.identification->getModelName() == "ZV Neva 500"; }));
        }
        // The client goes before the agent does, so the case does not turn into an outage.
        EXPECT_TRUE(connected.now());
        stopAgent();
    }
}

}  // namespace
