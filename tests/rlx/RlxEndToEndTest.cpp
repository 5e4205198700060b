// A printer model polled by a real updater thread through the real chooser:
// the web services stay silent, the REST back-end on the fake REST printer
// (port 443) is chosen, fills the model and keeps it up to date.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "printer/root/Printer.h"
#include "rlx/RlxModelSupport.h"
#include "rlx/RlxRetrieval.h"
#include "rlx/RlxTestSupport.h"
#include "support/Eventually.h"
#include "support/LogCapture.h"
#include "support/RecordingPrinterSetter.h"
#include "support/ScriptedBackEnd.h"
#include "updaterThread/TlwsRlxRetrievalManager.h"
#include "updaterThread/UpdaterThread.h"

namespace {

using rlxtest::routes;
using PortChange = std::tuple<std::string, uint32_t, uint32_t>;

// The thread of each device-status notification.
class StatusThreads : public Tolvane::IDeviceStatus::IDeviceStatusSubscriber {
public:
    // Reads what it needs first, then returns the snapshot through the device status it came from;
    // the snapshot must not be touched after that. The inner block frees the mutex before this
    // call, so no foreign code runs under the lock.
    void onStatusChange(Tolvane::IDeviceStatus::IStatusSnapshot* snapshot) override {
        {
            std::lock_guard<std::mutex> guard(mutex);
            awake.push_back(std::make_pair(snapshot->getStatusOverview()->getMostRelevantStatus().value,
                                           std::this_thread::get_id()));
        }
        snapshot->getDeviceStatus()->deleteSnapshot(snapshot);
    }
    std::mutex mutex;
    // Holds every notified status value with its thread, whatever the value; the test looks at the
    // last entry.
    std::vector<std::pair<int32_t, std::thread::id>> awake;
};

class RlxEndToEndTest : public rlxtest::FakeRestTest {};

// Runs the whole chain with real threads. The order of the set-up matters: callbacks, subscriber
// and log capture are in place before the thread starts, because the first update may come at
// once.
TEST_F(RlxEndToEndTest, TheChooserKeepsTheRestPrinterAndItsModelFollowsThePrinter) {
    startRest(
        routes(
            {{rlxtest::paths::kMediaPath,
              R"([{"file": "mediaConfiguration.json"}, {"file": "mediaConfiguration-roll2Ready.json"}])"}}),
        "server", 443);

    Journal journal;
    // The printer starts out on this back-end. The test does not delete it: the journal shows it
    // destroyed once the chooser has settled on REST, so the pointer must not be used after that.
    auto* ws = new ScriptedBackEnd("ws", journal);  // never answers
    ConnectionSettings settings(printer_.address());
    settings.timeout = 5000000;
    settings.resourceMask = RLX_RESOURCE_ALL;
    settings.user = user_;
    settings.password = password_;
    auto* rest = new Tolvane::RlxRetrieval(settings);
    auto printer = std::make_unique<Tolvane::Printer>("P", ws, ws->getGetters());
    RecordingPrinterSetter linker(journal, printer.get());
    auto* thread = new Tolvane::UpdaterThread(nullptr, false, "P");

    std::mutex mutex;
    std::vector<PortChange> portChanges;
    auto* chooser = new Tolvane::TlwsRlxRetrievalManager(
        thread, ws, rest, &linker, [&](const std::string& address, uint32_t oldPort, uint32_t newPort) {
            // The lock is needed because the chooser may report from the updater thread while the
            // test body reads the list.
            std::lock_guard<std::mutex> guard(mutex);
            portChanges.emplace_back(address, oldPort, newPort);
            return true;
        });

    // The client layer's rebuild: here it subscribes to the input devices.
    rlxtest::CountingSubscriber inputs;
    std::atomic<int> treesRead{0};
    std::atomic<std::thread::id> updaterId{};
    // Plain variables written by the callback on the updater thread. They may be read without a
    // lock only after treesRead has been seen at 1, since the atomic increment publishes the
    // writes made before it.
    size_t groups = 0, slots = 0, printheads = 0, devices = 0;
    rest->setTreesReadCallback([&] {
        updaterId = std::this_thread::get_id();
        std::vector<Tolvane::SlotGroupImpl*> g;
        printer->getSlotGroups(g);
        std::vector<Tolvane::SlotImpl*> s;
        printer->getSlots(s);
        std::vector<Tolvane::SlotPHImpl*> p;
        printer->getSlotsPH(p);
        std::vector<IMediaSystemStatus::IInputDevice*> d;
        printer->getInputDevices(d);
        groups = g.size();
        slots = s.size();
        printheads = p.size();
        devices = d.size();
        // Subscribing inside the callback puts the subscription in place before the next poll, so
        // the change brought by the second media document cannot be missed.
        for (auto* device : d) {
            device->subscribe(&inputs, Distance());
        }
        // Must stay the last statement: the test body waits for this value and then reads the
        // counts set above.
        ++treesRead;
    });
    StatusThreads status;
    printer->subscribe(&status, Distance());

    LogCapture capture;
    thread->setPollingTime(150);
    thread->setChooser(chooser);
    thread->start();

    ASSERT_TRUE(eventually([&] { return treesRead == 1; }));
    // The trees-read callback runs inside the first REST update; the chooser
    // settles on the REST side when that update has returned.
    ASSERT_TRUE(
        eventually([&] { return chooser->getState() == Tolvane::TlwsRlxRetrievalManager::kStateRest; }));
    EXPECT_EQ(groups, 2u);
    EXPECT_EQ(slots, 4u);
    EXPECT_EQ(printheads, 2u);
    EXPECT_EQ(devices, 3u);
    EXPECT_EQ(printer->getSerialNumber(), "SG12A3B45C");
    EXPECT_TRUE(
        capture.contains("TlwsRlxRetrievalManager::checkForRlxOrTlwsConnection - It is a RLX printer."));
    // Exactly one destruction: leaving the web services frees their back-end once, neither leaking
    // it nor freeing it twice.
    EXPECT_EQ(journal.count("ws.destroyed"), 1u);
    {
        std::lock_guard<std::mutex> guard(mutex);
        // One entry in all: the change from port 8080 to 443 is reported once, not at each poll.
        EXPECT_EQ(portChanges, (std::vector<PortChange>{PortChange(printer_.address(), 8080, 443)}));
    }
    {
        std::lock_guard<std::mutex> guard(status.mutex);
        ASSERT_FALSE(status.awake.empty());
        EXPECT_EQ(status.awake.back().first, PrinterStatusAwake);
        // Status subscribers are served from a thread other than the updater, which is the one
        // that ran the trees-read callback.
        EXPECT_NE(status.awake.back().second, updaterId.load());
    }

    // The second media document readies roll 2: one notification, then none.
    ASSERT_TRUE(eventually([&] { return inputs.count == 1; }));
    // Five or more requests mean that polling went on well past the two listed documents. With
    // inputs.count still at 1, reading the same state again does not notify, and treesRead shows
    // that the trees were not rebuilt.
    ASSERT_TRUE(eventually([&] { return count("GET", rlxtest::paths::kMediaPath) >= 5; }));
    EXPECT_EQ(inputs.count, 1);
    EXPECT_EQ(treesRead, 1);

    // The chooser is ended before it is deleted, and both come before the locals that its
    // callbacks refer to go out of scope.
    chooser->end();
    delete chooser;
    printer->unsubscribe(&status);
}

}  // namespace
