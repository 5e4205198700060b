// A REST printer whose media configuration fails for three polls while a
// client polls it through the exports, then answers again with one roll
// changed: a cut or stalled body, a body shorter than its declared length
// (also one beyond what libcurl counts), an untrusted certificate, garbage
// and a body of 100 MB; and a disconnect during a stalled body.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "rlx/RlxTestSupport.h"
#include "support/DisconnectGuard.h"
#include "support/PeakResident.h"
#include "tests/legacy/PolledAgentFixture.h"
#include "tests/src/ClientTestSupport.h"
#include "zvtlhost/IDeviceStatusVrel.h"
#include "zvtlhost/IMediaSystemStatusVrel.h"
#include "zvtlhost/Lifetime.h"
#include "zvtlhost/PrinterConnections.h"

namespace {

using std::chrono::milliseconds;
using MediaSystem = IMediaSystemStatusVrel;

constexpr uint64_t kTimeoutUs = 1000000;

// The failed read of the media configuration, once per poll.
constexpr const char* kMediaFailed =
    "RlxRetrieval::doUpdate - Could not update the media system tree in the first update.";

// Counts the calls of the client's subscribers: device status, and the
// input devices.
struct Subscribers : IDeviceStatusVrel::IDeviceStatusSubscriber, MediaSystem::IStatusSubscriber {
    void onStatusChange(IDeviceStatusVrel::IStatusSnapshot*) override { ++status; }
    void onDrawerStatusChange(MediaSystem::IDrawerSnapshot*) override {}
    void onInputStatusChange(MediaSystem::IInputDeviceSnapshot*) override { ++input; }
    void onOutputStatusChange(MediaSystem::IOutputDeviceSnapshot*) override {}
    void onCuttingDeviceStatusChange(MediaSystem::ICuttingDeviceSnapshot*) override {}
    std::atomic<int> status{0};
    std::atomic<int> input{0};
};

class RestFaultTest : public rlxtest::FakeRestTest {
protected:
    void SetUp() override {
        FakeRestTest::SetUp();
        initZvtlhost(&KeptLog<43>::callback);
    }
    void TearDown() override {
        terminateZvtlhost();
        FakeRestTest::TearDown();
    }

    PrinterVrelHandle handle(uint64_t timeoutUs = kTimeoutUs) const {
        PrinterVrelHandle h = restPrinterHandle(printer_.address(), user_, password_, timeoutUs);
        h.connection.pollingTime = 200;
        return h;
    }

    // The fake on port 443 with the media configuration's steps.
    void startWithMedia(const std::string& steps, const std::string& cert = "server") {
        startRest(rlxtest::routes({{rlxtest::paths::kMediaPath, steps}}), cert, 443);
    }

    // Connects and waits until the first read has filled the three input
    // devices; roll_2 (in error) is returned.
    MediaSystem::IInputDevice* connect(PrinterVrelHandle& h) {
        if (!printerCreateVrel(&h)) {
            return nullptr;
        }
        std::vector<MediaSystem::IInputDevice*> inputs;
        if (!eventually([&] {
                h.mediaSystem->getInputDevices(inputs);
                return inputs.size() == 3;
            })) {
            return nullptr;
        }
        return inputs[1];
    }

    // Client messages that hold fragment.
    size_t said(const std::string& fragment) {
        size_t n = 0;
        for (const std::string& line : messages()) {
            n += line.find(fragment) != std::string::npos;
        }
        return n;
    }

    KeptLog<43> log_;
};

TEST_F(RestFaultTest, AFailedReadKeepsTheModelAndTheNextGoodPollFillsIt) {
    struct Case {
        const char* name;
        std::string fault;    // the media configuration's step of the fault
        const char* cert;     // the certificate during the fault
        const char* line;     // the core line of each failed read
        const char* message;  // a client message of the failed read, if any
        uint64_t timeoutUs = kTimeoutUs;
    };
    const std::string good = R"({"file": "mediaConfiguration.json"})";
    const std::string changed = R"({"file": "mediaConfiguration-roll2Ready.json"})";
    const char* payload = "RlxRetrieval::getSubsystemPayload: Error retrieving the body payload of gun ";
    const char* partial = "error = Transferred a partial file";
    // A whole document with roll_2 ready in a reply that declares length
    // bytes, then closes: read as complete, it would change the roll.
    const std::string ready = R"({\"inputs\": [{\"mediaSourceId\": \"roll_1\", \"status\": \"ok\"}, )"
                              R"({\"mediaSourceId\": \"roll_2\", \"status\": \"ok\"}]})";
    const size_t readySize = ready.size() - static_cast<size_t>(std::count(ready.begin(), ready.end(), '\\'));
    auto declaring = [&](const std::string& length) {
        return R"({"raw": "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: )" + length +
               R"(\r\n\r\n)" + ready + R"("})";
    };
    const Case cases[] = {
        {"cut body", R"({"file": "mediaConfiguration.json", "truncate_after": 30})", "server", payload,
         partial},
        {"declared 10 bytes more", declaring(std::to_string(readySize + 10)), "server", payload, partial},
        {"declared 2^63 - 1", declaring("9223372036854775807"), "server", payload, partial},
        // Lengths libcurl cannot count.
        {"declared 2^63", declaring("9223372036854775808"), "server", payload, partial},
        {"declared 2^64 + 1", declaring("18446744073709551617"), "server", payload, partial},
        {"stalled body", R"({"file": "mediaConfiguration.json", "stall_after": 30})", "server", payload,
         "error = Timeout was reached"},
        {"untrusted certificate", good, "rogue", payload,
         "error = SSL peer certificate or SSH remote key was not OK"},
        {"not JSON", R"({"body": "{x"})", "server",
         "RlxInputDevicesRetrieval::updateInputDevices: Error parsing the media configuration JSON.",
         nullptr},
        {"inputs not an array", R"({"body": "{\"inputs\": {\"roll_2\": \"ok\"}}"})", "server",
         "RlxInputDevicesRetrieval::updateInputDevices: Input devices array not found!", nullptr},
        {"media source id a number",
         R"({"body": "{\"inputs\": [{\"mediaSourceId\": 2, \"status\": \"ok\"}]}"})", "server",
         "RlxInputDevicesRetrieval::updateRlxInputDevice: No media source id for RLX input device!", nullptr},
        {"100 MB body",
         // Each read begins after a pause, so the first one's peak is seen
         // alone; the time-out leaves the cap to end the transfer.
         R"({"delay": 0.5, "repeat": {"prefix": "{\"inputs\": \"", "unit": ")" + std::string(1024, 'a') +
             R"(", "count": 102400, "suffix": "\"}"}})",
         "server", payload, "error = Failed writing received data to disk/application", 5000000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const bool restart = std::string(c.cert) != "server";
        startWithMedia(restart ? "[" + good + "]"
                               : "[" + good + "," + c.fault + "," + c.fault + "," + c.fault + "," + changed +
                                     "]");
        log_.clear();
        Subscribers subscribers;
        PrinterVrelHandle h = handle(c.timeoutUs);
        DisconnectGuard connected([&] { return printerDisconnectVrel(&h); });
        MediaSystem::IInputDevice* roll = connect(h);
        ASSERT_NE(roll, nullptr);
        ASSERT_TRUE(eventually([&] { return clientStatusOf(h) == IDeviceStatusVrel::PrinterStatusAwake; }));
        ASSERT_TRUE(h.deviceStatus->subscribe(&subscribers));
        ASSERT_TRUE(roll->subscribe(&subscribers));
        // The first read's last notifications may still have reached them;
        // the next poll's request comes after all of them.
        ASSERT_TRUE(eventually([&] { return count("GET", rlxtest::paths::kIdentityPath) >= 2; }));
        subscribers.status = 0;
        subscribers.input = 0;
        const long peakKb = PeakResident::kilobytes();
        const size_t messagesBefore = c.message != nullptr ? said(c.message) : 0;

        if (restart) {
            startWithMedia("[" + good + "]", c.cert);
        }
        ASSERT_TRUE(eventually([&] { return log_.count(c.line) >= 1; }, std::chrono::seconds(60)));
        // One read does not hold a body whole: the 100 MB one is refused
        // beyond the client's cap (its buffer's growth included).
        // A first reading may be the resident size of the moment, above the
        // peak the kernel has recorded yet: a later one can read lower.
        EXPECT_LT(std::max(PeakResident::kilobytes() - peakKb, 0L), 96L * 1024);
        ASSERT_TRUE(eventually([&] { return log_.count(kMediaFailed) >= 3; }, std::chrono::seconds(60)));
        // Reads while a restarted printer was away failed for that: the
        // fault's own message may come later.
        if (c.message != nullptr) {
            EXPECT_TRUE(
                eventually([&] { return said(c.message) > messagesBefore; }, std::chrono::seconds(60)));
        }
        if (restart) {
            // Nothing, not even the token, went over the refused connection.
            EXPECT_TRUE(printer_.requests().empty());
            startWithMedia("[" + changed + "]");
        }
        ASSERT_TRUE(eventually([&] { return subscribers.input == 1; }, std::chrono::seconds(60)));
        // A few more polls of the same document tell nothing new.
        const size_t reads = count("GET", rlxtest::paths::kMediaPath);
        ASSERT_TRUE(eventually([&] { return count("GET", rlxtest::paths::kMediaPath) >= reads + 2; }));
        EXPECT_EQ(subscribers.input, 1);
        // The reads failed, the printer is still Awake.
        EXPECT_EQ(subscribers.status, 0);
        EXPECT_EQ(clientStatusOf(h), IDeviceStatusVrel::PrinterStatusAwake);
        std::vector<MediaSystem::IInputDevice*> inputs;
        h.mediaSystem->getInputDevices(inputs);
        EXPECT_EQ(inputs.size(), 3u);

        h.deviceStatus->unsubscribe(&subscribers);
        roll->unsubscribe(&subscribers);
        EXPECT_TRUE(connected.now());
    }
}

TEST_F(RestFaultTest, ADisconnectDuringAStalledBodyReturnsWithinTwoSeconds) {
    startWithMedia(
        R"([{"file": "mediaConfiguration.json"}, {"file": "mediaConfiguration.json", "stall_after": 30}])");
    const size_t threads = legacy_test::settledThreadCount();
    // A long time-out, so that only the cancel can end the transfer in time.
    PrinterVrelHandle h = handle(10000000);
    ASSERT_NE(connect(h), nullptr);
    ASSERT_TRUE(eventually([&] { return count("GET", rlxtest::paths::kMediaPath) == 2; }));
    std::this_thread::sleep_for(milliseconds(50));
    const auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(printerDisconnectVrel(&h));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    EXPECT_TRUE(eventually([&] { return legacy_test::threadCount() == threads; }))
        << legacy_test::threadCount() << " threads, " << threads << " before";
}

}  // namespace
