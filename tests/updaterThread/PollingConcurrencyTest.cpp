// Client threads against the updater thread on one printer model: reads of
// every area while the back-end adds and writes, and a client request still
// running in the back-end the chooser is about to delete. Run under TSan.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "printer/ink/SlotGroupImpl.h"
#include "printer/ink/SlotImpl.h"
#include "printer/ink/SlotPHImpl.h"
#include "printer/maintenance/LiquidTankImpl.h"
#include "printer/maintenance/MaintenanceLog.h"
#include "printer/maintenance/PrintheadWiperImpl.h"
#include "printer/root/Printer.h"
#include "printer/status/IDeviceStatusSetter.h"
#include "printer/status/IIdentificationSetter.h"
#include "support/Eventually.h"
#include "support/LogCapture.h"
#include "support/ScriptedBackEnd.h"
#include "support/ScriptedPrinterRig.h"
#include "updaterThread/TlwsRlxRetrievalManager.h"
#include "updaterThread/UpdaterThread.h"

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;
using Tolvane::TlwsRlxRetrievalManager;

// The client layer's create path over two scripted back-ends.
struct PolledPrinter : ScriptedPrinterRig {
    // The thread is set up but not started, so that a test can script the back-ends first and then
    // call start().
    explicit PolledPrinter(uint32_t period) {
        thread->setPollingTime(period);
        thread->setChooser(chooser);
    }
    // The chooser is ended before it is deleted, because the updater thread may be in the middle
    // of a check. Afterwards the pointer is null: read the state beforehand, and call this only
    // once. The printer stays readable.
    void disconnect() {
        chooser->end();
        delete chooser;
        chooser = nullptr;
    }
};

// One poll that adds a little of everything and writes what exists.
bool addAndWrite(ScriptedBackEnd& b) {
    // The running poll is already counted, so the first one has n = 1. The different remainders
    // below spread additions over several polls and later turn them into lookups of what exists.
    const int n = b.updates;
    auto* drawer = b.inputDevices->getDrawer(n % 3);
    if (drawer == nullptr) {
        drawer = b.inputDevices->addDrawer(n % 3, 0, "tray");
    }
    // Six ids over three drawers: since 3 divides 6, an id meets the same drawer each time. Poll 4
    // and poll 10 both give input 4 and drawer 1.
    const OptionalEnum<IMediaSystemTypes::InputId> inputId(true, n % 6);
    if (b.inputDevices->getInputDevice(inputId) == nullptr) {
        b.inputDevices->addInputDevice(inputId, "in", OptionalEnum<IMediaSystemTypes::InputType>(true, 0),
                                       OptionalEnum<IMediaSystemTypes::InstallationType>(true, 0), drawer);
    }
    const OptionalEnum<IMediaSystemTypes::OutputId> outputId(true, n % 4);
    if (b.outputDevices->getOutputDevice(outputId) == nullptr) {
        b.outputDevices->addOutputDevice(outputId, "out",
                                         OptionalEnum<IMediaSystemTypes::OutputDeviceType>(true, 0),
                                         OptionalEnum<IMediaSystemTypes::InstallationType>(true, 0));
    }
    const OptionalEnum<IMediaSystemStatus::CuttingDeviceIdentifier> cutterId(true, n % 2);
    if (b.cuttingDevices->getCuttingDevice(cutterId) == nullptr) {
        b.cuttingDevices->addCuttingDevice(
            cutterId, OptionalEnum<IMediaSystemStatus::CuttingDeviceType>(true, 0), "cutter", {});
    }
    // These three lists are added to without a lookup. Using n itself keeps the ids distinct, and
    // the limit ends the growth after ids 1 to 39.
    if (n < 40) {
        auto* slot = new Tolvane::SlotImpl();
        // The id is set before the slot is added, because a client thread can see the slot as soon
        // as it is in the list. The group and the head follow the same order.
        slot->setId(n);
        b.slots->addSlot(slot);
        auto* group = new Tolvane::SlotGroupImpl();
        group->setId(n);
        b.slotGroups->addSlotGroup(group);
        auto* head = new Tolvane::SlotPHImpl();
        head->setId(n);
        b.printheadSlots->addSlotPH(head);
    }
    // Leaves the element's content alone; the calls are there to look up or add an element while
    // clients read the same lists. The keys repeat: five tank names, and wipers 1 to 3.
    auto noFill = [](auto&) {};
    Tolvane::updateMaintenanceElement<Tolvane::LiquidTankImpl>(*b.liquidTanks, "tank" + std::to_string(n % 5),
                                                               noFill, nullptr, dumpLiquidTank, "P");
    Tolvane::updateMaintenanceElement<Tolvane::PrintheadWiperImpl>(
        *b.printheadWipers, OptionalEnum<Tolvane::IPrinterMaintenanceTypes::WiperIdentifier>(true, 1 + n % 3),
        noFill, nullptr, dumpWiper, "P");
    // Odd and even polls give different values, so consecutive polls really change the status and
    // the subscriber has something to be told.
    b.deviceStatus->setTopLevelStatus(
        OptionalEnum<PrinterStatus>(true, n % 2 == 0 ? PrinterStatusAwake : PrinterStatusSleep), false);
    b.mediaSystem->setMediaSystemStatus(OptionalEnum<MediaSystemStatus>(true, n % 7));
    b.mediaSystem->setCutterEnabled(n % 2 == 0);
    b.identification->setModelName(n % 2 == 0 ? "even" : "odd");
    return true;
}

// Reads every area the way a client does, giving back what it takes.
void readEverything(Tolvane::Printer& printer) {
    std::vector<IMediaSystemStatus::IInputDevice*> inputs;
    printer.getInputDevices(inputs);
    for (auto* device : inputs) {
        // A snapshot goes back to the object that made it, here and for the cutters, slots, tanks
        // and device status below.
        device->deleteSnapshot(device->getSnapshot());
        if (auto* drawer = device->getDrawer()) {
            drawer->getInputDevices();
        }
    }
    std::vector<IMediaSystemStatus::IDrawer*> drawers;
    printer.getDrawers(drawers);
    std::vector<IMediaSystemStatus::IOutputDevice*> outputs;
    printer.getOutputDevices(outputs);
    std::vector<IMediaSystemStatus::ICuttingDevice*> cutters;
    printer.getCuttingDevices(cutters);
    for (auto* cutter : cutters) {
        cutter->deleteSnapshot(cutter->getSnapshot());
    }
    std::vector<IInkSystemStatus::ISlot*> slots;
    printer.getSlots(slots);
    for (auto* slot : slots) {
        slot->deleteSnapshot(slot->getSnapshot());
    }
    std::vector<IInkSystemStatus::ISlotGroup*> groups;
    printer.getSlotGroups(groups);
    std::vector<IPrintheadsSystem::IPrintheadSlot*> heads;
    printer.getPrintheadSlots(heads);
    // Head 7 exists only from the seventh poll on, so this lookup can run both before and after it
    // is added.
    printer.findPrintheadSlot(7);
    std::vector<Tolvane::IPrinterMaintenanceStatus::ILiquidTankElement*> tanks;
    printer.getLiquidTanks(tanks);
    for (auto* tank : tanks) {
        tank->deleteSnapshot(tank->getSnapshot());
    }
    std::vector<Tolvane::IPrinterMaintenanceStatus::IPrintheadWiperElement*> wipers;
    printer.getPrintheadWipers(wipers);
    std::vector<Tolvane::IPrinterMaintenanceStatus::ICartridgeElement*> cartridges;
    printer.getCartridges(cartridges);
    printer.getMediaSystemStatus();
    printer.isCutterEnabled();
    printer.getModelName();
    Tolvane::IDeviceStatus& status = printer;
    auto* snapshot = status.getSnapshot();
    snapshot->getStatusOverview()->getMostRelevantStatus();
    // Given back last, since the overview read above was obtained from this snapshot.
    status.deleteSnapshot(snapshot);
}

// Gives each snapshot it receives back to the device status it came from. The counter is atomic so
// that the test can read it whatever thread delivers the call.
class CountingStatusSubscriber : public Tolvane::IDeviceStatus::IDeviceStatusSubscriber {
public:
    void onStatusChange(Tolvane::IDeviceStatus::IStatusSnapshot* snapshot) override {
        ++calls;
        snapshot->getDeviceStatus()->deleteSnapshot(snapshot);
    }
    std::atomic<int> calls{0};
};

TEST(PollingConcurrencyTest, ClientsReadEveryAreaWhileTheUpdaterAddsAndWrites) {
    LogCapture capture(kLogError);
    PolledPrinter p(0);
    p.ws->onUpdate = addAndWrite;
    CountingStatusSubscriber subscriber;
    Tolvane::IDeviceStatus& status = *p.printer;
    // Subscribed before the thread starts, so the changes of the first polls are not missed.
    status.subscribe(&subscriber, Distance(5000, 9600u));

    const int kPolls = 150;
    std::atomic<bool> done{false};
    std::vector<std::thread> clients;
    for (int i = 0; i < 2; ++i) {
        clients.emplace_back([&] {
            while (!done) {
                readEverything(*p.printer);
            }
        });
    }
    p.thread->start();
    // The result is only kept here and asserted after the joins: leaving the test now would
    // destroy joinable threads, which terminates the process.
    const bool polled = eventually([&] { return p.ws->updates >= kPolls; });
    // The clients are still reading while the chooser is ended and deleted; done is set only
    // afterwards.
    p.disconnect();
    done = true;
    for (auto& client : clients) {
        client.join();
    }
    ASSERT_TRUE(polled);
    EXPECT_GT(subscriber.calls.load(), 0);
    std::vector<IMediaSystemStatus::IInputDevice*> inputs;
    p.printer->getInputDevices(inputs);
    // 150 polls run through n % 6 many times, so each of the six ids must have been added, and
    // none of them twice.
    EXPECT_EQ(inputs.size(), 6u);
    // Both the reference and the subscription belong to the printer, so this has to come before
    // the reset.
    status.unsubscribe(&subscriber);
    // The printer is destroyed and the pending lines are flushed before the search, so that a
    // complaint logged while it is torn down is already in the capture.
    p.printer.reset();
    LogCapture::flushPending();
    EXPECT_FALSE(capture.contains("still references"));
}

// A paper-list request that stays inside the back-end until released, and
// journals when it leaves.
class BlockingPaperListGetter : public Tolvane::IPaperListGetter {
public:
    explicit BlockingPaperListGetter(Journal& journal) : journal_(journal) {}
    void getPaperList(IPaperListStatus::PaperList&, const IPaperListStatus::LocaleFilter&) override {
        // Both flags are guarded by this mutex and stay true once set. It therefore serves one
        // blocking request; after release() a further call would pass straight through.
        std::unique_lock<std::mutex> lock(mutex_);
        inside_ = true;
        changed_.notify_all();
        // The wait gives up the mutex, which lets waitUntilInside() see inside_. Because the flag
        // is tested first, a release that came earlier is not lost.
        changed_.wait(lock, [this] { return released_; });
        // Journalled before the call returns, so its place in the journal can be compared with
        // that of the deletion.
        journal_.add("rest.paperList.left");
    }
    void getCategoryList(IPaperListStatus::CategoryList&) override {}
    bool doImportPaperPreset(const char*, int32_t&) override { return false; }
    bool checkImportStatus(int32_t&) override { return false; }

    bool waitUntilInside() {
        std::unique_lock<std::mutex> lock(mutex_);
        // Gives false if no request has entered within three seconds, and returns at once if one
        // is already inside.
        return changed_.wait_for(lock, milliseconds(3000), [this] { return inside_; });
    }
    void release() {
        {
            // Setting the flag under the mutex keeps it from falling between the waiter's test and
            // its sleep, where the notification would be missed.
            std::lock_guard<std::mutex> guard(mutex_);
            released_ = true;
        }
        changed_.notify_all();
    }

private:
    Journal& journal_;
    std::mutex mutex_;
    std::condition_variable changed_;
    bool inside_ = false;
    bool released_ = false;
};

TEST(PollingConcurrencyTest, DeletingTheLoserWaitsForAClientRequestInsideIt) {
    LogCapture capture(kLogError);
    PolledPrinter p(20);
    BlockingPaperListGetter restPapers(p.journal);
    // Installed before the thread starts, so the model finds this getter as soon as it is switched
    // to REST.
    p.rest->getters.paperList = &restPapers;
    // Declared out here because the updater thread starts it inside onStart while the test body
    // joins it.
    std::thread client;
    // First period: the web services are silent and the model goes to REST;
    // a client request enters REST's paper list before REST reports that it
    // does not start. Second period: the web services answer.
    p.ws->onUpdate = [](ScriptedBackEnd& self) { return self.updates >= 2; };
    p.rest->onStart = [&](ScriptedBackEnd&) {
        // This assignment may happen only once, as assigning to a joinable thread terminates the
        // process. The web services answer in the second period, so REST is not started again.
        client = std::thread([&] {
            IPaperListStatus::PaperList papers;
            p.printer->getPaperList(papers, {});
        });
        // Holds the updater thread until the request is inside; only then is the failed start
        // reported, which leads to the next period.
        restPapers.waitUntilInside();
        return false;
    };

    p.thread->start();
    ASSERT_TRUE(eventually([&] { return p.journal.count("rest.start") == 1; }));
    // Five periods of 20 ms: enough for a second web service update to appear in the journal if
    // the hand-over did not wait.
    std::this_thread::sleep_for(milliseconds(100));
    // The hand-over to the web services waits for the request.
    EXPECT_EQ(p.journal.count("ws.update"), 1u);
    EXPECT_EQ(p.journal.count("rest.destroyed"), 0u);
    // Must come before the join, since the client thread cannot finish until the getter lets it
    // go.
    restPapers.release();
    ASSERT_TRUE(eventually([&] { return p.journal.count("rest.destroyed") == 1; }));
    client.join();
    const auto events = p.journal.events();
    // If the request had not been journalled, the first search would give end(), which is not less
    // than any position, and the check would fail.
    EXPECT_LT(std::find(events.begin(), events.end(), "rest.paperList.left"),
              std::find(events.begin(), events.end(), "rest.destroyed"));
    // Read before disconnect(), which deletes the chooser.
    EXPECT_EQ(p.chooser->getState(), TlwsRlxRetrievalManager::kStateWebServices);
    p.disconnect();
    p.printer.reset();
}

}  // namespace
