// Printers whose callbacks disconnect each other: each subscriber, on its
// first call, waits until every printer of the row is inside such a call,
// then makes the last disconnect of the next printer (the last one's
// subscriber disconnects the first). Every disconnect returns true within
// the deadline with its printer gone from the registry, the library's
// threads end, and no subscriber is called once its printer's disconnect
// has returned.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "support/Eventually.h"
#include "support/LogCapture.h"
#include "support/TempRegistry.h"
#include "tests/src/CallbackPrinters.h"
#include "updaterThread/RegistryFinisher.h"

namespace {

using callback_test::CallbackPrinter;
using Kind = CallbackPrinter::Kind;

// Lets n callers through once all n have arrived, or once the deadline has
// passed (the row then fails on what follows).
class Rendezvous {
public:
    explicit Rendezvous(size_t n) : left_(n) {}
    void arriveAndWait(std::chrono::seconds deadline) {
        std::unique_lock<std::mutex> lock(mutex_);
        if (left_ > 0 && --left_ == 0) {
            allArrived_.notify_all();
        }
        allArrived_.wait_for(lock, deadline, [this] { return left_ == 0; });
    }

private:
    std::mutex mutex_;
    std::condition_variable allArrived_;
    size_t left_;
};

// One row's printers, the rendezvous of their callbacks and what each
// printer's disconnect returned.
struct RowState {
    explicit RowState(size_t n) : allInside(n), found(n) {}
    std::vector<std::unique_ptr<CallbackPrinter>> printers;
    Rendezvous allInside;
    std::vector<std::atomic<bool>> found;
};

class CallbackDisconnectTest : public TempRegistry {
protected:
    void SetUp() override {
        TempRegistry::SetUp();
        ASSERT_TRUE(callback_test::writeCallbackPrinterSettings());
    }
};

TEST_F(CallbackDisconnectTest, PrintersWhoseCallbacksDisconnectEachOtherAllEnd) {
    struct Row {
        const char* name;
        std::vector<Kind> printers;
    };
    const Row rows[] = {
        {"two web-service printers", {Kind::WebServices, Kind::WebServices}},
        {"two legacy printers", {Kind::Legacy, Kind::Legacy}},
        {"one of each", {Kind::WebServices, Kind::Legacy}},
        {"a cycle of three", {Kind::WebServices, Kind::Legacy, Kind::WebServices}},
    };
    constexpr auto kDeadline = std::chrono::seconds(60);
    // A finisher left running by an earlier test would count as a thread;
    // each row ends with its own gone.
    Tolvane::RegistryFinisher::instance().drain();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        LogCapture log;
        auto state = std::make_unique<RowState>(row.printers.size());
        std::vector<std::unique_ptr<CallbackPrinter>>& printers = state->printers;
        for (Kind kind : row.printers) {
            printers.push_back(std::make_unique<CallbackPrinter>(kind));
            ASSERT_TRUE(printers.back()->start()) << "no fake printer or SNMP agent (an agent needs root)";
        }
        const size_t threads = legacy_test::settledThreadCount();

        const size_t n = printers.size();
        for (size_t i = 0; i < n; ++i) {
            CallbackPrinter& next = *printers[(i + 1) % n];
            std::atomic<bool>& result = state->found[(i + 1) % n];
            Rendezvous& allInside = state->allInside;
            ASSERT_TRUE(printers[i]->connect([&allInside, &next, &result, kDeadline] {
                allInside.arriveAndWait(kDeadline);
                result = next.disconnect();
            })) << i;
        }
        const bool ended = eventually(
            [&] {
                for (const auto& printer : printers) {
                    if (!printer->subscriber().firstReturned || !printer->subscriber().printerGone) {
                        return false;
                    }
                }
                return true;
            },
            kDeadline);
        EXPECT_TRUE(ended) << "the disconnects made inside the callbacks did not all return";
        if (!ended) {
            // Threads stuck inside the row still use what it holds: it is
            // left, not freed, and the next row starts afresh.
            state.release();
            continue;
        }
        for (size_t i = 0; i < n; ++i) {
            EXPECT_TRUE(state->found[i]) << i;
            EXPECT_FALSE(printers[i]->registeredAfter)
                << i << ": still registered once its disconnect returned";
        }
        LogCapture::flushPending();
        EXPECT_EQ(log.count("There are no instances connected. Destroying the object"), n);
        // Once the threads are gone nothing can call a subscriber any more.
        EXPECT_TRUE(eventually([&] { return legacy_test::threadCount() == threads; }, kDeadline))
            << legacy_test::threadCount() << " threads, " << threads << " before";
        for (size_t i = 0; i < n; ++i) {
            EXPECT_EQ(printers[i]->subscriber().lateCalls, 0) << i;
        }
    }
}

}  // namespace
