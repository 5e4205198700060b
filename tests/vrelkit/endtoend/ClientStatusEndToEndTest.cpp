// The client device status and client alerts over the web-service back-end
// as the create path wires it: a real printer model over the retrieval, a
// real updater thread and chooser (the REST side never answers), and the
// fake printer polled every 100 ms, whose Discovery raises the DeviceStatus
// and Alerts revisions.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "printer/root/Printer.h"
#include "support/Eventually.h"
#include "support/RecordingCallback.h"
#include "support/ScriptedBackEnd.h"
#include "updaterThread/TlwsRlxRetrievalManager.h"
#include "updaterThread/UpdaterThread.h"
#include "vrelkit/PrinterVrel/core/VrelLog.h"
#include "vrelkit/PrinterVrel/status/AlertsManagerObserverVrelImpl.h"
#include "vrelkit/PrinterVrel/status/DeviceStatusVrelImpl.h"
#include "ws/support/WsRetrievalTestSupport.h"

namespace {

using Tolvane::TlwsRlxRetrievalManager;
using VrelLines = RecordingCallback<6>;

// Gives the status both as the most relevant one and as the list's only entry, with severity Ok.
// The word is inserted without XML escaping, so it must be plain text.
std::string deviceStatus(const std::string& status) {
    return "<tlws:DeviceStatus xmlns:tlws='urn:any'><tlws:StatusOverview><tlws:MostRelevantStatus>" + status +
           "</tlws:MostRelevantStatus><tlws:StatusList><tlws:Status>" + status +
           "</tlws:Status></tlws:StatusList><tlws:StatusSeverity>Ok</tlws:StatusSeverity></"
           "tlws:StatusOverview></tlws:DeviceStatus>";
}

// Records the client status of each call and its thread; leaves (itself)
// when it sees leaveAt.
class ClientStatusSubscriber : public IDeviceStatusVrel::IDeviceStatusSubscriber {
public:
    ClientStatusSubscriber(IDeviceStatusVrel& status, int32_t leaveAt) : status_(status), leaveAt_(leaveAt) {}
    // Runs on the updater thread. The value is copied out of the snapshot, and the lock ends
    // before unsubscribe, so the client status is not called with this mutex held.
    void onStatusChange(IDeviceStatusVrel::IStatusSnapshot* snapshot) override {
        const int32_t value = snapshot->getStatusOverview()->getMostRelevantStatus();
        {
            std::lock_guard<std::mutex> guard(mutex);
            seen.push_back(value);
            threads.push_back(std::this_thread::get_id());
        }
        if (value == leaveAt_) {
            status_.unsubscribe(this);
        }
    }
    // Locks because the test's thread polls this while the updater thread may be appending.
    size_t count(int32_t value) {
        std::lock_guard<std::mutex> guard(mutex);
        return static_cast<size_t>(std::count(seen.begin(), seen.end(), value));
    }
    size_t calls() {
        std::lock_guard<std::mutex> guard(mutex);
        return seen.size();
    }

    std::mutex mutex;
    // Grows together with threads: the same index in both belongs to the same call.
    std::vector<int32_t> seen;
    std::vector<std::thread::id> threads;

private:
    IDeviceStatusVrel& status_;
    const int32_t leaveAt_;
};

class ActiveSubscriber : public IAlertVrel::IStatusSubscriber {
public:
    // Sets active before it counts the call, so a test that has seen calls above 0 also reads the
    // state that call brought.
    void onStatusChange(IAlertSnapshotVrel* snapshot) override {
        active = snapshot->isActive();
        ++calls;
    }
    std::atomic<int> calls{0};
    std::atomic<bool> active{false};
};

class ClientStatusEndToEndTest : public FakePrinterTest {
protected:
    void SetUp() override {
        FakePrinterTest::SetUp();
        // The recorder is static and outlives a test, so the lines left by an earlier one are
        // taken and dropped here.
        VrelLogSink::set(&VrelLines::callback, 0);
        VrelLines::take();
    }

    // Builds from the bottom up: the back-ends, the model over the retrieval, the client objects
    // over the model, then the thread and the chooser that joins them. The tests call it after
    // startPrinter and start the thread themselves, which lets them subscribe before the first
    // poll.
    void build(uint32_t mask) {
        ws_ = new qmowsRetrieval(address(), 2000000, 8080, false);
        ws_->applyTreeMask(mask);
        ws_->session().setWakeTiming({20, 1000, 20});
        rest_ = new ScriptedBackEnd("rest", journal_);
        // The REST back-end refuses to start, which leaves the web-service one to feed the model.
        // Set before the thread runs.
        rest_->onStart = [](ScriptedBackEnd&) { return false; };
        model_ = std::make_unique<Tolvane::Printer>("P", ws_, ws_->getGetters());
        status_ = std::make_unique<Tolvane::DeviceStatusVrelImpl>(model_.get());
        alerts_ = std::make_unique<Tolvane::AlertsManagerObserverVrelImpl>(&model_->alertsObserver(),
                                                                           &model_->alertsObserver());
        thread_ = new Tolvane::UpdaterThread(nullptr, false, "P");
        // Receives the raw thread and back-end pointers; of these objects the fixture deletes only
        // the chooser itself.
        chooser_ = new TlwsRlxRetrievalManager(thread_, ws_, rest_, model_.get(), nullptr);
        thread_->setPollingTime(100);
        thread_->setChooser(chooser_);
    }

    // A client clears its alert list before the printer goes.
    void TearDown() override {
        // The pointers are tested because a test can fail before build has run.
        if (alerts_) {
            alerts_->clear();
        }
        if (chooser_ != nullptr) {
            // Ended and deleted while the model is still there, since the chooser was given a
            // plain pointer to it.
            chooser_->end();
            delete chooser_;
        }
        // The alerts and status objects point into the model, so they go before it. The log sink
        // is removed last, so lines logged on the way still reach the recorder.
        alerts_.reset();
        status_.reset();
        model_.reset();
        VrelLogSink::set(nullptr, 0);
        FakePrinterTest::TearDown();
    }

    size_t requestsOf(const std::string& path) const { return printer_.requestsTo(path); }

    // Taking the lines empties the recorder, so the result covers only what was logged since the
    // previous take. The comparison adds 1 for a matching line and 0 otherwise.
    static size_t relayLines() {
        size_t n = 0;
        for (const auto& line : VrelLines::take()) {
            n += line.second.find("On status changed!!!") != std::string::npos;
        }
        return n;
    }

    // Asks for the status directly, without a subscriber. The value is read before the snapshot is
    // given back through deleteSnapshot.
    int32_t clientStatus() {
        IDeviceStatusVrel::IStatusSnapshot* snapshot = status_->getSnapshot();
        const int32_t value = snapshot->getStatusOverview()->getMostRelevantStatus();
        status_->deleteSnapshot(snapshot);
        return value;
    }

    Journal journal_;
    qmowsRetrieval* ws_ = nullptr;
    ScriptedBackEnd* rest_ = nullptr;
    std::unique_ptr<Tolvane::Printer> model_;
    std::unique_ptr<Tolvane::DeviceStatusVrelImpl> status_;
    std::unique_ptr<Tolvane::AlertsManagerObserverVrelImpl> alerts_;
    Tolvane::UpdaterThread* thread_ = nullptr;
    TlwsRlxRetrievalManager* chooser_ = nullptr;
};

TEST_F(ClientStatusEndToEndTest, DeviceStatusRiseReachesEachClientSubscriberOnceOnTheUpdaterThread) {
    const auto tree = [](int mod) { return discovery2({{"DeviceStatus", "/ds", mod}}); };
    // Revision 5 six times, 6 six times, then 7. The repeats are polls without a change; the three
    // revisions go with the three /ds bodies: Awake, WithAlerts, Sleep.
    std::vector<std::string> discoveries(6, tree(5));
    discoveries.insert(discoveries.end(), 6, tree(6));
    discoveries.push_back(tree(7));
    startPrinter(
        script(bodies(kDiscoveryRoute, discoveries) + "," +
               bodies("GET /ds", {deviceStatus("Awake"), deviceStatus("WithAlerts"), deviceStatus("Sleep")}) +
               "," + route(kWakePost, R"({"status": 200, "body": ""})")));
    build(0x2);
    ClientStatusSubscriber first(*status_, IDeviceStatusVrel::PrinterStatusWithAlerts);
    ClientStatusSubscriber second(*status_, IDeviceStatusVrel::PrinterStatusWithAlerts);
    // Both subscribe before the thread starts, so neither can miss the first poll.
    ASSERT_TRUE(status_->subscribe(&first));
    ASSERT_TRUE(status_->subscribe(&second));
    thread_->start();

    ASSERT_TRUE(eventually([&] {
        return first.count(IDeviceStatusVrel::PrinterStatusAwake) > 0 &&
               second.count(IDeviceStatusVrel::PrinterStatusAwake) > 0;
    }));
    const size_t discoveriesSoFar = requestsOf(kDiscoveryPath);
    // Two more Discovery requests mean that at least one further poll has come after the Awake
    // calls, so the count taken next includes what an unchanged poll might have added.
    ASSERT_TRUE(eventually([&] { return requestsOf(kDiscoveryPath) >= discoveriesSoFar + 2; }));
    const size_t afterFirstPoll = first.calls();
    // Once /ds has been read again, the two could be caught between their WithAlerts calls, so
    // equal counts are asked for only before that.
    if (requestsOf("/ds") == 1) {
        EXPECT_EQ(second.calls(), afterFirstPoll) << "both heard the first poll alike";
    }

    ASSERT_TRUE(eventually([&] {
        return first.count(IDeviceStatusVrel::PrinterStatusWithAlerts) == 1 &&
               second.count(IDeviceStatusVrel::PrinterStatusWithAlerts) == 1;
    }));
    // Measured from the count after the first poll, not from a fixed number: if that was 1, it
    // must now be 2.
    EXPECT_EQ(first.calls(), afterFirstPoll + 1) << "unchanged polls called nobody; the rise once";
    EXPECT_EQ(second.calls(), afterFirstPoll + 1);
    for (ClientStatusSubscriber* subscriber : {&first, &second}) {
        std::lock_guard<std::mutex> guard(subscriber->mutex);
        for (const auto& id : subscriber->threads) {
            // Every recorded call, of either subscriber, must carry the thread id of the first
            // one's first call, and that may not be the test's own thread.
            EXPECT_EQ(id, first.threads.front()) << "one thread delivers";
            EXPECT_NE(id, std::this_thread::get_id());
        }
    }

    // Both left inside their WithAlerts callbacks: the next change relays nothing.
    relayLines();
    // Nobody is subscribed any more, so the arrival of Sleep is seen by polling snapshots. The
    // relay lines logged up to here were dropped just above.
    ASSERT_TRUE(eventually([&] { return clientStatus() == IDeviceStatusVrel::PrinterStatusSleep; }));
    EXPECT_EQ(relayLines(), 0u);
    EXPECT_EQ(first.calls(), afterFirstPoll + 1);
    EXPECT_EQ(second.calls(), afterFirstPoll + 1);
}

TEST_F(ClientStatusEndToEndTest, AlertsRiseMakingAnAlertActiveReachesItsSubscriberOnce) {
    const auto tree = [](int mod) { return discovery2({{"Alerts", "/A", mod}}); };
    // Ten polls at revision 3 leave time to open the list and subscribe before revision 4 raises
    // the alert.
    std::vector<std::string> discoveries(10, tree(3));
    discoveries.push_back(tree(4));
    startPrinter(script(bodies(kDiscoveryRoute, discoveries) + "," +
                        route("GET /A/RegisteredAlerts", R"({"file": "registeredalerts2.xml"})") + "," +
                        route("GET /A/ActiveAlerts", R"({"file": "activealerts2.xml"})") + "," +
                        route(kWakePost, R"({"status": 200, "body": ""})")));
    build(0x80);
    thread_->start();
    // A second Discovery request shows that the first walk is over. Before it the Alerts tree is
    // unknown and initAlerts would return 0.
    ASSERT_TRUE(eventually([&] { return requestsOf(kDiscoveryPath) >= 2; }));

    ASSERT_EQ(alerts_->initAlerts(), 2);
    AlertVrelList found = alerts_->alerts("/ink/A");
    ASSERT_EQ(found.size(), 1u);
    ActiveSubscriber subscriber;
    ASSERT_TRUE(found.front()->subscribe(&subscriber));
    ASSERT_TRUE(eventually([&] { return subscriber.calls.load() > 0; }));
    EXPECT_TRUE(subscriber.active.load());
    // Only 11 Discovery answers are scripted, and the last keeps being served, so by request 14
    // revision 4 has been seen repeatedly. The single call and single ActiveAlerts read below
    // therefore hold across unchanged polls.
    ASSERT_TRUE(eventually([&] { return requestsOf(kDiscoveryPath) >= 14; }));
    EXPECT_EQ(subscriber.calls.load(), 1) << "one rise, one call";
    EXPECT_EQ(requestsOf("/A/ActiveAlerts"), 1u);
    // Two alerts are registered but only one is active.
    EXPECT_EQ(alerts_->alertsByStatus("", nullptr).size(), 1u);
    // The subscriber is a local and the updater thread still runs until TearDown, so it has to
    // leave before it goes out of scope.
    found.front()->unsubscribe(&subscriber);
}

}  // namespace
