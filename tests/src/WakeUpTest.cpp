// Waking a printer through the exports against the fake printer: callers of
// one address share one request and its result, a refused wake-up fails for
// all of them, a cancel ends the wait, and an address where nothing answers
// is not reported awake.
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <string>
#include <thread>
#include <utility>

#include "src/registry/WakeupManager.h"
#include "support/Eventually.h"
#include "support/LogCapture.h"
#include "ws/support/WsTestSupport.h"
#include "zvtlhost/PrinterConnections.h"

namespace {

using Clock = std::chrono::steady_clock;
using Tolvane::WakeupManager;

const char* kOnline = R"({"file": "discovery2.xml"})";
const char* kAsleep = R"({"file": "discovery2-sleep.xml"})";
const char* kWakeRoute = "POST /zv/device/wake/";

class WakeUpTest : public FakePrinterTest {
protected:
    void SetUp() override {
        FakePrinterTest::SetUp();
        WakeupManager::instance().setWakeTiming({20, 1000, 20});
        WakeupManager::instance().setWakeLimit(WakeupManager::kWakeLimitMs);
    }

    // Starts the printer asleep for asleepPolls Discovery reads (all of them
    // when negative), answering the wake POST with wakeStatus.
    void startSleeping(int asleepPolls, int wakeStatus) {
        std::string steps;
        for (int i = 0; i < (asleepPolls < 0 ? 1 : asleepPolls); ++i) {
            steps += std::string(i > 0 ? "," : "") + kAsleep;
        }
        if (asleepPolls >= 0) {
            steps += std::string(asleepPolls > 0 ? "," : "") + kOnline;
        }
        startPrinter(
            script("\"" + std::string(kDiscoveryRoute) + "\": [" + steps + "]," +
                   route(kWakeRoute, "{\"status\": " + std::to_string(wakeStatus) + ", \"body\": \"\"}")));
    }

    size_t wakePosts() {
        size_t n = 0;
        for (const auto& request : printer_.requests()) {
            n += request.method == "POST" && request.path == "/zv/device/wake/";
        }
        return n;
    }

    // Two callers of the printer's address, the second once the first's
    // request is under way.
    std::pair<bool, bool> twoCallers() {
        auto first = std::async(std::launch::async, [&] { return wakeUpVrel(address()); });
        while (printer_.requestsTo(kDiscoveryPath) == 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        auto second = std::async(std::launch::async, [&] { return wakeUpVrel(address()); });
        return {first.get(), second.get()};
    }
};

TEST_F(WakeUpTest, APrinterThatWakesIsReportedAwakeToEveryCallerAfterOneRequest) {
    startSleeping(3, 202);
    const std::pair<bool, bool> results = twoCallers();
    EXPECT_TRUE(results.first);
    EXPECT_TRUE(results.second);
    EXPECT_EQ(wakePosts(), 1u);
}

// A second caller is not told "awake" while the printer may not wake.
TEST_F(WakeUpTest, APrinterThatNeverWakesFailsEveryCaller) {
    startSleeping(-1, 500);
    WakeupManager::instance().setWakeLimit(1000);
    const std::pair<bool, bool> results = twoCallers();
    EXPECT_FALSE(results.first);
    EXPECT_FALSE(results.second);
}

TEST_F(WakeUpTest, ACancelEndsThePendingWakeUpAndIsHarmlessWithoutOne) {
    cancelWakeUpRequestVrel("127.0.0.254");
    startSleeping(-1, 200);
    auto waker = std::async(std::launch::async, [&] { return wakeUpVrel(address()); });
    ASSERT_TRUE(eventually([&] { return wakePosts() > 0; }));
    const Clock::time_point cancelled = Clock::now();
    cancelWakeUpRequestVrel(address());
    ASSERT_EQ(waker.wait_for(std::chrono::milliseconds(300)), std::future_status::ready);
    EXPECT_LT(Clock::now() - cancelled, std::chrono::milliseconds(300));
    EXPECT_FALSE(waker.get());
    cancelWakeUpRequestVrel(address());
}

constexpr int kNoPrinter = -2;

struct OutcomeCase {
    const char* name;
    int asleepPolls;  // kNoPrinter: nothing listens at the address
    bool cancel;
    bool awake;
    size_t wakePosts;
    size_t noAnswerLines;
};

// Each row on the fixture's own address, which no other test uses.
TEST_F(WakeUpTest, TellsAwakeOnlyForAPrinterThatAnswersAwake) {
    const OutcomeCase cases[] = {
        {"nothing listening", kNoPrinter, false, false, 0, 1},
        {"awake", 0, false, true, 0, 0},
        {"asleep, then awake", 3, false, true, 1, 0},
        {"asleep for ever, cancelled", -1, true, false, 1, 0},
    };
    for (const OutcomeCase& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.asleepPolls == kNoPrinter) {
            printer_.stop();
        } else {
            startSleeping(c.asleepPolls, 202);
        }
        LogCapture log;
        const Clock::time_point start = Clock::now();
        auto waker = std::async(std::launch::async, [&] { return wakeUpVrel(address()); });
        if (c.cancel) {
            ASSERT_TRUE(eventually([&] { return wakePosts() > 0; }));
            cancelWakeUpRequestVrel(address());
        }
        ASSERT_EQ(waker.wait_for(std::chrono::seconds(5)), std::future_status::ready);
        EXPECT_EQ(waker.get(), c.awake);
        EXPECT_LT(Clock::now() - start, std::chrono::seconds(3));
        size_t noAnswer = 0;
        for (const std::string& line : log.texts()) {
            noAnswer += line.find("(Core  )") != std::string::npos &&
                        line.find("WakeupManager::wakeUp. The printer did not answer.") != std::string::npos;
        }
        EXPECT_EQ(noAnswer, c.noAnswerLines);
        if (c.asleepPolls != kNoPrinter) {
            EXPECT_EQ(wakePosts(), c.wakePosts);
        }
    }
}

}  // namespace
