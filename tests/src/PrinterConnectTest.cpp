// Connecting a printer through the exports against the fake printer: what a
// client subscriber hears, what the creator's handle holds while and after a
// first walk that left trees unread, and when the collections of a tree the
// first walk could not read reach the client.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <list>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "src/registry/PrinterControllerList.h"
#include "support/DisconnectGuard.h"
#include "support/Eventually.h"
#include "tests/legacy/PolledAgentFixture.h"
#include "tests/src/PrinterHandles.h"
#include "tests/src/PrinterScripts.h"
#include "updaterThread/RegistryFinisher.h"
#include "vrelkit/PrinterVrel/core/VrelLog.h"
#include "ws/support/JobQueueTestSupport.h"
#include "ws/support/WsRetrievalTestSupport.h"
#include "zvtlhost/IAlertsManagerObserverVrel.h"
#include "zvtlhost/IDeviceStatusVrel.h"
#include "zvtlhost/IIdentificationVrel.h"
#include "zvtlhost/IInkSystemStatusVrel.h"
#include "zvtlhost/IJobQueueSystemStatusVrel.h"
#include "zvtlhost/IMediaSystemStatusVrel.h"
#include "zvtlhost/IPaperListStatusVrel.h"
#include "zvtlhost/IPrinterMaintenanceStatusVrel.h"
#include "zvtlhost/IPrintheadsSystemVrel.h"
#include "zvtlhost/LegacyPrinters.h"
#include "zvtlhost/PrinterConnections.h"

namespace {

using Tolvane::PrinterControllerList;

std::string replaced(std::string text, const std::string& from, const std::string& to) {
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

// Counts the calls of each kind of client subscriber.
struct Counter : IDeviceStatusVrel::IDeviceStatusSubscriber,
                 IInkSystemStatusVrel::ISlot::IStatusSubscriber,
                 IPrintheadsSystemVrel::IPrintheadSlot::IPrintheadStatusSubscriber,
                 IMediaSystemStatusVrel::IStatusSubscriber {
    void onStatusChange(IDeviceStatusVrel::IStatusSnapshot*) override { ++status; }
    void onStatusChange(IInkSystemStatusVrel::ISlotSnapshot*) override { ++ink; }
    void onStatusChange(IPrintheadsSystemVrel::IPrintheadSlotSnapshot*) override { ++printhead; }
    void onDrawerStatusChange(IMediaSystemStatusVrel::IDrawerSnapshot*) override { ++media; }
    void onInputStatusChange(IMediaSystemStatusVrel::IInputDeviceSnapshot*) override { ++input; }
    void onOutputStatusChange(IMediaSystemStatusVrel::IOutputDeviceSnapshot*) override { ++media; }
    void onCuttingDeviceStatusChange(IMediaSystemStatusVrel::ICuttingDeviceSnapshot*) override { ++media; }
    std::atomic<int> status{0};
    std::atomic<int> ink{0};
    std::atomic<int> printhead{0};
    std::atomic<int> input{0};
    std::atomic<int> media{0};  // any other media-system call
};

// The trees whose client collections a walk builds.
enum class Tree { None, Ink, Media, Printheads };

// The client's collections of one printer, as its client reads them.
struct Collections {
    explicit Collections(PrinterVrelHandle& h) {
        h.inkSystem->getSlots(slots);
        h.inkSystem->getSlotGroups(groups);
        h.printheadsSystem->getPrintheadSlots(heads);
        h.mediaSystem->getInputDevices(inputs);
        h.mediaSystem->getDrawers(drawers);
        h.mediaSystem->getOutputDevices(outputs);
        h.mediaSystem->getCuttingDevices(cutters);
    }
    // Whether the collections of tree hold what the fake printer lists
    // (the media system: one drawer with one roll).
    bool built(Tree tree) const {
        switch (tree) {
            case Tree::Ink:
                return slots.size() == 1 && groups.size() == 1;
            case Tree::Media:
                return inputs.size() == 1 && drawers.size() == 1;
            case Tree::Printheads:
                return heads.size() == 1;
            case Tree::None:
                break;
        }
        return false;
    }
    // The same client objects as other in the collections of tree.
    bool sameAs(const Collections& other, Tree tree) const {
        switch (tree) {
            case Tree::Ink:
                return slots == other.slots && groups == other.groups;
            case Tree::Media:
                return inputs == other.inputs && drawers == other.drawers && outputs == other.outputs &&
                       cutters == other.cutters;
            case Tree::Printheads:
                return heads == other.heads;
            case Tree::None:
                break;
        }
        return false;
    }
    std::vector<IInkSystemStatusVrel::ISlot*> slots;
    std::vector<IInkSystemStatusVrel::ISlotGroup*> groups;
    std::vector<IPrintheadsSystemVrel::IPrintheadSlot*> heads;
    std::vector<IMediaSystemStatusVrel::IInputDevice*> inputs;
    std::vector<IMediaSystemStatusVrel::IDrawer*> drawers;
    std::vector<IMediaSystemStatusVrel::IOutputDevice*> outputs;
    std::vector<IMediaSystemStatusVrel::ICuttingDevice*> cutters;
};

constexpr Tree kCollectionTrees[] = {Tree::Ink, Tree::Media, Tree::Printheads};

// Whether the client's device status of handle says every tree was read.
bool allTreesRead(PrinterVrelHandle& handle) {
    IDeviceStatusVrel::IStatusSnapshot* snapshot = handle.deviceStatus->getSnapshot();
    const bool read = snapshot->getStatusOverview()->isAllTreesRead();
    handle.deviceStatus->deleteSnapshot(snapshot);
    return read;
}

bool allInterfacesSet(const PrinterVrelHandle& h) {
    return h.identification != nullptr && h.deviceStatus != nullptr && h.alertsObserver != nullptr &&
           h.mediaSystem != nullptr && h.inkSystem != nullptr && h.printheadsSystem != nullptr &&
           h.paperList != nullptr && h.jobQueueSystem != nullptr && h.maintenance != nullptr;
}

// The nine interface pointers of a handle, equal when each is.
bool sameInterfaces(const PrinterVrelHandle& a, const PrinterVrelHandle& b) {
    return a.identification == b.identification && a.deviceStatus == b.deviceStatus &&
           a.alertsObserver == b.alertsObserver && a.mediaSystem == b.mediaSystem &&
           a.inkSystem == b.inkSystem && a.printheadsSystem == b.printheadsSystem &&
           a.paperList == b.paperList && a.jobQueueSystem == b.jobQueueSystem &&
           a.maintenance == b.maintenance;
}

class PrinterConnectTest : public FakePrinterTest {
protected:
    // Every tree but the alerts (and the paper list and job queues), so the
    // first walk leaves trees unread; from the eighth poll on the device
    // status, the ink slot and the printhead slot change once.
    void startScriptedPrinter() {
        const auto tree = [](int mod) {
            return discovery2({{"Identification", "/id", 1},
                               {"InkSystem", "/ink", mod},
                               {"MediaSystem", "/media", 1},
                               {"PrintheadsStatus", "/ph", mod},
                               {"DeviceStatus", "/ds", mod}});
        };
        const std::string ink = oneLineFixture("inksystem2.xml");
        const std::string printheads = oneLineFixture("printheads2.xml");
        startPrinter(script(
            bodies(kDiscoveryRoute,
                   {tree(1), tree(1), tree(1), tree(1), tree(1), tree(1), tree(1), tree(2)}) +
            "," + bodies("GET /ds", {deviceStatusDocument("Awake"), deviceStatusDocument("WithAlerts")}) +
            "," +
            bodies("GET /ink",
                   {ink, replaced(ink, "<tlws:LevelPercentage>25<", "<tlws:LevelPercentage>20<")}) +
            "," + bodies("GET /ph", {printheads, replaced(printheads, "PH-1", "PH-2")}) + "," +
            bodies("GET /id", {identification2("<tlws:ModelName>M</tlws:ModelName>", "-")}) + "," +
            bodies("GET /media", {oneLineFixture("mediasystem2.xml")}) + "," +
            route(kWakePost, R"({"status": 200, "body": ""})")));
    }

    // Waits until the first walk has built the client's slot lists.
    static bool slotsBuilt(PrinterVrelHandle& handle, std::vector<IInkSystemStatusVrel::ISlot*>& slots,
                           std::vector<IPrintheadsSystemVrel::IPrintheadSlot*>& heads) {
        IInkSystemStatusVrel* ink = handle.inkSystem;
        IPrintheadsSystemVrel* printheads = handle.printheadsSystem;
        return eventually([&] {
            ink->getSlots(slots);
            printheads->getPrintheadSlots(heads);
            return slots.size() == 1 && heads.size() == 1;
        });
    }
};

TEST_F(PrinterConnectTest, EachChangeReachesAClientSubscriberOnceAndUnreadTreesKeepTheCreatorsInterfaces) {
    startScriptedPrinter();
    Counter counter;
    PrinterVrelHandle creator = handleFor(address());
    ASSERT_TRUE(printerCreateVrel(&creator));
    DisconnectGuard creatorConnected([&] { return printerDisconnectVrel(&creator); });
    IInkSystemStatusVrel* inkSystem = creator.inkSystem;
    IPrintheadsSystemVrel* printheadsSystem = creator.printheadsSystem;
    IDeviceStatusVrel* status = creator.deviceStatus;
    std::vector<IInkSystemStatusVrel::ISlot*> slots;
    std::vector<IPrintheadsSystemVrel::IPrintheadSlot*> heads;
    ASSERT_TRUE(slotsBuilt(creator, slots, heads));
    EXPECT_NE(creator.alertsObserver, nullptr);
    EXPECT_NE(creator.identification, nullptr);
    EXPECT_EQ(creator.deviceStatus, status);
    EXPECT_EQ(creator.inkSystem, inkSystem);
    EXPECT_NE(creator.mediaSystem, nullptr);
    EXPECT_EQ(creator.printheadsSystem, printheadsSystem);
    EXPECT_NE(creator.paperList, nullptr);
    EXPECT_NE(creator.jobQueueSystem, nullptr);
    EXPECT_NE(creator.maintenance, nullptr);

    PrinterVrelHandle later = handleFor(address());
    ASSERT_TRUE(printerCreateVrel(&later));
    DisconnectGuard laterConnected([&] { return printerDisconnectVrel(&later); });
    EXPECT_TRUE(sameInterfaces(later, creator));

    ASSERT_TRUE(status->subscribe(&counter));
    ASSERT_TRUE(slots[0]->subscribe(&counter));
    ASSERT_TRUE(heads[0]->subscribe(&counter));
    const int statusBefore = counter.status;
    ASSERT_TRUE(eventually([&] { return counter.ink == 1 && counter.printhead == 1; }));
    // A few more polls of the same revisions tell nothing new.
    const size_t discoveries = printer_.requestsTo(kDiscoveryPath);
    ASSERT_TRUE(eventually([&] { return printer_.requestsTo(kDiscoveryPath) >= discoveries + 3; }));
    EXPECT_EQ(counter.status - statusBefore, 1);
    EXPECT_EQ(counter.ink, 1);
    EXPECT_EQ(counter.printhead, 1);

    status->unsubscribe(&counter);
    slots[0]->unsubscribe(&counter);
    heads[0]->unsubscribe(&counter);
    EXPECT_TRUE(laterConnected.now());
    EXPECT_TRUE(creatorConnected.now());
}

// The library writes a handle only inside the create: a creator that left
// (and freed its handle) before the first walk is not written (the address
// sanitizer sees any write).
TEST_F(PrinterConnectTest, ACreatorGoneBeforeTheFirstWalkIsNotWritten) {
    startScriptedPrinter();
    auto creator = std::make_unique<PrinterVrelHandle>(handleFor(address()));
    ASSERT_TRUE(printerCreateVrel(creator.get()));
    PrinterVrelHandle later = handleFor(address());
    ASSERT_TRUE(printerCreateVrel(&later));
    ASSERT_TRUE(printerDisconnectVrel(creator.get()));
    creator.reset();
    std::vector<IInkSystemStatusVrel::ISlot*> slots;
    std::vector<IPrintheadsSystemVrel::IPrintheadSlot*> heads;
    ASSERT_TRUE(slotsBuilt(later, slots, heads));
    EXPECT_NE(later.alertsObserver, nullptr);
    EXPECT_TRUE(printerDisconnectVrel(&later));
}

// The creating thread reads every field of its handle while the first walk
// runs and after it has left trees unread (the alerts, paper list and job
// queues, which the printer does not list): no thread of the library writes
// the handle (the thread sanitizer sees any write), every pointer stays, and
// the interfaces of the trees not read answer as an empty model.
TEST_F(PrinterConnectTest, TheCreatorsHandleIsNeverWrittenAfterTheCreate) {
    startScriptedPrinter();
    PrinterVrelHandle h = handleFor(address());
    ASSERT_TRUE(printerCreateVrel(&h));
    const PrinterVrelHandle created = h;
    EXPECT_TRUE(allInterfacesSet(created));
    // Until the second poll's Discovery request: the first walk is over.
    size_t reads = 0;
    while (printer_.requestsTo(kDiscoveryPath) < 2) {
        const PrinterVrelHandle now = h;
        ASSERT_TRUE(sameInterfaces(now, created));
        ASSERT_EQ(now.connection.url, address());
        ++reads;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    EXPECT_GT(reads, 0u);
    const PrinterVrelHandle walked = h;
    EXPECT_TRUE(sameInterfaces(walked, created));
    EXPECT_TRUE(Collections(h).built(Tree::Ink)) << "the first walk read the ink system";
    EXPECT_FALSE(allTreesRead(h));
    EXPECT_TRUE(h.alertsObserver->alerts("").empty());
    std::vector<IPaperListStatusVrel::IPaper*> papers;
    h.paperList->getPaperList(papers);
    EXPECT_TRUE(papers.empty());
    EXPECT_TRUE(h.jobQueueSystem->getJobQueues("").empty());

    PrinterVrelHandle later = handleFor(address());
    ASSERT_TRUE(printerCreateVrel(&later));
    EXPECT_TRUE(sameInterfaces(later, created));
    EXPECT_TRUE(printerDisconnectVrel(&later));
    EXPECT_TRUE(printerDisconnectVrel(&h));
}

// One of the three trees with client collections fails in the first poll
// only (or none, the control): its collections are empty after the first
// walk and built at the end of the poll that reads it, while the others stay
// the objects the first walk built; each later change reaches a subscriber
// of every collection once, and the handle keeps its pointers.
TEST_F(PrinterConnectTest, ATreeTheFirstWalkCouldNotReadReachesTheClientAtThePollThatReadsIt) {
    struct Case {
        const char* name;
        Tree failing;
        const char* path;  // its route
    };
    const Case cases[] = {
        {"no failure", Tree::None, ""},
        {"ink system", Tree::Ink, "/ink"},
        {"media system", Tree::Media, "/media"},
        {"printheads", Tree::Printheads, "/ph"},
    };
    // The Discovery request at which every tree changes: after the
    // subscriptions, with slack for a loaded machine.
    constexpr size_t kChange = 25;
    const std::string ink = oneLineFixture("inksystem2.xml");
    const std::string media = oneLineFixture("mediasystem2.xml");
    const std::string printheads = oneLineFixture("printheads2.xml");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The failing route answers 503 first, then (slowly, so that the
        // client is seen waiting for it) the document.
        const auto tree = [&](const char* key, const std::string& first, const std::string& changed) {
            if (std::string(key) != std::string("GET ") + c.path) {
                return bodies(key, {first, changed});
            }
            return "\"" + std::string(key) + "\": [{\"status\": 503}, {\"body\": " + jsonText(first) +
                   ", \"delay\": 0.5}, " + jsonBody(changed) + "]";
        };
        std::vector<std::string> discoveries;
        for (size_t i = 1; i <= kChange; ++i) {
            const int mod = i < kChange ? 1 : 2;
            discoveries.push_back(discovery2({{"Identification", "/id", 1},
                                              {"InkSystem", "/ink", mod},
                                              {"MediaSystem", "/media", mod},
                                              {"PrintheadsStatus", "/ph", mod},
                                              {"DeviceStatus", "/ds", mod}}));
        }
        startPrinter(script(
            bodies(kDiscoveryRoute, discoveries) + "," +
            bodies("GET /ds", {deviceStatusDocument("Awake"), deviceStatusDocument("WithAlerts")}) + "," +
            tree("GET /ink", ink, replaced(ink, "<tlws:LevelPercentage>25<", "<tlws:LevelPercentage>20<")) +
            "," + tree("GET /ph", printheads, replaced(printheads, "PH-1", "PH-2")) + "," +
            tree("GET /media", media,
                 replaced(media, "<tlws:Value>45</tlws:Value>", "<tlws:Value>40</tlws:Value>")) +
            "," + bodies("GET /id", {identification2("<tlws:ModelName>M</tlws:ModelName>", "-")})));
        Counter counter;
        PrinterVrelHandle h = handleFor(address());
        h.connection.treeMask = 0x81E;  // the five trees the printer lists
        ASSERT_TRUE(printerCreateVrel(&h));
        DisconnectGuard connected([&] { return printerDisconnectVrel(&h); });
        const PrinterVrelHandle created = h;

        // The second poll has begun (for a failing tree: it waits for its
        // reply), so the first walk is over.
        ASSERT_TRUE(eventually([&] {
            return c.failing == Tree::None ? printer_.requestsTo(kDiscoveryPath) >= 2
                                           : printer_.requestsTo(c.path) == 2;
        }));
        const Collections first(h);
        for (Tree t : kCollectionTrees) {
            EXPECT_EQ(first.built(t), t != c.failing) << static_cast<int>(t);
        }
        // The poll after it has begun: the one that read the tree is over.
        const size_t discoveries2 = printer_.requestsTo(kDiscoveryPath);
        ASSERT_TRUE(eventually([&] { return printer_.requestsTo(kDiscoveryPath) > discoveries2; }));
        EXPECT_TRUE(allTreesRead(h));
        const Collections read(h);
        for (Tree t : kCollectionTrees) {
            EXPECT_TRUE(read.built(t)) << static_cast<int>(t);
            if (t != c.failing) {
                EXPECT_TRUE(read.sameAs(first, t)) << static_cast<int>(t);
            }
        }
        ASSERT_TRUE(read.built(Tree::Ink) && read.built(Tree::Media) && read.built(Tree::Printheads));

        ASSERT_TRUE(h.deviceStatus->subscribe(&counter));
        ASSERT_TRUE(read.slots[0]->subscribe(&counter));
        ASSERT_TRUE(read.heads[0]->subscribe(&counter));
        ASSERT_TRUE(read.inputs[0]->subscribe(&counter));
        ASSERT_LT(printer_.requestsTo(kDiscoveryPath), kChange) << "subscribed after the change";
        ASSERT_TRUE(eventually([&] {
            return counter.status == 1 && counter.ink == 1 && counter.printhead == 1 && counter.input == 1;
        }));
        // A few more polls of the same revisions tell nothing new.
        const size_t discoveries3 = printer_.requestsTo(kDiscoveryPath);
        ASSERT_TRUE(eventually([&] { return printer_.requestsTo(kDiscoveryPath) >= discoveries3 + 3; }));
        EXPECT_EQ(counter.status, 1);
        EXPECT_EQ(counter.ink, 1);
        EXPECT_EQ(counter.printhead, 1);
        EXPECT_EQ(counter.input, 1);
        EXPECT_EQ(counter.media, 0);
        const Collections last(h);
        for (Tree t : kCollectionTrees) {
            EXPECT_TRUE(last.sameAs(read, t)) << static_cast<int>(t);
        }
        EXPECT_TRUE(sameInterfaces(h, created));

        h.deviceStatus->unsubscribe(&counter);
        read.slots[0]->unsubscribe(&counter);
        read.heads[0]->unsubscribe(&counter);
        read.inputs[0]->unsubscribe(&counter);
        EXPECT_TRUE(connected.now());
    }
}

// Disconnects once, from the first callback that calls run, and tells what
// the disconnect returned.
struct DisconnectOnce {
    bool run() {
        if (called.exchange(true)) {
            return false;
        }
        result = disconnect();
        return true;
    }
    std::function<bool()> disconnect;
    std::atomic<bool> called{false};
    std::atomic<bool> result{false};
};

// The last disconnect from a device-status callback, on the printer's own
// updater thread: it succeeds, and the printer is freed once the callback
// has returned (the address sanitizer sees any use after).
TEST_F(PrinterConnectTest, TheLastDisconnectFromAStatusCallbackFreesThePrinterAfterIt) {
    struct Disconnecting : IDeviceStatusVrel::IDeviceStatusSubscriber {
        void onStatusChange(IDeviceStatusVrel::IStatusSnapshot* snapshot) override {
            if (once.run()) {
                // Still valid here: freed only after this callback.
                snapshot->getStatusOverview()->getMostRelevantStatus();
            }
        }
        DisconnectOnce once;
    };
    startScriptedPrinter();
    const size_t threads = legacy_test::settledThreadCount();
    for (bool byAddress : {false, true}) {
        SCOPED_TRACE(byAddress ? "by address" : "by handle");
        PrinterVrelHandle handle = handleFor(address());
        Disconnecting subscriber;
        subscriber.once.disconnect = [&] {
            return byAddress ? printerDisconnect(address()) : printerDisconnectVrel(&handle);
        };
        ASSERT_TRUE(printerCreateVrel(&handle));
        // Disconnected by the callback; by the guard only when it did not come.
        DisconnectGuard connected([&] { return subscriber.once.run(); });
        ASSERT_TRUE(handle.deviceStatus->subscribe(&subscriber));
        ASSERT_TRUE(eventually([&] { return subscriber.once.called.load(); }));
        // The polling thread ends by itself once the objects are freed.
        EXPECT_TRUE(eventually([&] { return legacy_test::threadCount() == threads; }));
        EXPECT_TRUE(subscriber.once.result);
        EXPECT_EQ(PrinterControllerList::instance().entriesOf(address()), 0u);
    }
    // That thread was never joined: taking the client log's lock orders its
    // last records before the log is destroyed at exit.
    lockVrelLog();
    flushVrelLogRecords();
}

// A printer with one job queue, read by a handle with only that tree: from
// the second read on, its job changes at each poll for some seconds (between
// Processing and Printing), so a subscriber made after the first read hears
// of a change.
class PrinterJobQueueTest : public PrinterConnectTest {
protected:
    void SetUp() override {
        PrinterConnectTest::SetUp();
        startPrinter(jobQueueScript());
        // A finisher left running by an earlier test would count as a thread.
        Tolvane::RegistryFinisher::instance().drain();
        threads_ = legacy_test::settledThreadCount();
        before_ = PrinterControllerList::instance().counters();
    }

    PrinterVrelHandle handle_ = jobQueueHandle();
    static PrinterVrelHandle jobQueueHandle() {
        PrinterVrelHandle handle = handleFor("");
        handle.connection.treeMask = 0x40;
        return handle;
    }

    // Connects handle_ and waits for the printer's one queue.
    IJobQueueSystemStatusVrel::IJobQueue* connectQueue() {
        handle_.connection.url = address();
        EXPECT_TRUE(printerCreateVrel(&handle_));
        std::vector<IJobQueueSystemStatusVrel::IJobQueue*> queues;
        EXPECT_TRUE(eventually([&] {
            queues = handle_.jobQueueSystem->getJobQueues("");
            return queues.size() == 1;
        }));
        return queues.empty() ? nullptr : queues[0];
    }

    // Once the finisher's work is done: one printer built and freed, its
    // polling thread, the finisher and the job model's workers ended, the
    // finisher by itself (no drain before the count).
    void expectFreed() {
        EXPECT_TRUE(eventually([&] { return legacy_test::threadCount() == threads_; }));
        Tolvane::RegistryFinisher::instance().drain();
        const PrinterControllerList::Counters after = PrinterControllerList::instance().counters();
        EXPECT_EQ(after.builds - before_.builds, 1u);
        EXPECT_EQ(after.teardowns - before_.teardowns, 1u);
        EXPECT_EQ(PrinterControllerList::instance().entriesOf(address()), 0u);
        EXPECT_TRUE(eventually([&] { return legacy_test::threadCount() == threads_; }));
    }

    size_t threads_ = 0;
    PrinterControllerList::Counters before_;
};

// The last disconnect from a job-queue callback, on the job model's queue
// worker: it succeeds, and the finisher frees the printer (its job queues
// and their workers included) only once the callback has returned: after a
// pause the callback still uses its queue and its changes.
TEST_F(PrinterJobQueueTest, TheLastDisconnectFromAJobQueueCallbackFreesThePrinterAfterIt) {
    struct Disconnecting : IJobQueueSystemStatusVrel::IJobQueue::IJobQueueStatusSubscriber {
        void onQueueChange(uint64_t, IJobQueueSystemStatusVrel::QueueType,
                           const std::list<IJobQueueChange*>& changes) override {
            if (!once.run()) {
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            for (IJobQueueChange* change : changes) {
                uuids.push_back(change->getJobUuid());
            }
            name = queue->getName();
            returned = true;
        }
        DisconnectOnce once;
        IJobQueueSystemStatusVrel::IJobQueue* queue = nullptr;
        std::vector<std::string> uuids;  // written before returned
        std::string name;
        std::atomic<bool> returned{false};
    };
    for (bool byAddress : {false, true}) {
        SCOPED_TRACE(byAddress ? "by address" : "by handle");
        before_ = PrinterControllerList::instance().counters();
        Disconnecting subscriber;
        subscriber.once.disconnect = [&] {
            return byAddress ? printerDisconnect(address()) : printerDisconnectVrel(&handle_);
        };
        subscriber.queue = connectQueue();
        // Disconnected by the callback; by the guard only when it did not come.
        DisconnectGuard connected([&] { return subscriber.once.run(); });
        ASSERT_NE(subscriber.queue, nullptr);
        subscriber.queue->deleteJobQueueSnapshot(subscriber.queue->subscribe(&subscriber, 0, -1));
        ASSERT_TRUE(eventually([&] { return subscriber.returned.load(); }));
        EXPECT_TRUE(subscriber.once.result);
        EXPECT_EQ(subscriber.uuids, std::vector<std::string>{kJobA});
        EXPECT_EQ(subscriber.name, "P");
        expectFreed();
    }
}

// What a client still holds of the job queues at the last disconnect (a
// subscription, an acquired job, a queue snapshot) ends with the printer,
// before the back-end's queues it wraps go.
TEST_F(PrinterJobQueueTest, TheLastDisconnectEndsWhatTheClientStillHoldsOfTheQueues) {
    struct Counting : IJobQueueSystemStatusVrel::IJobQueue::IJobQueueStatusSubscriber {
        void onQueueChange(uint64_t, IJobQueueSystemStatusVrel::QueueType,
                           const std::list<IJobQueueChange*>&) override {
            ++calls;
        }
        std::atomic<int> calls{0};
    };
    Counting subscriber;
    IJobQueueSystemStatusVrel::IJobQueue* queue = connectQueue();
    DisconnectGuard connected([&] { return printerDisconnectVrel(&handle_); });
    ASSERT_NE(queue, nullptr);
    ASSERT_NE(queue->subscribe(&subscriber, 0, -1), nullptr);
    ASSERT_NE(queue->acquireJob(kJobA), nullptr);
    ASSERT_TRUE(eventually([&] { return subscriber.calls > 0; }));
    EXPECT_TRUE(connected.now());
    expectFreed();
}

}  // namespace
