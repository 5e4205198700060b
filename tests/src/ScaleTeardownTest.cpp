// Disconnecting many printers at once, from several client threads: every
// call returns, the library's threads and descriptors go back to what they
// were before, and the printers see every connection closed.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "support/FinishesWithin.h"
#include "tests/legacy/PolledAgentFixture.h"
#include "tests/src/ScalePrinters.h"

namespace {

using scale_test::ScalePrinterTest;

constexpr size_t kPrinters = 100;
constexpr size_t kThreads = 8;
constexpr uint32_t kPollingMs = 500;

class ScaleTeardownTest : public ScalePrinterTest {};

TEST_F(ScaleTeardownTest, PrintersDisconnectedFromEightThreadsLeaveNoThreadDescriptorOrConnection) {
    ASSERT_TRUE(fake_.start(kPrinters + 1, 2, scale_test::scaleScript(3600)));
    // One printer first, so that what the first connection sets up once for
    // the process (TLS, the settings) is in the baseline.
    connect(kPrinters, 1, kPollingMs);
    ASSERT_TRUE(identified(kPrinters, 1));
    ASSERT_TRUE(disconnect(kPrinters));
    const size_t threads = legacy_test::settledThreadCount();
    const size_t descriptors = scale_test::descriptorCount();

    connect(0, kPrinters, kPollingMs);
    ASSERT_TRUE(identified(0, kPrinters));
    EXPECT_GE(legacy_test::threadCount(), threads + kPrinters);

    std::atomic<size_t> found{0};
    ASSERT_TRUE(finishesWithin(std::chrono::seconds(60), [&] {
        std::vector<std::thread> clients;
        for (size_t t = 0; t < kThreads; ++t) {
            clients.emplace_back([&, t] {
                for (size_t i = t; i < kPrinters; i += kThreads) {
                    found += disconnect(i);
                }
            });
        }
        for (std::thread& client : clients) {
            client.join();
        }
    }));
    EXPECT_EQ(found, kPrinters);
    EXPECT_TRUE(eventually([&] { return legacy_test::threadCount() == threads; }))
        << legacy_test::threadCount() << " threads, " << threads << " before";
    EXPECT_TRUE(eventually([&] { return scale_test::descriptorCount() == descriptors; }))
        << scale_test::descriptorCount() << " descriptors, " << descriptors << " before";
    ManyAddressFake::Counters counters;
    EXPECT_TRUE(eventually([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        counters = fake_.counters();
        for (const auto& entry : counters.addresses) {
            if (entry.second.openConnections != 0) {
                return false;
            }
        }
        return counters.read;
    }));
    for (size_t i = 0; i <= kPrinters; ++i) {
        const auto& c = counters.addresses[ManyAddressFake::address(i)];
        EXPECT_EQ(c.openConnections, 0) << ManyAddressFake::address(i);
        EXPECT_GE(c.connections, 1) << ManyAddressFake::address(i);
    }
}

}  // namespace
