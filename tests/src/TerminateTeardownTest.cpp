// terminateZvtlhost right after last disconnects made from a printer's own
// callbacks (web services and legacy), from a job-queue callback and from a
// client thread: when it returns, every teardown has ended and no thread of
// the library is left. The own callbacks go on for a while after their
// disconnect returned, as a client's may, until after terminate was called,
// so that the teardowns they leave for the end of their polling loops are
// still ahead when it starts.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "support/Eventually.h"
#include "support/LogCapture.h"
#include "support/TempRegistry.h"
#include "tests/src/CallbackPrinters.h"
#include "zvtlhost/Lifetime.h"

namespace {

using callback_test::CallbackPrinter;
using Kind = CallbackPrinter::Kind;

class TerminateTeardownTest : public TempRegistry {
protected:
    void SetUp() override {
        TempRegistry::SetUp();
        ASSERT_TRUE(callback_test::writeCallbackPrinterSettings());
    }
};

TEST_F(TerminateTeardownTest, TerminateReturnsOnceEveryTeardownHasEndedWithItsThreads) {
    constexpr int kCycles = 6;
    constexpr auto kDeadline = std::chrono::seconds(60);
    constexpr auto kAfterTerminate = std::chrono::milliseconds(300);
    LogCapture log;
    // Disconnected from their own callbacks, then from a client thread.
    const Kind fromCallbacks[] = {Kind::WebServices, Kind::Legacy, Kind::JobQueue};
    std::vector<std::unique_ptr<CallbackPrinter>> printers;
    for (Kind kind : fromCallbacks) {
        printers.push_back(std::make_unique<CallbackPrinter>(kind));
    }
    CallbackPrinter client(Kind::WebServices);
    for (const auto& printer : printers) {
        ASSERT_TRUE(printer->start()) << "no fake printer or SNMP agent (an agent needs root)";
    }
    ASSERT_TRUE(client.start());
    const size_t threads = legacy_test::settledThreadCount();

    for (int cycle = 0; cycle < kCycles; ++cycle) {
        SCOPED_TRACE("cycle " + std::to_string(cycle));
        ASSERT_TRUE(initZvtlhost(nullptr));
        std::vector<std::unique_ptr<std::atomic<bool>>> found;
        std::atomic<bool> terminating{false};
        for (const auto& printer : printers) {
            found.push_back(std::make_unique<std::atomic<bool>>(false));
            CallbackPrinter& own = *printer;
            std::atomic<bool>& result = *found.back();
            // A printer's own callback goes on once terminate has been
            // called; a job-queue callback returns at once (the teardown
            // that the finisher does waits for it).
            const bool lingers = printer->kind() != Kind::JobQueue;
            ASSERT_TRUE(printer->connect([&own, &result, &terminating, lingers, kDeadline, kAfterTerminate] {
                result = own.disconnect();
                if (lingers) {
                    eventually([&] { return terminating.load(); }, kDeadline);
                    std::this_thread::sleep_for(kAfterTerminate);
                }
            }));
        }
        ASSERT_TRUE(client.connect(nullptr));
        ASSERT_TRUE(eventually([&] { return client.subscriber().calls > 0; }, kDeadline));
        std::thread([&] { EXPECT_TRUE(client.disconnect()); }).join();
        ASSERT_TRUE(eventually(
            [&] {
                for (const auto& printer : printers) {
                    if (!printer->subscriber().printerGone) {
                        return false;
                    }
                }
                return true;
            },
            kDeadline));

        terminating = true;
        ASSERT_TRUE(terminateZvtlhost());
        EXPECT_EQ(legacy_test::threadCount(), threads);
        for (size_t i = 0; i < printers.size(); ++i) {
            EXPECT_TRUE(*found[i]) << i;
            EXPECT_FALSE(printers[i]->registeredAfter) << i;
        }
        // Whatever was left running ends before the next cycle.
        ASSERT_TRUE(eventually([&] { return legacy_test::threadCount() == threads; }, kDeadline));
    }
}

}  // namespace
