// Printers of each back-end with every descriptor they open above select's
// range (1100 descriptors taken first, as in a client with many printers): a
// web-service, a REST and a legacy printer each connect through the exports,
// poll, tell a subscriber of a change on the printer and disconnect. Each
// leaves the process with the threads and descriptors it had before.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "rlx/RlxTestSupport.h"
#include "support/DisconnectGuard.h"
#include "support/Eventually.h"
#include "support/HighDescriptors.h"
#include "tests/legacy/PolledAgentFixture.h"
#include "tests/src/ClientTestSupport.h"
#include "tests/src/PrinterScripts.h"
#include "ws/support/JobQueueTestSupport.h"
#include "ws/support/WsRetrievalTestSupport.h"
#include "zvtlhost/Distance.h"
#include "zvtlhost/IDeviceStatusVrel.h"
#include "zvtlhost/IJobQueueSystemStatusVrel.h"
#include "zvtlhost/IMediaSystemStatusVrel.h"
#include "zvtlhost/LegacyPrinters.h"
#include "zvtlhost/PrinterConnections.h"

namespace {

using legacy_test::settledThreadCount;
using legacy_test::threadCount;

// The process's threads and descriptors before a printer connects.
class Baseline {
public:
    // Tests build this after the filler and the fake printer, so their threads and descriptors
    // belong to the state before and what the client opens counts as new.
    Baseline() : threads_(settledThreadCount()), descriptors_(HighDescriptors::open()) {}

    // Descriptors opened since, which must all be above select's range.
    ::testing::AssertionResult newDescriptorsAreHigh() const {
        // Descriptors are told apart by number alone. One that was open at the baseline is skipped
        // even when it is low, as standard output is. Of the new ones 1023 fails and 1024 passes,
        // since select's range covers 0 to 1023.
        for (const int fd : HighDescriptors::open()) {
            if (descriptors_.count(fd) == 0 && fd < 1024) {
                return ::testing::AssertionFailure() << "descriptor " << fd << " opened below 1024";
            }
        }
        return ::testing::AssertionSuccess();
    }

    // Threads and descriptors back as they were (within 5 s).
    ::testing::AssertionResult restored() const {
        // Retried because threads and descriptors may go a moment after the disconnect returns.
        // The failure text reads the counts again, so its numbers can be later than the comparison
        // that failed.
        if (!eventually(
                [&] { return threadCount() == threads_ && HighDescriptors::open() == descriptors_; })) {
            return ::testing::AssertionFailure()
                   << threadCount() << " threads (" << threads_ << " before), "
                   << HighDescriptors::openCount() << " descriptors (" << descriptors_.size() << " before)";
        }
        return ::testing::AssertionSuccess();
    }

private:
    const size_t threads_;
    // The set of numbers and not just their count: restored() thus also fails when one descriptor
    // was closed and a different one left open.
    const std::set<int> descriptors_;
};

// The most relevant status of each device-status notification.
class StatusJournal : public IDeviceStatusVrel::IDeviceStatusSubscriber {
public:
    // Copies the value out during the callback and does not keep the snapshot pointer. The lock is
    // needed because the test thread reads the list while notifications still arrive.
    void onStatusChange(IDeviceStatusVrel::IStatusSnapshot* snapshot) override {
        std::lock_guard<std::mutex> guard(mutex_);
        statuses_.push_back(snapshot->getStatusOverview()->getMostRelevantStatus());
    }
    // Returns a copy, so the caller can search it without holding the lock.
    std::vector<int32_t> statuses() {
        std::lock_guard<std::mutex> guard(mutex_);
        return statuses_;
    }

private:
    std::mutex mutex_;
    std::vector<int32_t> statuses_;
};

using HighDescriptorWebServiceTest = FakePrinterTest;

TEST_F(HighDescriptorWebServiceTest, APrinterConnectsPollsNotifiesAndDisconnects) {
    // Declared first and so destroyed last: the low numbers stay taken while the printer connects,
    // polls and disconnects.
    HighDescriptors filler;
    // With too few descriptors taken, the client's own could land below 1024 and the test would
    // not exercise what it is for.
    ASSERT_TRUE(filler.enough());
    // From the eighth poll on the device status changes; one job queue.
    const auto tree = [](int mod) {
        // Only the DeviceStatus entry takes the varying number. The other two stay at 1, so the
        // change concerns the status alone.
        return discovery2(
            {{"DeviceStatus", "/ds", mod}, {"Identification", "/id", 1}, {"JobQueueSystem", "/jq", 1}});
    };
    // Seven trees with 1 and then one with 2 make the eighth answer the first that differs.
    std::vector<std::string> discoveries(7, tree(1));
    discoveries.push_back(tree(2));
    // The paths served here have to match those named in the tree above: /ds, /id and /jq with its
    // collection.
    startPrinter(script(
        bodies(kDiscoveryRoute, discoveries) + "," +
        bodies("GET /ds", {deviceStatusDocument("Awake"), deviceStatusDocument("WithAlerts")}) + "," +
        bodies("GET /id", {identification2("<tlws:ModelName>M</tlws:ModelName>", "-")}) + "," +
        bodies("GET /jq/JobQueueCollection", {queueCollection2({{"P", "Print", "Persistent", "/jq/P"}})}) +
        "," + bodies(jobsGet("/jq/P", 0), {jobs2(7, "Running", {printJob2(kJobA)})})));
    const Baseline baseline;

    // Declared before the guard, so when an assertion leaves the test early the guard disconnects
    // the printer while the journal still exists.
    StatusJournal journal;
    PrinterVrelHandle handle = handleFor(address());
    ASSERT_TRUE(printerCreateVrel(&handle));
    DisconnectGuard connected([&] { return printerDisconnectVrel(&handle); });
    ASSERT_TRUE(handle.deviceStatus->subscribe(&journal));
    ASSERT_TRUE(eventually([&] {
        const std::vector<int32_t> seen = journal.statuses();
        // The check for an empty list comes first because back() on an empty vector is undefined.
        return !seen.empty() && seen.back() == IDeviceStatusVrel::PrinterStatusWithAlerts;
    })) << ::testing::PrintToString(journal.statuses());
    const std::vector<int32_t> seen = journal.statuses();
    // Awake must have been notified as well. WithAlerts alone would not show that the subscriber
    // was told of a change.
    EXPECT_NE(std::find(seen.begin(), seen.end(), IDeviceStatusVrel::PrinterStatusAwake), seen.end());
    // Reading the queues starts the job model's shared workers.
    EXPECT_EQ(handle.jobQueueSystem->getJobQueues("").size(), 1u);
    // Checked while the printer is still connected, since its descriptors are gone after the
    // disconnect, and after the queue read, so that what the workers open is included.
    EXPECT_TRUE(baseline.newDescriptorsAreHigh());

    handle.deviceStatus->unsubscribe(&journal);
    // Disconnects here and not at the end of the scope, so that its result can be checked and
    // restored() looks at a process without the printer.
    EXPECT_TRUE(connected.now());
    EXPECT_TRUE(baseline.restored());
}

// Counts the input devices' notifications.
class InputJournal : public IMediaSystemStatusVrel::IStatusSubscriber {
public:
    void onDrawerStatusChange(IMediaSystemStatusVrel::IDrawerSnapshot*) override {}
    // The counter is atomic because the test thread reads it while notifications may come in on
    // another thread. The other three callbacks do nothing, so a drawer, output or cutting device
    // cannot satisfy the wait.
    void onInputStatusChange(IMediaSystemStatusVrel::IInputDeviceSnapshot*) override { ++calls; }
    void onOutputStatusChange(IMediaSystemStatusVrel::IOutputDeviceSnapshot*) override {}
    void onCuttingDeviceStatusChange(IMediaSystemStatusVrel::ICuttingDeviceSnapshot*) override {}
    std::atomic<int> calls{0};
};

using HighDescriptorRestTest = rlxtest::FakeRestTest;

TEST_F(HighDescriptorRestTest, APrinterConnectsPollsNotifiesAndDisconnects) {
    HighDescriptors filler;
    ASSERT_TRUE(filler.enough());
    // From the tenth poll on the second roll is ready.
    std::string media = "[";
    // Nine entries, each with its trailing comma. The tenth is added after the loop without one,
    // which keeps the JSON array valid.
    for (int i = 0; i < 9; ++i) {
        media += R"({"file": "mediaConfiguration.json"}, )";
    }
    media += R"({"file": "mediaConfiguration-roll2Ready.json"}])";
    startRest(rlxtest::routes({{rlxtest::paths::kMediaPath, media}}), "server", 443);
    const Baseline baseline;

    InputJournal journal;
    PrinterVrelHandle handle = restPrinterHandle(printer_.address(), user_, password_);
    handle.connection.treeMask = 0x8FE;
    ASSERT_TRUE(printerCreateVrel(&handle));
    DisconnectGuard connected([&] { return printerDisconnectVrel(&handle); });
    std::vector<IMediaSystemStatusVrel::IInputDevice*> inputs;
    // The create can return before the devices are known, so the list is read until it holds
    // three. The pointers of the last read are the ones used below.
    ASSERT_TRUE(eventually([&] {
        handle.mediaSystem->getInputDevices(inputs);
        return inputs.size() == 3;
    })) << inputs.size()
        << " input devices";
    // One journal serves the three devices, as it does not matter here which of them reports the
    // change.
    for (IMediaSystemStatusVrel::IInputDevice* input : inputs) {
        ASSERT_TRUE(input->subscribe(&journal));
    }
    ASSERT_TRUE(eventually([&] { return journal.calls > 0; }));
    EXPECT_TRUE(baseline.newDescriptorsAreHigh());

    // Done before the disconnect, while the device pointers obtained from the handle's media
    // system are still in use.
    for (IMediaSystemStatusVrel::IInputDevice* input : inputs) {
        input->unsubscribe(&journal);
    }
    EXPECT_TRUE(connected.now());
    // The REST client's request tasks have ended with it.
    EXPECT_TRUE(baseline.restored());
}

// Adds nothing to the fixture and gives the suite its own name.
class HighDescriptorLegacyTest : public legacy_test::PolledAgentTest {};

TEST_F(HighDescriptorLegacyTest, APrinterConnectsPollsNotifiesAndDisconnects) {
    HighDescriptors filler;
    ASSERT_TRUE(filler.enough());
    startAgent(legacy_test::printerTable("xxZV Neva 500"));
    const Baseline baseline;

    legacy_test::JournalSubscriber journal;
    Distance unit;
    PrinterAbridgedHandle handle;
    // The subscriber and the change unit go together: a create with a subscriber but no unit is
    // refused. Both are declared before the guard and so outlive the connection.
    ASSERT_TRUE(printerAbridgedCreate(address(), legacy_test::kTimeout, handle, 0x1F, &journal, &unit));
    DisconnectGuard connected([&] { return printerAbridgedDisconnect(address(), &journal); });
    // Must succeed before calls()[0] is read, as the list is empty until the first callback.
    ASSERT_TRUE(journal.waitFor(1));
    EXPECT_EQ(journal.calls()[0].status, AbridgedPrinterStatusRunning);
    set(legacy_test::kDeviceStatus, "i", "5");
    ASSERT_TRUE(eventually([&] {
        // The list holds at least one call by now, so back() is valid. The kind is compared too,
        // which rules out a call that reports something else.
        const std::vector<legacy_test::JournalSubscriber::Call> calls = journal.calls();
        return calls.back().kind == "status" && calls.back().status == AbridgedPrinterStatusDown;
    }));
    EXPECT_TRUE(baseline.newDescriptorsAreHigh());

    // The disconnect names the journal, so no separate unsubscribe is needed as for the other two
    // printers.
    EXPECT_TRUE(connected.now());
    EXPECT_TRUE(baseline.restored());
}

}  // namespace
