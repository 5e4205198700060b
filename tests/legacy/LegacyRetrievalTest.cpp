// The legacy retrieval polling an SNMP agent into the abridged model: the
// passes of a printer that answers, losing and regaining it, and the model
// family that is read without width and input devices.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "legacy/LegacyRetrieval.h"
#include "legacy/PrinterAbridged.h"
#include "support/Eventually.h"
#include "tests/legacy/PolledAgentFixture.h"

namespace {

using namespace legacy_test;
using LegacyHost::legacyRetrieval;

const uint32_t kAll = 0x1F;

// A retrieval with its model, subscribed; stopped before both go.
struct PolledPrinter {
    PolledPrinter(const std::string& address, uint32_t mask = kAll)
        : retrieval(address, kTimeout, mask, true), printer(address, &retrieval) {
        printer.subscriberList().subscribe(&subscriber, Distance());
    }
    ~PolledPrinter() { retrieval.stop(); }

    JournalSubscriber subscriber;
    legacyRetrieval retrieval;
    Tolvane::PrinterAbridged printer;
};

class LegacyRetrievalTest : public PolledAgentTest {
protected:
    // Status reads that found no answer so far: one for each poll of a
    // silent printer.
    size_t failedStatusReads() {
        size_t n = 0;
        for (const std::string& line : lines()) {
            n += line.find("Update device status failed: ") != std::string::npos;
        }
        return n;
    }
};

TEST_F(LegacyRetrievalTest, PassesOfAnAnsweringPrinter) {
    startAgent(printerTable("xxZV Neva 500"));
    PolledPrinter p(address());
    EXPECT_EQ(count("Polling time = 100", 0), 1u);
    p.retrieval.start();

    ASSERT_TRUE(p.subscriber.waitFor(1));
    JournalSubscriber::Call first = p.subscriber.calls()[0];
    EXPECT_EQ(first.kind, "all");
    EXPECT_EQ(first.mask, 7u);
    EXPECT_EQ(first.model, "ZV Neva 500");
    EXPECT_EQ(first.devices, 1u);
    EXPECT_EQ(first.status, AbridgedPrinterStatusRunning);
    EXPECT_TRUE(p.retrieval.isConnected());

    set(kDeviceStatus, "i", "5");
    ASSERT_TRUE(p.subscriber.waitFor(2));
    JournalSubscriber::Call second = p.subscriber.calls()[1];
    EXPECT_EQ(second.kind, "status");
    EXPECT_EQ(second.status, AbridgedPrinterStatusDown);

    // The identification is read only on first contact, and unchanged polls
    // call nobody: the next call is that of a later status change.
    set(kModelNameOid, "s", "xxZV Neva 600");
    set(kDeviceStatus, "i", "2");
    ASSERT_TRUE(p.subscriber.waitFor(3));
    JournalSubscriber::Call third = p.subscriber.calls()[2];
    EXPECT_EQ(third.kind, "status");
    EXPECT_EQ(third.status, AbridgedPrinterStatusRunning);
    EXPECT_EQ(p.printer.getModelName(), "ZV Neva 500");
}

TEST_F(LegacyRetrievalTest, LossAndRecoveryDuringPolling) {
    startAgent(printerTable("xxZV Neva 500"));
    PolledPrinter p(address());
    p.retrieval.start();
    ASSERT_TRUE(p.subscriber.waitFor(1));

    stopAgent();
    ASSERT_TRUE(p.subscriber.waitFor(2));
    JournalSubscriber::Call lost = p.subscriber.calls()[1];
    EXPECT_EQ(lost.kind, "status");
    EXPECT_EQ(lost.status, AbridgedPrinterStatusNoAnswer);
    // Two more polls of the silent printer tell nobody.
    const size_t failed = failedStatusReads();
    ASSERT_TRUE(eventually([&] { return failedStatusReads() >= failed + 2; }));
    EXPECT_EQ(p.subscriber.count(), 2u);
    EXPECT_EQ(count("Connection lost!!!", 0), 1u);

    // Back with another model name: the recovery pass reads the
    // identification again.
    startAgent(printerTable("xxZV Neva 600"));
    ASSERT_TRUE(p.subscriber.waitFor(3));
    JournalSubscriber::Call recovered = p.subscriber.calls()[2];
    EXPECT_EQ(count("Connection recovered!!!", 0), 1u);
    EXPECT_EQ(recovered.kind, "all");
    EXPECT_EQ(recovered.mask, 5u);
    EXPECT_EQ(recovered.model, "ZV Neva 600");
    EXPECT_EQ(recovered.status, AbridgedPrinterStatusRunning);
}

TEST_F(LegacyRetrievalTest, SilentAtCreationThenAnswering) {
    PolledPrinter p(address());
    EXPECT_FALSE(p.retrieval.isIdentified());
    p.retrieval.start();
    ASSERT_TRUE(p.subscriber.waitFor(1));
    JournalSubscriber::Call lost = p.subscriber.calls()[0];
    EXPECT_EQ(lost.kind, "status");
    EXPECT_EQ(lost.status, AbridgedPrinterStatusNoAnswer);
    EXPECT_EQ(count("Connection lost!!!", 0), 1u);
    EXPECT_FALSE(p.retrieval.isConnected());

    startAgent(printerTable("xxZV Neva 500"));
    ASSERT_TRUE(p.subscriber.waitFor(2));
    JournalSubscriber::Call full = p.subscriber.calls()[1];
    EXPECT_EQ(count("Connection recovered!!!", 0), 1u);
    EXPECT_EQ(full.kind, "all");
    EXPECT_EQ(full.mask, 7u);
    EXPECT_EQ(full.model, "ZV Neva 500");
    EXPECT_EQ(full.devices, 1u);
    EXPECT_TRUE(p.retrieval.isIdentified());
    EXPECT_TRUE(p.retrieval.areInputDevicesInitialised());
    EXPECT_TRUE(p.retrieval.isConnected());
}

// The model name answers at creation but the status is not one of the known
// values: the reader waits for the printer to answer and is initialised on
// recovery, so the devices reach the model.
TEST_F(LegacyRetrievalTest, ReaderInitialisedOnRecovery) {
    startAgent(printerTable("xxZV Neva 500", 6));
    PolledPrinter p(address());
    EXPECT_TRUE(p.retrieval.isIdentified());
    EXPECT_TRUE(p.retrieval.hasInputDeviceReader());
    EXPECT_FALSE(p.retrieval.areInputDevicesInitialised());
    p.retrieval.start();
    ASSERT_TRUE(p.subscriber.waitFor(1));
    EXPECT_EQ(p.subscriber.calls()[0].status, AbridgedPrinterStatusNoAnswer);

    set(kDeviceStatus, "i", "2");
    ASSERT_TRUE(p.subscriber.waitFor(2));
    JournalSubscriber::Call full = p.subscriber.calls()[1];
    EXPECT_EQ(count("Connection recovered!!!", 0), 1u);
    EXPECT_TRUE(p.retrieval.areInputDevicesInitialised());
    EXPECT_EQ(full.kind, "all");
    EXPECT_EQ(full.devices, 1u);
    EXPECT_EQ(full.status, AbridgedPrinterStatusRunning);
    std::vector<IMediaSystemStatusAbridged::IInputDeviceAbridged*> devices;
    p.printer.getInputDevicesAbridged(devices);
    EXPECT_EQ(devices.size(), 1u);
}

TEST_F(LegacyRetrievalTest, ModelFamily) {
    struct Row {
        std::string model;
        bool family;
    };
    const Row rows[] = {
        {"xxZV Neva Family03", true}, {"xxZV Family03", false}, {"xxZV Neva family03", false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.model);
        // The family's table lacks the width: its identification request
        // must leave the width out to succeed.
        startAgent(printerTable(row.model, 2, !row.family));
        legacyRetrieval retrieval(address(), kTimeout, kAll, false);
        Tolvane::PrinterAbridged printer(address(), &retrieval);
        retrieval.readOnce();
        EXPECT_EQ(count((row.family ? "It is a Borvel printer: " : "It is a not a Borvel printer: ") +
                            row.model.substr(2),
                        0),
                  1u);
        EXPECT_EQ(retrieval.hasInputDeviceReader(), !row.family);
        EXPECT_EQ(printer.getModelName(), row.model.substr(2));
        Length width;
        EXPECT_EQ(printer.getMachineWidth(width) && width.value > 0, !row.family);
    }
}

// The model name reaches the identification line with its control
// characters written as "\xNN" while the model keeps it as read. The reader
// takes a text with line ends as it is and renders any other control
// character or byte above 0x7E as hex, which the line shows as it is.
TEST_F(LegacyRetrievalTest, ControlCharactersOfTheModelNameAreEscapedInTheLog) {
    struct Row {
        const char* title;
        std::string sent;  // after the two bytes the reader skips
        std::string model;
        std::string logged;
    };
    const Row rows[] = {
        {"line feed", "X\n(Core  )(10.9.9.9) Error: forged line", "X\n(Core  )(10.9.9.9) Error: forged line",
         "X\\x0A(Core  )(10.9.9.9) Error: forged line"},
        {"carriage return", "A\rB", "A\rB", "A\\x0DB"},
        {"escape", "\x1B[0m", "78 78 1B 5B 30 6D", "78 78 1B 5B 30 6D"},
        {"tab", "A\tB", "78 78 41 09 42", "78 78 41 09 42"},
        {"delete", "A\x7F", "78 78 41 7F", "78 78 41 7F"},
        {"plain UTF-8", "Dr\xC3\xBC", "78 78 44 72 C3 BC", "78 78 44 72 C3 BC"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.title);
        // Sent as hex, so that the agent's table holds any byte.
        std::string hex;
        for (const unsigned char c : "xx" + row.sent) {
            static const char kDigits[] = "0123456789abcdef";
            hex += kDigits[c >> 4];
            hex += kDigits[c & 0x0F];
        }
        std::vector<SnmpRecord> table = printerTable("-");
        for (SnmpRecord& record : table) {
            if (record.oid == kModelNameOid) {
                record = SnmpRecord{kModelNameOid, "4x", hex};
            }
        }
        startAgent(table);
        legacyRetrieval retrieval(address(), kTimeout, kAll, false);
        Tolvane::PrinterAbridged printer(address(), &retrieval);
        retrieval.readOnce();
        EXPECT_EQ(printer.getModelName(), row.model);
        EXPECT_EQ(count("It is a not a Borvel printer: " + row.logged, 0), 1u);
        for (const std::string& text : lines()) {
            EXPECT_EQ(text.find_first_of("\n\r\x1B\x7F"), std::string::npos) << text;
        }
    }
}

// Without its model the retrieval has no setters: start says so and polls
// all the same, skipping what it cannot hand over.
TEST_F(LegacyRetrievalTest, StartWithoutSettersAssertsAndPolls) {
    legacyRetrieval retrieval(address(), kSilentTimeout, kAll, true);
    retrieval.start();
    EXPECT_TRUE(eventually([&] { return count("Connection lost!!!", 0) == 1; }));
    retrieval.stop();
    size_t asserted = 0;
    for (const std::string& line : lines()) {
        asserted += line.find("(ASSERT)") != std::string::npos &&
                    line.find("Error: start legacyRetrieval, setters are NULL!!!") != std::string::npos;
    }
    EXPECT_EQ(asserted, 1u);
    EXPECT_EQ(count("UpdaterThread - Thread ended", 0), 1u);
}

TEST(SplitBySpace, Words) {
    struct Row {
        std::string text;
        std::vector<std::string> words;
    };
    const Row rows[] = {{"a  b", {"a", "", "b"}},
                        {"a ", {"a", ""}},
                        {"", {""}},
                        {"xxZV Neva Family03", {"xxZV", "Neva", "Family03"}}};
    for (const Row& row : rows) {
        std::vector<std::string> words = {"left over"};
        EXPECT_EQ(LegacyHost::splitBySpace(row.text, words), static_cast<int32_t>(row.words.size()))
            << row.text;
        EXPECT_EQ(words, row.words) << row.text;
    }
}

}  // namespace
