// A whole printer model polled by a real updater thread through a real
// chooser over scripted back-ends: what subscribers hear, on which thread,
// and that disconnecting (also from inside a subscriber callback) is prompt
// and safe.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "printer/root/Printer.h"
#include "printer/status/IDeviceStatusSetter.h"
#include "support/Eventually.h"
#include "support/LogCapture.h"
#include "support/ScriptedBackEnd.h"
#include "support/ScriptedPrinterRig.h"
#include "support/StatusRecorder.h"
#include "updaterThread/TlwsRlxRetrievalManager.h"
#include "updaterThread/UpdaterThread.h"

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;
using Tolvane::TlwsRlxRetrievalManager;

// The create path of the client layer, with the web services silent on the
// first poll (the printer is then unreachable) and answering from the
// second on; REST never starts.
struct ConnectedPrinter : ScriptedPrinterRig {
    ConnectedPrinter() {
        ws->onUpdate = [this](ScriptedBackEnd& self) {
            workerId = std::this_thread::get_id();
            if (self.updates == 1) {
                self.deviceStatus->setTopLevelStatus(
                    OptionalEnum<PrinterStatus>(true, PrinterStatusUnreachable), false);
                return false;
            }
            return true;
        };
        rest->onStart = [](ScriptedBackEnd&) { return false; };
        thread->setPollingTime(20);
        thread->setChooser(chooser);
    }

    std::atomic<std::thread::id> workerId{};
};

TEST(PollingIntegrationTest, AnUnreachablePrinterIsReportedOnceThenTheWebServicesAreChosen) {
    LogCapture capture(kLogWarning);
    ConnectedPrinter p;
    StatusRecorder recorder;
    Tolvane::IDeviceStatus& status = *p.printer;
    status.subscribe(&recorder, Distance(5000, 9600u));

    p.thread->start();
    ASSERT_TRUE(
        eventually([&] { return p.chooser->getState() == TlwsRlxRetrievalManager::kStateWebServices; }));
    ASSERT_TRUE(eventually([&] { return p.ws->updates >= 4; }));
    {
        std::lock_guard<std::mutex> guard(recorder.mutex);
        EXPECT_EQ(recorder.statuses, std::vector<int32_t>{PrinterStatusUnreachable});
        ASSERT_EQ(recorder.threads.size(), 1u);
        EXPECT_EQ(recorder.threads[0], p.workerId.load());
        EXPECT_NE(recorder.threads[0], std::this_thread::get_id());
    }
    EXPECT_EQ(p.journal.count("rest.destroyed"), 1u);
    EXPECT_EQ(p.journal.count("rest.start"), 1u);

    const auto before = Clock::now();
    p.chooser->end();
    delete p.chooser;
    EXPECT_LT(Clock::now() - before, milliseconds(5000));
    EXPECT_EQ(p.journal.count("ws.destroyed"), 1u);
    status.unsubscribe(&recorder);
    p.printer.reset();
    LogCapture::flushPending();
    EXPECT_FALSE(capture.contains("ASSERT"));
}

TEST(PollingIntegrationTest, AClientMayDisconnectFromInsideASubscriberCallback) {
    LogCapture capture;
    ConnectedPrinter p;
    StatusRecorder recorder;
    recorder.hook = [&p](int32_t) {
        // The client layer's disconnect path, on the updater thread.
        p.chooser->end();
        delete p.chooser;
    };
    Tolvane::IDeviceStatus& status = *p.printer;
    status.subscribe(&recorder, Distance(5000, 9600u));

    p.thread->start();
    ASSERT_TRUE(eventually(
        [&] { return p.journal.count("rest.destroyed") == 1 && p.journal.count("ws.destroyed") == 1; }));
    const auto events = p.journal.events();
    EXPECT_EQ(std::count(events.begin(), events.end(), "rest.start"), 0);
    EXPECT_EQ(std::count(events.begin(), events.end(), "ws.update"), 1);
    EXPECT_TRUE(
        capture.contains("TlwsRlxRetrievalManager::checkForRlxOrTlwsConnection - Retrieval was ended during "
                         "update (probably during a "
                         "wake up)."));
    EXPECT_TRUE(capture.contains("UpdaterThread - Thread ended"));
    status.unsubscribe(&recorder);
    p.printer.reset();
}

}  // namespace
