// A web-service printer that fails for three polls while a client polls it
// through the exports, then answers again: a reply cut, reset or stalled, the
// printer stopped mid-reply and restarted, Discovery in the other schema
// generation, garbage, a refused certificate; and a disconnect during a
// fault.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "support/DisconnectGuard.h"
#include "support/Eventually.h"
#include "tests/legacy/PolledAgentFixture.h"
#include "tests/src/ClientTestSupport.h"
#include "tests/src/PrinterScripts.h"
#include "ws/support/WsRetrievalTestSupport.h"
#include "zvtlhost/IDeviceStatusVrel.h"
#include "zvtlhost/IInkSystemStatusVrel.h"
#include "zvtlhost/Lifetime.h"
#include "zvtlhost/PrinterConnections.h"

namespace {

using std::chrono::milliseconds;

// Below a second: the session logs that its time-outs have 0 seconds and
// keeps them bounded in microseconds.
constexpr uint64_t kTimeoutUs = 500000;
constexpr uint32_t kPollingMs = 200;
// From one Discovery request to the next at most: the rest of the poll (an
// HTTPS try and the HTTP try, each up to the time-out), the wait, and slack
// for a loaded machine (a sanitizer build at full load).
constexpr milliseconds kPollGap{kPollingMs + 2 * kTimeoutUs / 1000 + 3000};

constexpr int32_t kUnreachable = IDeviceStatusVrel::PrinterStatusUnreachable;

// The client's subscribers: the top-level status of each device-status
// notification, and the calls of the one ink slot.
struct Subscribers : IDeviceStatusVrel::IDeviceStatusSubscriber,
                     IInkSystemStatusVrel::ISlot::IStatusSubscriber {
    void onStatusChange(IDeviceStatusVrel::IStatusSnapshot* snapshot) override {
        const int32_t status = snapshot->getStatusOverview()->getMostRelevantStatus();
        std::lock_guard<std::mutex> guard(mutex);
        statuses.push_back(status);
    }
    void onStatusChange(IInkSystemStatusVrel::ISlotSnapshot*) override { ++ink; }
    std::vector<int32_t> seen() {
        std::lock_guard<std::mutex> guard(mutex);
        return statuses;
    }
    void forget() {
        std::lock_guard<std::mutex> guard(mutex);
        statuses.clear();
        ink = 0;
    }
    std::mutex mutex;
    std::vector<int32_t> statuses;
    std::atomic<int> ink{0};
};

// A second-generation Discovery of three trees, the ink system at inkMod.
std::string goodDiscovery(int inkMod) {
    return discovery2(
        {{"Identification", "/id", 1}, {"InkSystem", "/ink", inkMod}, {"DeviceStatus", "/ds", 1}});
}

// The printer's script: Discovery takes the given steps in turn; the ink
// level is 25 % at first and 20 % from the second read on (at once for a
// printer restarted after a fault).
std::string printerScript(const std::vector<std::string>& discoverySteps, bool restarted = false,
                          const std::string& http = "on") {
    std::string steps;
    for (const std::string& step : discoverySteps) {
        steps += (steps.empty() ? "" : ",") + step;
    }
    const std::string ink = oneLineFixture("inksystem2.xml");
    std::string lower = ink;
    const std::string level = "<tlws:LevelPercentage>25<";
    lower.replace(lower.find(level), level.size(), "<tlws:LevelPercentage>20<");
    return script("\"" + std::string(kDiscoveryRoute) + "\": [" + steps + "]," +
                      bodies("GET /ds", {deviceStatusDocument("Awake")}) + "," +
                      (restarted ? bodies("GET /ink", {lower}) : bodies("GET /ink", {ink, lower})) + "," +
                      bodies("GET /id", {identification2("<tlws:ModelName>M</tlws:ModelName>", "-")}),
                  "on", http);
}

// A Discovery step that sends a few bytes and then stops sending.
std::string stalledDiscovery() {
    return "{\"body\": " + jsonText(goodDiscovery(1)) + ", \"stall_after\": 40}";
}

// Bytes that are no document, as a JSON string (control bytes escaped).
std::string randomBytes() {
    std::string out = "\"";
    uint32_t state = 12345;
    for (int i = 0; i < 600; ++i) {
        state = state * 1103515245u + 12345u;
        const unsigned byte = 1 + (state >> 16) % 255;
        char escaped[8];
        if (byte < 0x20 || byte >= 0x7f || byte == '"' || byte == '\\') {
            std::snprintf(escaped, sizeof escaped, "\\u%04x", byte);
            out += escaped;
        } else {
            out += static_cast<char>(byte);
        }
    }
    return out + "\"";
}

class WsFaultTest : public FakePrinterTest {
protected:
    void SetUp() override {
        FakePrinterTest::SetUp();
        initZvtlhost(&KeptLog<42>::callback);
    }
    void TearDown() override {
        terminateZvtlhost();
        FakePrinterTest::TearDown();
    }

    PrinterVrelHandle handle(uint64_t timeoutUs = kTimeoutUs) const {
        PrinterVrelHandle h = handleFor(address());
        h.connection.timeout = timeoutUs;
        h.connection.pollingTime = kPollingMs;
        h.connection.treeMask = 0x1A;  // device status, identification, ink system
        return h;
    }

    // Connects and waits for the first walk's one ink slot.
    IInkSystemStatusVrel::ISlot* connect(PrinterVrelHandle& h) {
        if (!printerCreateVrel(&h)) {
            return nullptr;
        }
        std::vector<IInkSystemStatusVrel::ISlot*> slots;
        if (!eventually([&] {
                h.inkSystem->getSlots(slots);
                return slots.size() == 1;
            })) {
            return nullptr;
        }
        return slots[0];
    }

    // Waits until the printer has seen `until` Discovery requests; the
    // longest time from one to the next meanwhile, or a zero time-out when
    // they did not come.
    milliseconds longestGapUntil(size_t until) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        milliseconds longest{0};
        size_t seen = printer_.requestsTo(kDiscoveryPath);
        auto last = std::chrono::steady_clock::now();
        while (seen < until) {
            const auto now = std::chrono::steady_clock::now();
            if (now > deadline) {
                return milliseconds{0};
            }
            const size_t n = printer_.requestsTo(kDiscoveryPath);
            if (n != seen) {
                longest = std::max(longest, std::chrono::duration_cast<milliseconds>(now - last));
                last = now;
                seen = n;
            }
            std::this_thread::sleep_for(milliseconds(2));
        }
        return longest;
    }

    KeptLog<42> log_;
};

// Two good polls, three polls of the fault, then good ones again in which
// the ink system has changed.
TEST_F(WsFaultTest, AFaultOfThreePollsEndsEachPollInTimeAndTheNextGoodPollReadsNormally) {
    struct Case {
        const char* name;
        std::string fault;  // the Discovery step of the fault's polls
        bool unreachable;   // the fault's polls find no Discovery
        const char* line;   // a line of each of the fault's polls, if any
        // The printer is stopped during the first reply of the fault and
        // restarted on its address three polls later.
        bool stopped = false;
    };
    const std::string good = jsonBody(goodDiscovery(1));
    const Case cases[] = {
        {"stopped mid-reply", stalledDiscovery(), true, "Error: Discovery Error", true},
        {"reset after some bytes", "{\"body\": " + jsonText(goodDiscovery(1)) + ", \"reset_after\": 40}",
         true, "Error: Discovery Error"},
        {"cut after some bytes", "{\"body\": " + jsonText(goodDiscovery(1)) + ", \"truncate_after\": 40}",
         true, "Error: Discovery Error"},
        {"stall after some bytes", stalledDiscovery(), true, "Error: Discovery Error"},
        // Read by the second generation's binding, which takes its
        // unqualified elements: a Discovery without the other trees.
        {"first generation", jsonBody(discovery1({{"InkSystem", "/ink", 1}})), false, nullptr},
        {"random bytes as text/xml", "{\"body\": " + randomBytes() + "}", true, "Error: Discovery Error"},
        {"an HTML page",
         "{\"content_type\": \"text/html\", \"body\": \"<!DOCTYPE html><html><head><title>Login</title>"
         "</head><body><p>Sign in</p></body></html>\"}",
         true, "Error: Discovery Error"},
        {"a wrong root", jsonBody(identification2("<tlws:ModelName>M</tlws:ModelName>", "-")), false,
         "Unexpected Discovery object"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string back = jsonBody(goodDiscovery(2));
        startPrinter(
            printerScript(c.stopped ? std::vector<std::string>{good, good, c.fault}
                                    : std::vector<std::string>{good, good, c.fault, c.fault, c.fault, back}));
        log_.clear();
        Subscribers subscribers;
        PrinterVrelHandle h = handle();
        DisconnectGuard connected([&] { return printerDisconnectVrel(&h); });
        IInkSystemStatusVrel::ISlot* slot = connect(h);
        ASSERT_NE(slot, nullptr);
        ASSERT_TRUE(eventually([&] { return clientStatusOf(h) == IDeviceStatusVrel::PrinterStatusAwake; }));
        ASSERT_TRUE(h.deviceStatus->subscribe(&subscribers));
        ASSERT_TRUE(slot->subscribe(&subscribers));
        // The first walk's last notifications may still have reached them;
        // the next poll's request comes after all of them.
        ASSERT_TRUE(eventually([&] { return printer_.requestsTo(kDiscoveryPath) >= 2; }));
        subscribers.forget();

        if (c.stopped) {
            ASSERT_TRUE(eventually([&] { return printer_.requestsTo(kDiscoveryPath) == 3; }));
            std::this_thread::sleep_for(milliseconds(50));  // some bytes of the reply are out
            printer_.stop();
            ASSERT_TRUE(eventually([&] { return log_.count(c.line) >= 3; }, 3 * kPollGap));
            EXPECT_EQ(clientStatusOf(h), kUnreachable);
            startPrinter(printerScript({back}, true));
        } else {
            const milliseconds longest = longestGapUntil(8);
            EXPECT_GT(longest.count(), 0) << "the polls did not come";
            EXPECT_LT(longest, kPollGap);
        }
        ASSERT_TRUE(eventually([&] { return subscribers.ink == 1; }));
        if (c.line != nullptr && !c.stopped) {
            EXPECT_EQ(log_.count(c.line), 3u);
        }
        // The device status told exactly the way there and back.
        const std::vector<int32_t> expected =
            c.unreachable ? std::vector<int32_t>{kUnreachable, IDeviceStatusVrel::PrinterStatusAwake}
                          : std::vector<int32_t>{};
        EXPECT_TRUE(eventually([&] { return subscribers.seen() == expected; }))
            << ::testing::PrintToString(subscribers.seen());
        // The generation was detected at the first answer, and again only
        // after the printer came back (the job-queue refresh).
        EXPECT_EQ(log_.count("getDynamicTree: Using Soap20 at "), c.unreachable ? 2u : 1u);
        EXPECT_EQ(log_.count("getDynamicTree: Using Soap10 at "), 0u);
        // A few more polls of the same revisions tell nothing new.
        longestGapUntil(printer_.requestsTo(kDiscoveryPath) + 2);
        EXPECT_EQ(subscribers.ink, 1);
        EXPECT_EQ(subscribers.seen(), expected);

        h.deviceStatus->unsubscribe(&subscribers);
        slot->unsubscribe(&subscribers);
        EXPECT_TRUE(connected.now());
    }
}

// Three polls meet a certificate that does not chain to the trusted CA,
// with the fall-back port closed or open, at first contact or after the
// printer was read over HTTPS; then the printer's own certificate is back.
TEST_F(WsFaultTest, ARefusedCertificateSendsNothingUnverifiedAndWarnsOfAFallBack) {
    struct Case {
        const char* name;
        bool readFirst;  // read over HTTPS before the fault
        const char* http;
        bool plain;  // the fault's polls are answered over plain HTTP
    };
    const Case cases[] = {
        {"fall-back port closed", false, "off", false},
        {"fall-back port open", false, "on", true},
        {"fall-back port open after HTTPS was confirmed", true, "on", false},
    };
    const std::string warning = "WARNING the printer's certificate was refused (";
    // A refused handshake and a closed port end a try at once; the time-out
    // only bounds the fall-back answer, which counts however late it comes.
    const uint64_t timeoutUs = 20000000;
    const milliseconds deadline{60000};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log_.clear();
        Subscribers subscribers;
        PrinterVrelHandle h = handle(timeoutUs);
        DisconnectGuard connected([&] { return printerDisconnectVrel(&h); });
        if (c.readFirst) {
            startPrinter(printerScript({jsonBody(goodDiscovery(1))}));
            ASSERT_NE(connect(h), nullptr);
            ASSERT_TRUE(
                eventually([&] { return clientStatusOf(h) == IDeviceStatusVrel::PrinterStatusAwake; }));
            ASSERT_TRUE(h.deviceStatus->subscribe(&subscribers));
            startPrinter(printerScript({jsonBody(goodDiscovery(1))}, false, c.http), "rogue");
        } else {
            startPrinter(printerScript({jsonBody(goodDiscovery(1))}, false, c.http), "rogue");
            // Subscribed before the first poll, which waits for the period.
            ASSERT_TRUE(printerCreateVrel(&h));
            ASSERT_TRUE(h.deviceStatus->subscribe(&subscribers));
        }
        ASSERT_TRUE(eventually([&] { return printer_.handshakes("fail") >= (c.plain ? 1u : 3u); }, deadline));
        if (c.plain) {
            ASSERT_TRUE(eventually([&] { return printer_.requestsTo(kDiscoveryPath) >= 3; }, deadline));
        }
        for (const FakePrinterProcess::Request& request : printer_.requests()) {
            EXPECT_EQ(request.listener, "http") << request.path;
        }
        EXPECT_EQ(printer_.requests().empty(), !c.plain);
        EXPECT_EQ(log_.count(warning) > 0, c.plain);
        EXPECT_EQ(log_.count("Let's try HTTP:8080") > 0, !c.readFirst);
        // Answered over plain HTTP, the fault's polls never find the printer
        // unreachable.
        const std::vector<int32_t> fault = subscribers.seen();
        if (c.plain) {
            EXPECT_EQ(std::count(fault.begin(), fault.end(), kUnreachable), 0)
                << ::testing::PrintToString(fault);
        }

        // Back with its own certificate. A poll while it restarts may find
        // HTTPS refused and then HTTP open, and rightly take HTTP: its HTTP
        // port stays closed unless HTTP was taken already.
        startPrinter(printerScript({jsonBody(goodDiscovery(2))}, true, c.plain ? "on" : "off"));
        std::vector<IInkSystemStatusVrel::ISlot*> slots;
        EXPECT_TRUE(eventually([&] {
            h.inkSystem->getSlots(slots);
            return slots.size() == 1 && clientStatusOf(h) == IDeviceStatusVrel::PrinterStatusAwake &&
                   printer_.requestsTo(kDiscoveryPath) >= 2;
        }));
        // Over HTTP once it was taken, over HTTPS otherwise.
        for (const FakePrinterProcess::Request& request : printer_.requests()) {
            EXPECT_EQ(request.listener, c.plain ? "http" : "https") << request.path;
        }
        // Unreachable is told once: for the three refused polls, or for a
        // poll that found the printer away while it restarted (answered over
        // HTTP before, it may also not be told at all); the first reads may
        // tell Awake more than once, as the rest of the status fills.
        const std::vector<int32_t> seen = subscribers.seen();
        const auto unreachable = std::count(seen.begin(), seen.end(), kUnreachable);
        if (c.plain) {
            EXPECT_LE(unreachable, 1) << ::testing::PrintToString(seen);
        } else {
            EXPECT_EQ(unreachable, 1) << ::testing::PrintToString(seen);
        }
        ASSERT_FALSE(seen.empty());
        EXPECT_EQ(seen.back(), IDeviceStatusVrel::PrinterStatusAwake);
        EXPECT_LE(log_.count(warning), 2u);  // the line and its echo, once

        h.deviceStatus->unsubscribe(&subscribers);
        EXPECT_TRUE(connected.now());
    }
}

// A long time-out, so that only the stop can end the request in time.
TEST_F(WsFaultTest, ADisconnectDuringAStalledRequestReturnsWithinASecond) {
    struct Case {
        const char* name;
        std::string script;
        std::function<bool(FakePrinterProcess&)> stalled;
    };
    const Case cases[] = {
        {"reply stalled", printerScript({jsonBody(goodDiscovery(1)), stalledDiscovery()}),
         [](FakePrinterProcess& p) { return p.requestsTo(kDiscoveryPath) == 2; }},
        {"handshake stalled", script(route(kDiscoveryRoute, jsonBody(goodDiscovery(1))), "stall"),
         [](FakePrinterProcess& p) { return p.handshakes("stalled") == 1; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        startPrinter(c.script);
        const size_t threads = legacy_test::settledThreadCount();
        PrinterVrelHandle h = handle(10000000);
        ASSERT_TRUE(printerCreateVrel(&h));
        ASSERT_TRUE(eventually([&] { return c.stalled(printer_); }));
        std::this_thread::sleep_for(milliseconds(50));
        const auto start = std::chrono::steady_clock::now();
        EXPECT_TRUE(printerDisconnectVrel(&h));
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
        EXPECT_TRUE(eventually([&] { return legacy_test::threadCount() == threads; }))
            << legacy_test::threadCount() << " threads, " << threads << " before";
    }
}

}  // namespace
