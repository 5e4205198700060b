// Changes of many printers, staggered over the period of the printers'
// timed routes, each reach the printer's device-status subscriber exactly
// once and within one polling period and a second of being made; no printer's
// polls wait behind the others'.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "tests/src/ScalePrinters.h"

namespace {

using scale_test::ScalePrinterTest;
using scale_test::StatusLog;

constexpr size_t kPrinters = 20;
constexpr uint32_t kPollingMs = 500;
constexpr double kEvery = 2.0;  // seconds between a printer's changes
constexpr double kLimit = kPollingMs / 1000.0 + 1.0;

class ScaleLatencyTest : public ScalePrinterTest {};

TEST_F(ScaleLatencyTest, EachStaggeredChangeReachesItsSubscriberOnceWithinAPeriodAndASecond) {
    ASSERT_TRUE(fake_.start(kPrinters, 1, scale_test::scaleScript(kEvery)));
    connect(0, kPrinters, kPollingMs);
    ASSERT_TRUE(identified(0, kPrinters));
    std::vector<StatusLog> logs(kPrinters);
    std::vector<double> subscribed(kPrinters);
    for (size_t i = 0; i < kPrinters; ++i) {
        ASSERT_TRUE(handle(i).deviceStatus->subscribe(&logs[i]));
        subscribed[i] = scale_test::monotonicSeconds();
    }
    // Three changes per printer, and the time to deliver the last.
    std::this_thread::sleep_for(std::chrono::milliseconds(static_cast<int>((3 * kEvery + kLimit) * 1000)));
    const double end = scale_test::monotonicSeconds();
    const ManyAddressFake::Counters counters = fake_.counters();
    ASSERT_TRUE(counters.read);
    for (size_t i = 0; i < kPrinters; ++i) {
        handle(i).deviceStatus->unsubscribe(&logs[i]);
    }

    for (size_t i = 0; i < kPrinters; ++i) {
        const std::string address = ManyAddressFake::address(i);
        SCOPED_TRACE(address);
        const std::vector<StatusLog::Call> calls = logs[i].calls();
        const auto& changes = counters.addresses.at(address).changes;
        std::vector<int32_t> statuses;  // what each checked change brought
        for (size_t k = 0; k < changes.size(); ++k) {
            const double scheduled = changes[k].scheduled;
            // A change from before the subscription may arrive after it.
            if (scheduled < subscribed[i] + kLimit || scheduled + kLimit > end) {
                continue;
            }
            ASSERT_TRUE(changes[k].served.has_value()) << "change " << k << " never asked for";
            EXPECT_LE(*changes[k].served - scheduled, kPollingMs / 1000.0 + 0.25) << "change " << k;
            std::vector<StatusLog::Call> heard;
            for (const StatusLog::Call& call : calls) {
                if (call.at >= scheduled && call.at < scheduled + kEvery) {
                    heard.push_back(call);
                }
            }
            ASSERT_EQ(heard.size(), 1u) << "change " << k;
            EXPECT_LE(heard[0].at - scheduled, kLimit) << "change " << k;
            statuses.push_back(heard[0].status);
        }
        EXPECT_GE(statuses.size(), 2u);
        for (size_t k = 1; k < statuses.size(); ++k) {
            EXPECT_NE(statuses[k], statuses[k - 1]) << "the variants alternate";
        }
        // Every call after the first changes is one change's.
        for (const StatusLog::Call& call : calls) {
            if (call.at < subscribed[i] + kLimit) {
                continue;
            }
            bool ofAChange = false;
            for (const auto& change : changes) {
                ofAChange =
                    ofAChange || (call.at >= change.scheduled && call.at <= change.scheduled + kLimit);
            }
            EXPECT_TRUE(ofAChange) << "a call at " << call.at;
        }
    }
}

}  // namespace
