// The client job-queue system: built once the model has queues, the same
// client queues afterwards, one list for concurrent first callers.
#include "vrelkit/PrinterVrel/jobs/JobQueueSystemVrelImpl.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "vrelkit/jobs/ClientJobFixture.h"

namespace {

// A printer whose queues appear when a test sets them; the model's call
// may be slowed down to widen a race.
class LatePrinter : public Tolvane::IJobQueueSystemStatus {
public:
    void getJobQueues(JobQueueList& out, const std::string& value) override {
        {
            std::lock_guard<std::mutex> guard(mutex);
            values.push_back(value);
        }
        if (slow) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        out = queues;
    }
    std::vector<std::string> taken() {
        std::lock_guard<std::mutex> guard(mutex);
        return values;
    }

    JobQueueList queues;
    bool slow = false;
    std::mutex mutex;
    std::vector<std::string> values;
};

TEST(JobQueueSystemVrelTest, BuildsTheListOnceTheModelHasQueuesAndKeepsIt) {
    NamedStubQueue first;
    NamedStubQueue second;
    LatePrinter printer;
    Tolvane::JobQueueSystemVrelImpl system(&printer);
    EXPECT_TRUE(system.getJobQueues("a").empty());
    EXPECT_TRUE(system.getJobQueues("b").empty());
    EXPECT_EQ(printer.taken(), (std::vector<std::string>{"a", "b"}));

    printer.queues = {&first, &second};
    const std::vector<ClientQueue*> built = system.getJobQueues("c");
    ASSERT_EQ(built.size(), 2u);
    EXPECT_EQ(built[0]->getName(), "stub");
    EXPECT_EQ(built[0]->getType(), 1);  // PRINT
    EXPECT_EQ(system.getJobQueues("d"), built);
    EXPECT_EQ(printer.taken(), (std::vector<std::string>{"a", "b", "c"}));

    // The order is the model's: each client queue reaches its own.
    RecordingCoreQueue r1(&first);
    RecordingCoreQueue r2(&second);
    LatePrinter recorded;
    recorded.queues = {&r1, &r2};
    Tolvane::JobQueueSystemVrelImpl ordered(&recorded);
    const std::vector<ClientQueue*> queues = ordered.getJobQueues("");
    ASSERT_EQ(queues.size(), 2u);
    queues[1]->pause();
    EXPECT_TRUE(r1.calls().empty());
    EXPECT_EQ(r2.calls(), std::vector<std::string>{"pause"});
}

TEST(JobQueueSystemVrelTest, TwoFirstCallersAtOnceGetOneList) {
    NamedStubQueue only;
    LatePrinter printer;
    printer.queues = {&only};
    printer.slow = true;
    Tolvane::JobQueueSystemVrelImpl system(&printer);
    std::vector<ClientQueue*> seen[2];
    std::thread a([&] { seen[0] = system.getJobQueues("a"); });
    std::thread b([&] { seen[1] = system.getJobQueues("b"); });
    a.join();
    b.join();
    ASSERT_EQ(seen[0].size(), 1u);
    EXPECT_EQ(seen[0], seen[1]);
    EXPECT_EQ(printer.taken().size(), 1u);
}

}  // namespace
