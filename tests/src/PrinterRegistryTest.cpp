// The printer registry through the exports, against addresses where nothing
// listens: one shared printer per (address, fallbackPort), its log lines and
// polling thread, disconnecting by handle and by address, and creates and
// disconnects racing on one key.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "src/registry/PrinterControllerList.h"
#include "support/Eventually.h"
#include "support/LogCapture.h"
#include "support/TempRegistry.h"
#include "support/TestSecrets.h"
#include "tests/legacy/PolledAgentFixture.h"
#include "zvtlhost/LegacyPrinters.h"
#include "zvtlhost/PrinterConnections.h"

namespace {

using legacy_test::settledThreadCount;
using legacy_test::threadCount;
using Tolvane::PrinterControllerList;

// Loopback addresses no fake printer takes: connections are refused at once.
const std::string kSilent = "127.0.0.254";

// The expected texts are compared whole, punctuation included, with what coreLines cuts out of the
// log, so each of them has to begin at "WS ".
const std::string kNotFound = "WS create printer. Printer not found in printer list. Trying to connect ...";
const std::string kFound = "WS create printer. Printer found";
const std::string kStillConnected =
    "WS disconnect printer. There are still instances connected. Not destroying the object";
const std::string kDestroying =
    "WS disconnect printer. There are no instances connected. Destroying the object";

// A handle that asks for little, since nothing will answer: timeout is in microseconds, so 200000
// gives up after 0.2 s. The two ports are parameters because fallbackPort is part of the registry
// key and securePort is where a credential update searches.
PrinterVrelHandle handleFor(const std::string& url, uint32_t fallbackPort = 8080, uint32_t securePort = 443) {
    PrinterVrelHandle handle;
    handle.connection.url = url;
    handle.connection.timeout = 200000;
    handle.connection.pollingTime = 100;
    handle.connection.treeMask = 0x1;
    handle.connection.fallbackPort = fallbackPort;
    handle.connection.securePort = securePort;
    handle.connection.skipWakeUp = true;
    return handle;
}

// True only when all nine interface pointers are set. A false result therefore means that at least
// one is null, not that the handle is untouched.
bool filled(const PrinterVrelHandle& h) {
    return h.identification != nullptr && h.deviceStatus != nullptr && h.alertsObserver != nullptr &&
           h.mediaSystem != nullptr && h.inkSystem != nullptr && h.printheadsSystem != nullptr &&
           h.paperList != nullptr && h.jobQueueSystem != nullptr && h.maintenance != nullptr;
}

// The core lines of this layer, as level and text without the column prefix.
std::vector<LogCapture::Line> coreLines(LogCapture& capture) {
    // Taking the lines also empties the capture, so a second call returns only what was logged in
    // between.
    std::vector<LogCapture::Line> out;
    for (const LogCapture::Line& line : capture.take()) {
        const size_t text = line.second.find("WS ");
        // The check against npos has to come before substr, which throws when it is given npos as
        // a start.
        if (line.second.find("(Core  )") != std::string::npos && text != std::string::npos) {
            out.emplace_back(line.first, line.second.substr(text));
        }
    }
    return out;
}

using PrinterRegistryTest = TempRegistry;

TEST_F(PrinterRegistryTest, CreatesOfOneKeyShareOnePrinterUntilTheLastDisconnect) {
    // The baseline has to be read before the first create; every later thread count in this test
    // is relative to it.
    const size_t threads = settledThreadCount();
    LogCapture capture;
    PrinterVrelHandle first = handleFor(kSilent);
    PrinterVrelHandle second = handleFor(kSilent);
    ASSERT_TRUE(printerCreateVrel(&first));
    ASSERT_TRUE(printerCreateVrel(&second));
    EXPECT_TRUE(filled(first));
    EXPECT_TRUE(filled(second));
    // Equal interface pointers show that the second create handed out the first one's printer
    // instead of building another.
    EXPECT_EQ(first.deviceStatus, second.deviceStatus);
    // Two creates add one thread, because the polling thread belongs to the shared printer and not
    // to the handle.
    EXPECT_EQ(threadCount(), threads + 1);
    EXPECT_EQ(PrinterControllerList::instance().entriesOf(kSilent), 1u);

    // Each create counts as one use: the first disconnect takes the count from two to one and
    // keeps the printer, the second destroys it, and the third, through a handle already given
    // back, finds no entry and returns false.
    EXPECT_TRUE(printerDisconnectVrel(&first));
    EXPECT_TRUE(printerDisconnectVrel(&second));
    EXPECT_FALSE(printerDisconnectVrel(&second));
    // The order matters here: two lines from the creates, then one from each of the three
    // disconnects.
    EXPECT_EQ(coreLines(capture),
              (std::vector<LogCapture::Line>{{kLogInfo, kNotFound},
                                             {kLogInfo, kFound},
                                             {kLogInfo, kStillConnected},
                                             {kLogInfo, kDestroying},
                                             {kLogError, "WS disconnect. Printer with URL " + kSilent +
                                                             " not found when removing printer!!!"}}));
    EXPECT_EQ(PrinterControllerList::instance().entriesOf(kSilent), 0u);
    // A finished thread can stay listed for a moment, so the count is polled instead of compared
    // once.
    EXPECT_TRUE(eventually([&] { return threadCount() == threads; }));
}

TEST_F(PrinterRegistryTest, KeysAndRefusals) {
    LogCapture capture(kLogInfo);
    // Another fallbackPort is another printer.
    PrinterVrelHandle web = handleFor(kSilent, 8080);
    PrinterVrelHandle other = handleFor(kSilent, 8081);
    ASSERT_TRUE(printerCreateVrel(&web));
    ASSERT_TRUE(printerCreateVrel(&other));
    EXPECT_NE(web.deviceStatus, other.deviceStatus);
    // The count goes by address alone, so it covers both ports' entries; it drops to 1 when the
    // handle for 8080 is given back, which shows that 8081 was left alone.
    EXPECT_EQ(PrinterControllerList::instance().entriesOf(kSilent), 2u);
    EXPECT_TRUE(printerDisconnectVrel(&web));
    EXPECT_EQ(PrinterControllerList::instance().entriesOf(kSilent), 1u);
    EXPECT_TRUE(printerDisconnectVrel(&other));

    // An empty address and a null handle register nothing.
    const PrinterControllerList::Counters before = PrinterControllerList::instance().counters();
    PrinterVrelHandle empty = handleFor("");
    // Drops the lines of the two printers above, so that the comparison below sees the refusal
    // alone.
    capture.take();
    EXPECT_FALSE(printerCreateVrel(&empty));
    EXPECT_EQ(
        coreLines(capture),
        (std::vector<LogCapture::Line>{{kLogInfo, "WS create printer. Trying to connect to an empty URL"}}));
    EXPECT_FALSE(printerCreateVrel(nullptr));
    EXPECT_FALSE(printerDisconnectVrel(nullptr));
    // Unlike the empty address, a null handle is refused without a log line, in the create and in
    // the disconnect.
    EXPECT_TRUE(capture.take().empty());
    EXPECT_EQ(PrinterControllerList::instance().counters().builds, before.builds);
    EXPECT_FALSE(filled(empty));
}

// By address alone the registry is searched under ports 443 and 8080 only;
// a printer under another fallbackPort stays, also beside one that is found.
TEST_F(PrinterRegistryTest, ByAddressReleasesAPrinterUnderPort443Or8080Only) {
    // A disconnect by address has no single port to report, so its error line shows -1.
    const LogCapture::Line notFound(kLogError, "WS disconnect. Printer with URL " + kSilent +
                                                   " and port -1 not found when removing printer!!!");
    // With ports 8080 and 8081, for example, the first disconnect by address destroys the printer
    // under 8080, the second finds nothing and logs the error, and one printer, under 8081, is
    // left.
    struct Case {
        std::vector<uint32_t> fallbackPorts;  // one printer each
        std::vector<LogCapture::Line> lines;  // of two disconnects by address
        size_t left;
    } cases[] = {
        {{8080}, {{kLogInfo, kDestroying}, notFound}, 0},
        {{443}, {{kLogInfo, kDestroying}, notFound}, 0},
        {{8081}, {notFound, notFound}, 1},
        {{8080, 8081}, {{kLogInfo, kDestroying}, notFound}, 1},
    };
    for (const Case& c : cases) {
        std::string ports = "fallbackPorts";
        std::vector<PrinterVrelHandle> handles;
        for (uint32_t port : c.fallbackPorts) {
            ports += " " + std::to_string(port);
            handles.push_back(handleFor(kSilent, port));
        }
        SCOPED_TRACE(ports);
        for (PrinterVrelHandle& handle : handles) {
            ASSERT_TRUE(printerCreateVrel(&handle));
        }
        // Starts after the creates, so their lines stay out of the comparison.
        LogCapture capture(kLogInfo);
        const bool first = printerDisconnect(kSilent);
        EXPECT_FALSE(printerDisconnect(kSilent));
        // The first call succeeds exactly in the cases whose first expected line is the destroying
        // one.
        EXPECT_EQ(first, c.lines.front().second == kDestroying);
        EXPECT_EQ(coreLines(capture), c.lines);
        EXPECT_EQ(PrinterControllerList::instance().entriesOf(kSilent), c.left);
        // The printers left are found by their handles; none stays behind.
        size_t left = 0;
        // Every handle is tried, also one whose printer is already gone by address: that one
        // returns false and adds nothing, so for 8080 and 8081 the sum is 0 + 1.
        for (PrinterVrelHandle& handle : handles) {
            left += printerDisconnectVrel(&handle) ? 1 : 0;
        }
        EXPECT_EQ(left, c.left);
        EXPECT_EQ(PrinterControllerList::instance().entriesOf(kSilent), 0u);
    }
}

TEST_F(PrinterRegistryTest, RacingCreatesAndDisconnectsOfOneKeyLeaveNothing) {
    const size_t threads = settledThreadCount();
    const PrinterControllerList::Counters before = PrinterControllerList::instance().counters();
    std::atomic<bool> twoLinked{false};
    std::atomic<int> unfilled{0};
    std::atomic<int> failed{0};
    std::vector<std::thread> workers;
    // Eight threads make 50 rounds each, 400 creates on one key. Each round gives back what it
    // created, so the use count keeps falling to zero and rising again while other threads are
    // inside a create or disconnect.
    for (int t = 0; t < 8; ++t) {
        workers.emplace_back([&] {
            for (int i = 0; i < 50; ++i) {
                PrinterVrelHandle handle = handleFor(kSilent, 9090);
                failed += !printerCreateVrel(&handle);
                unfilled += !filled(handle);
                twoLinked = twoLinked || PrinterControllerList::instance().entriesOf(kSilent) > 1;
                failed += !printerDisconnectVrel(&handle);
            }
        });
    }
    for (std::thread& worker : workers) {
        worker.join();
    }
    // Read after the joins, when no create or disconnect is still under way and the two counters
    // can be compared.
    const PrinterControllerList::Counters after = PrinterControllerList::instance().counters();
    EXPECT_FALSE(twoLinked);
    EXPECT_EQ(unfilled, 0);
    EXPECT_EQ(failed, 0);
    // How many printers get built depends on how the rounds overlap, anywhere from 1 to 400, so
    // only growth and the balance with the teardowns can be checked.
    EXPECT_GT(after.builds, before.builds);
    EXPECT_EQ(after.builds - before.builds, after.teardowns - before.teardowns);
    EXPECT_EQ(PrinterControllerList::instance().entriesOf(kSilent), 0u);
    EXPECT_TRUE(eventually([&] { return threadCount() == threads; }));
}

// Credentials go to REST printers only; a printer not (yet) on REST is
// registered under its fallbackPort, so the secure port finds nothing, unless
// both ports are the same.
TEST_F(PrinterRegistryTest, CredentialsOfAPrinterNotOnRestAreRefused) {
    const std::string prefix = "IWSPrinter::updateRlxCredentials. ";
    // Without a printer the search under 443 finds nothing; with one under 8080 it still misses,
    // as the key differs; with one under 443 it finds the printer and refuses it for not being
    // REST. Nothing listens at the address, so the printer cannot turn into a REST one meanwhile.
    struct Case {
        bool connected;
        uint32_t fallbackPort;
        std::string line;
    } cases[] = {
        {false, 8080, prefix + "No RLX printer found with URL " + kSilent + " and port 443"},
        {true, 8080, prefix + "No RLX printer found with URL " + kSilent + " and port 443"},
        {true, 443, prefix + "Credentials can only be updated on RLX printers."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line + (c.connected ? " (connected)" : ""));
        PrinterVrelHandle handle = handleFor(kSilent, c.fallbackPort, 443);
        handle.connection.user = "someone";
        handle.connection.password = testsecrets::kOtherPassword;
        // The create runs only in the connected cases; the disconnect at the end of the loop
        // follows the same condition, so no entry is carried into the next case.
        ASSERT_TRUE(!c.connected || printerCreateVrel(&handle));
        // Opened after the create, because the refusal is expected as the first captured line.
        LogCapture capture(kLogError);
        EXPECT_FALSE(updateRlxCredentialsVrel(&handle));
        const std::vector<LogCapture::Line> lines = capture.take();
        ASSERT_FALSE(lines.empty());
        // These lines still have their column prefix, as they do not pass through coreLines, so
        // the text is searched for instead of compared.
        EXPECT_NE(lines.front().second.find(c.line), std::string::npos) << lines.front().second;
        // A refused update must not put the password into any line it logs.
        for (const LogCapture::Line& line : lines) {
            EXPECT_EQ(line.second.find(testsecrets::kOtherPassword), std::string::npos) << line.second;
        }
        EXPECT_TRUE(!c.connected || printerDisconnectVrel(&handle));
    }
    EXPECT_FALSE(updateRlxCredentialsVrel(nullptr));
}

}  // namespace
