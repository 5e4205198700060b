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

// Descriptors of this process (less the listing's own).
size_t descriptorCount() {
    return legacy_test::procSelfEntries("fd") - 1;
}

class ScaleTeardownTest : public ScalePrinterTest {};

// Once after every first walk, and once while the first polls (and their
// handshakes) are still going on.
TEST_F(ScaleTeardownTest, PrintersDisconnectedFromEightThreadsLeaveNoThreadDescriptorOrConnection) {
    ASSERT_TRUE(fake_.start(kPrinters + 1, 2, scale_test::scaleScript(3600)));
    // One printer first, so that what the first connection sets up once for
    // the process (TLS, the settings) is in the baseline.
    connect(kPrinters, 1, kPollingMs);
    ASSERT_TRUE(identified(kPrinters, 1));
    ASSERT_TRUE(disconnect(kPrinters));
    const size_t threads = legacy_test::settledThreadCount();
    const size_t descriptors = descriptorCount();

    for (const bool afterFirstWalks : {true, false}) {
        SCOPED_TRACE(afterFirstWalks ? "after the first walks" : "during the first polls");
        connect(0, kPrinters, kPollingMs);
        if (afterFirstWalks) {
            ASSERT_TRUE(identified(0, kPrinters));
            EXPECT_GE(legacy_test::threadCount(), threads + kPrinters);
        } else {
            // The first printers' first polls are due now.
            std::this_thread::sleep_for(std::chrono::milliseconds(kPollingMs));
        }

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
        EXPECT_TRUE(eventually([&] { return descriptorCount() == descriptors; }))
            << descriptorCount() << " descriptors, " << descriptors << " before";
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
            EXPECT_EQ(counters.addresses[ManyAddressFake::address(i)].openConnections, 0)
                << ManyAddressFake::address(i);
        }
        if (afterFirstWalks) {
            for (size_t i = 0; i < kPrinters; ++i) {
                EXPECT_GE(counters.addresses[ManyAddressFake::address(i)].connections, 1)
                    << ManyAddressFake::address(i);
            }
        }
    }
}

}  // namespace
