// The retrieval as the client layer's create path wires it: a real printer
// model over the retrieval, a real updater thread and chooser, a scripted
// REST side that never answers, and the fake printer polled every 100 ms.
// A new device-status revision reaches a core subscriber once, on the
// updater thread; ending the printer during a stalled tree request is
// prompt.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "printer/root/Printer.h"
#include "support/Eventually.h"
#include "support/ScriptedBackEnd.h"
#include "support/StatusRecorder.h"
#include "updaterThread/TlwsRlxRetrievalManager.h"
#include "updaterThread/UpdaterThread.h"
#include "ws/support/WsRetrievalTestSupport.h"

namespace {

using Clock = std::chrono::steady_clock;
using Tolvane::TlwsRlxRetrievalManager;

std::string deviceStatus(const std::string& status) {
    return "<tlws:DeviceStatus xmlns:tlws='urn:any'><tlws:StatusOverview><tlws:MostRelevantStatus>" + status +
           "</tlws:MostRelevantStatus><tlws:StatusList><tlws:Status>" + status +
           "</tlws:Status></tlws:StatusList><tlws:StatusSeverity>Ok</tlws:StatusSeverity></"
           "tlws:StatusOverview>"
           "</tlws:DeviceStatus>";
}

class WSRetrievalEndToEndTest : public FakePrinterTest {
protected:
    // The client layer's create path: the chooser owns the thread and both
    // back-ends; the printer model is its own linker.
    void build() {
        ws_ = new qmowsRetrieval(address(), 2000000, 8080, false);
        ws_->applyTreeMask(0x2);
        ws_->session().setWakeTiming({20, 1000, 20});
        rest_ = new ScriptedBackEnd("rest", journal_);
        rest_->onStart = [](ScriptedBackEnd&) { return false; };
        model_ = std::make_unique<Tolvane::Printer>("P", ws_, ws_->getGetters());
        thread_ = new Tolvane::UpdaterThread(nullptr, false, "P");
        chooser_ = new TlwsRlxRetrievalManager(thread_, ws_, rest_, model_.get(), nullptr);
        thread_->setPollingTime(100);
        thread_->setChooser(chooser_);
        Tolvane::IDeviceStatus& status = *model_;
        status.subscribe(&recorder_, Distance(5000, 9600u));
    }

    // Ends and deletes the chooser; how long it took.
    Clock::duration end() {
        const auto before = Clock::now();
        chooser_->end();
        delete chooser_;
        chooser_ = nullptr;
        return Clock::now() - before;
    }

    void TearDown() override {
        if (chooser_ != nullptr) {
            end();
        }
        if (model_) {
            Tolvane::IDeviceStatus& status = *model_;
            status.unsubscribe(&recorder_);
            model_.reset();
        }
        FakePrinterTest::TearDown();
    }

    size_t requestsOf(const std::string& path) const { return printer_.requestsTo(path); }

    Journal journal_;
    qmowsRetrieval* ws_ = nullptr;
    ScriptedBackEnd* rest_ = nullptr;
    std::unique_ptr<Tolvane::Printer> model_;
    Tolvane::UpdaterThread* thread_ = nullptr;
    TlwsRlxRetrievalManager* chooser_ = nullptr;
    StatusRecorder recorder_;
};

TEST_F(WSRetrievalEndToEndTest, ANewDeviceStatusRevisionReachesASubscriberOnceOnTheUpdaterThread) {
    const auto tree = [](int mod) { return discovery2({{"DeviceStatus", "/ds", mod}}); };
    startPrinter(script(bodies(kDiscoveryRoute, {tree(5), tree(5), tree(5), tree(6)}) + "," +
                        bodies("GET /ds", {deviceStatus("Awake"), deviceStatus("WithAlerts")}) + "," +
                        route(kWakePost, R"({"status": 200, "body": ""})")));
    build();
    thread_->start();
    ASSERT_TRUE(eventually([&] { return recorder_.count(PrinterStatusWithAlerts) == 1; }));
    EXPECT_EQ(chooser_->getState(), TlwsRlxRetrievalManager::kStateWebServices);
    EXPECT_EQ(journal_.count("rest.destroyed"), 1u) << "the REST side lost";
    // Two more polls with the same revision: no second notification.
    const size_t discoveries = requestsOf(kDiscoveryPath);
    ASSERT_TRUE(eventually([&] { return requestsOf(kDiscoveryPath) >= discoveries + 2; }));
    EXPECT_EQ(recorder_.count(PrinterStatusWithAlerts), 1u);
    EXPECT_EQ(requestsOf("/ds"), 2u);
    {
        std::lock_guard<std::mutex> guard(recorder_.mutex);
        ASSERT_FALSE(recorder_.threads.empty());
        for (const auto& id : recorder_.threads) {
            EXPECT_EQ(id, recorder_.threads.front()) << "one thread delivers";
            EXPECT_NE(id, std::this_thread::get_id());
        }
    }
    EXPECT_LT(end(), std::chrono::seconds(1));
}

TEST_F(WSRetrievalEndToEndTest, EndDuringAStalledTreeRequestIsPrompt) {
    const auto tree = [](int mod) { return discovery2({{"DeviceStatus", "/ds", mod}}); };
    startPrinter(script(bodies(kDiscoveryRoute, {tree(5), tree(6)}) + ",\"GET /ds\": [" +
                        jsonBody(deviceStatus("Awake")) + ", {\"delay\": 30, \"body\": \"\"}]," +
                        route(kWakePost, R"({"status": 200, "body": ""})")));
    build();
    thread_->start();
    ASSERT_TRUE(eventually([&] { return requestsOf("/ds") == 2; }));
    EXPECT_LT(end(), std::chrono::seconds(1));
}

}  // namespace
