// The legacy printer exports against an SNMP agent: one shared printer per
// address, the one-shot read of a client without a subscriber, polling
// started by the first subscriber, disconnects from several threads and from
// a subscriber callback; and disconnecting by address.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "legacy/LegacyPrinterRegistry.h"
#include "support/DisconnectGuard.h"
#include "support/Eventually.h"
#include "support/FinishesWithin.h"
#include "support/LogCapture.h"
#include "tests/legacy/PolledAgentFixture.h"
#include "zvtlhost/LegacyPrinters.h"

namespace {

using namespace legacy_test;

// These texts are matched against the captured log, and the tests count them to learn which path
// an export took. They must follow any change of wording in the exports.
const std::string kNotFound =
    "Legacy create printer. Printer not found. That means this is our first client. We need to instantiate a "
    "printer";
const std::string kFound = "Legacy create printer. Printer found";
const std::string kNotReachable =
    "Legacy create printer. Printer is not reachable. We will keep querying until the client calls "
    "disconnect";
// A disconnect that finds the printer logs either this line or the next one, depending on whether
// clients remain.
const std::string kStillConnected =
    "Legacy disconnect printer. There are still instances connected. Not destroying the object";
const std::string kDestroying =
    "Legacy disconnect printer. There are no instances connected. Destroying the object";

// The registry the exports work on. The tests read it directly to see how many printers and
// clients an address has, which the exports do not return.
LegacyHost::LegacyPrinterRegistry& registry() {
    return LegacyHost::LegacyPrinterRegistry::instance();
}

class LegacyExportsTest : public PolledAgentTest {
protected:
    // Passes the change unit only together with a subscriber. With a null subscriber both are
    // null, which asks for the single read without polling.
    bool create(PrinterAbridgedHandle& handle, JournalSubscriber* subscriber = nullptr,
                uint64_t timeout = kTimeout) {
        return printerAbridgedCreate(address(), timeout, handle, 0x1F, subscriber,
                                     subscriber != nullptr ? &unit_ : nullptr);
    }
    // True when the three interface pointers are set. They stay null after a refused create, so
    // this tells a filled handle from an untouched one.
    static bool filled(const PrinterAbridgedHandle& h) {
        return h.identification != nullptr && h.mediaSystem != nullptr && h.deviceStatus != nullptr;
    }

    // A fixture member, so it outlives the guards in the test bodies and is still there when they
    // disconnect.
    Distance unit_;
};

TEST_F(LegacyExportsTest, CreatesOfOneAddressShareOnePrinter) {
    startAgent(printerTable("xxZV Neva 500"));
    // The handle's field holding the address, an empty field, and the field
    // itself passed as the address.
    PrinterAbridgedHandle first;
    first.address = address();
    PrinterAbridgedHandle second;
    PrinterAbridgedHandle third;
    third.address = address();
    ASSERT_TRUE(create(first));
    ASSERT_TRUE(create(second));
    // The address argument is the very field the export fills in. The address must survive that
    // write, which the loop below checks.
    ASSERT_TRUE(printerAbridgedCreate(third.address, kTimeout, third, 0x1F, nullptr, nullptr));

    // Three creates make one entry with three instances: the registry counts clients per printer
    // and does not add a printer per client.
    EXPECT_EQ(registry().entryCount(address()), 1u);
    EXPECT_EQ(registry().instanceCount(address()), 3u);
    // Only the first create finds no printer. The other two find it, and 1 + 2 accounts for the
    // three creates.
    EXPECT_EQ(count(kNotFound, 0), 1u);
    EXPECT_EQ(count(kFound, 0), 2u);
    // Compares pointers, so the handles must share the same objects and not merely hold equal
    // values.
    for (const PrinterAbridgedHandle* h : {&second, &third}) {
        EXPECT_EQ(h->address, address());
        EXPECT_EQ(h->identification, first.identification);
        EXPECT_EQ(h->mediaSystem, first.mediaSystem);
        EXPECT_EQ(h->deviceStatus, first.deviceStatus);
    }
    EXPECT_TRUE(filled(first));

    // The count goes from 3 to 2 to 1, and both of these disconnects leave the printer in place.
    // The third brings it to 0 and removes the entry.
    EXPECT_TRUE(printerAbridgedDisconnect(address(), nullptr));
    EXPECT_TRUE(printerAbridgedDisconnect(address(), nullptr));
    EXPECT_EQ(count(kStillConnected, 0), 2u);
    EXPECT_EQ(count(kDestroying, 0), 0u);
    EXPECT_TRUE(printerAbridgedDisconnect(address(), nullptr));
    EXPECT_EQ(count(kDestroying, 0), 1u);
    EXPECT_EQ(registry().entryCount(address()), 0u);

    // A disconnect of an address without a printer returns false and logs nothing, so the number
    // of lines must not move.
    const size_t before = lines().size();
    EXPECT_FALSE(printerAbridgedDisconnect(address(), nullptr));
    EXPECT_EQ(lines().size(), before);
}

TEST_F(LegacyExportsTest, WithoutSubscriberReadOnceThenPolledForALaterSubscriber) {
    startAgent(printerTable("xxZV Neva 500"));
    // Counted once the agent runs, so a later difference comes from the printer's own polling
    // thread.
    const size_t threads = settledThreadCount();
    PrinterAbridgedHandle reader;
    ASSERT_TRUE(create(reader));
    DisconnectGuard readerConnected([&] { return printerAbridgedDisconnect(address(), nullptr); });
    ASSERT_TRUE(filled(reader));
    EXPECT_EQ(reader.identification->getModelName(), "ZV Neva 500");
    std::vector<IMediaSystemStatusAbridged::IInputDeviceAbridged*> devices;
    reader.mediaSystem->getInputDevicesAbridged(devices);
    EXPECT_EQ(devices.size(), 1u);
    EXPECT_EQ(reader.deviceStatus->getMostRelevantStatus().value, AbridgedPrinterStatusRunning);
    // A create without a subscriber reads the printer in the calling thread and leaves no thread
    // behind.
    EXPECT_EQ(threadCount(), threads);

    // Not polled: a change on the printer never shows.
    set(kDeviceStatus, "i", "5");
    // A fixed wait, because there is no event to wait for when the point is that nothing changes.
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    EXPECT_EQ(reader.deviceStatus->getMostRelevantStatus().value, AbridgedPrinterStatusRunning);

    // The first subscriber starts polling; its first poll is a full pass.
    JournalSubscriber subscriber;
    PrinterAbridgedHandle watcher;
    ASSERT_TRUE(create(watcher, &subscriber));
    DisconnectGuard watcherConnected([&] { return printerAbridgedDisconnect(address(), &subscriber); });
    ASSERT_TRUE(subscriber.waitFor(1));
    // The single read already supplied the identification and the input device, so the first poll
    // reports just the status that has changed since. On a printer not read before, the first call
    // is of kind "all" instead.
    EXPECT_EQ(subscriber.calls()[0].kind, "status");
    EXPECT_EQ(subscriber.calls()[0].status, AbridgedPrinterStatusDown);
    // One more thread than before: the printer has a single poller, started by this second create.
    EXPECT_EQ(threadCount(), threads + 1);

    EXPECT_TRUE(watcherConnected.now());
    // The last disconnect names no subscriber and still stops the polling.
    EXPECT_TRUE(readerConnected.now());
    // Joined (a joined thread may be listed a moment longer).
    EXPECT_TRUE(eventually([&] { return threadCount() == threads; }));
    // With both clients gone the entry is removed, whichever of them had the subscriber.
    EXPECT_EQ(registry().entryCount(address()), 0u);
}

TEST_F(LegacyExportsTest, LastDisconnectWithoutSubscriberStopsPolling) {
    startAgent(printerTable("xxZV Neva 500"));
    const size_t threads = settledThreadCount();
    JournalSubscriber subscriber;
    PrinterAbridgedHandle polled;
    ASSERT_TRUE(create(polled, &subscriber));
    // The last disconnect names no subscriber.
    DisconnectGuard connected([&] { return printerAbridgedDisconnect(address(), nullptr); });
    EXPECT_EQ(count(kNotFound, 0), 1u);
    EXPECT_EQ(count("Polling time = 100", 0), 1u);
    // UpdaterThread::start reports false after a successful start.
    EXPECT_EQ(count(kNotReachable, 0), 1u);
    ASSERT_TRUE(subscriber.waitFor(1));
    EXPECT_EQ(subscriber.calls()[0].mask, 7u);
    EXPECT_EQ(threadCount(), threads + 1);

    EXPECT_TRUE(connected.now());
    // Retried, since the system may list the ended thread a moment longer.
    EXPECT_TRUE(eventually([&] { return threadCount() == threads; }));
    // Read after the polling thread has gone, so the number is final. A change on the printer must
    // then bring no further call.
    const size_t calls = subscriber.count();
    set(kDeviceStatus, "i", "5");
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(subscriber.count(), calls);
}

// No agent is started, so nothing answers. The create still succeeds and fills the handle, and the
// subscriber learns of the silence through the status.
TEST_F(LegacyExportsTest, SilentPrinterWithSubscriberIsConnected) {
    JournalSubscriber subscriber;
    PrinterAbridgedHandle handle;
    ASSERT_TRUE(create(handle, &subscriber, kSilentTimeout));
    DisconnectGuard connected([&] { return printerAbridgedDisconnect(address(), &subscriber); });
    EXPECT_TRUE(filled(handle));
    // A reachable printer gives this line too when polling starts, so it does not tell the two
    // apart. The NoAnswer status below does.
    EXPECT_EQ(count(kNotReachable, 0), 1u);
    EXPECT_EQ(registry().entryCount(address()), 1u);
    ASSERT_TRUE(subscriber.waitFor(1));
    EXPECT_EQ(subscriber.calls()[0].status, AbridgedPrinterStatusNoAnswer);
    EXPECT_TRUE(connected.now());
    EXPECT_EQ(registry().entryCount(address()), 0u);
}

TEST_F(LegacyExportsTest, SubscriberWithoutUnitIsRefused) {
    JournalSubscriber subscriber;
    PrinterAbridgedHandle handle;
    EXPECT_FALSE(printerAbridgedCreate(address(), kTimeout, handle, 0x1F, &subscriber, nullptr));
    // The line and its error echo.
    EXPECT_EQ(count("Legacy create printer. Subscriber given without a change unit!!!", 3), 2u);
    // Neither this line nor a registry entry appears: the refusal comes before a printer is looked
    // up or made, and the handle stays as it was, its address included.
    EXPECT_EQ(count(kNotFound), 0u);
    EXPECT_EQ(registry().entryCount(address()), 0u);
    EXPECT_FALSE(filled(handle));
    EXPECT_TRUE(handle.address.empty());
}

// Many clients of one silent printer at once, half of them subscribed.
TEST_F(LegacyExportsTest, ConcurrentCreatesAndDisconnects) {
    const size_t threads = settledThreadCount();
    std::atomic<int> failures{0};
    // The time limit turns a deadlock between creates and disconnects into a failed test. Eight
    // clients with 25 rounds each make 200 pairs.
    const bool finished = finishesWithin(std::chrono::seconds(60), [&] {
        std::vector<std::thread> clients;
        for (int t = 0; t < 8; ++t) {
            clients.emplace_back([&, t] {
                // One per client and declared outside the loop, so it outlives each of that
                // client's connections.
                JournalSubscriber subscriber;
                // Clients 0, 2, 4 and 6 subscribe. The others connect without a subscriber, so
                // polled and unpolled use of one printer overlap.
                JournalSubscriber* mine = t % 2 == 0 ? &subscriber : nullptr;
                for (int i = 0; i < 25; ++i) {
                    PrinterAbridgedHandle handle;
                    // This client is connected at this point, so more than one entry would mean
                    // that two creates had each made a printer for the address.
                    if (!create(handle, mine, 10000) || !filled(handle) || handle.address != address() ||
                        registry().entryCount(address()) > 1) {
                        // Counted and not asserted, so the round still goes on to its disconnect
                        // and the other clients are not left with an extra instance.
                        ++failures;
                    }
                    if (!printerAbridgedDisconnect(address(), mine)) {
                        ++failures;
                    }
                }
            });
        }
        // Joined inside the timed part, so a client stuck in an export keeps it from finishing.
        for (std::thread& client : clients) {
            client.join();
        }
    });
    ASSERT_TRUE(finished);
    EXPECT_EQ(failures.load(), 0);
    EXPECT_EQ(registry().entryCount(address()), 0u);
    EXPECT_TRUE(eventually([&] { return threadCount() == threads; }));
    // How often the printer is made depends on how the clients overlap, from once up to 200 times.
    // The two counts are therefore compared with each other: each printer made was also destroyed.
    EXPECT_EQ(count(kNotFound, 0), count(kDestroying, 0));
}

// Disconnects the printer's last client from inside its first callback.
class DisconnectingSubscriber : public JournalSubscriber {
public:
    explicit DisconnectingSubscriber(const std::string& address) : address_(address) {}
    // Records the call first, so count() includes it, and then disconnects from within the
    // callback. That is the hard case for the export: the thread that delivers the callback cannot
    // wait for its own end.
    void onPrinterAbridgedChange(uint32_t mask, IIdentificationAbridged* identification,
                                 std::vector<IPrinterAbridged::IInputDeviceAbridged*>& devices,
                                 const OptionalEnum<AbridgedPrinterStatus>& status) override {
        JournalSubscriber::onPrinterAbridgedChange(mask, identification, devices, status);
        // exchange returns the old value, so a second callback would find true and not disconnect
        // again.
        if (!done_.exchange(true)) {
            result = printerAbridgedDisconnect(address_, this) ? 1 : 0;
        }
    }
    // Stays at -1 until the disconnect has returned, then holds 1 or 0. The test waits on it and
    // the guard uses it to see whether a disconnect is still due.
    std::atomic<int> result{-1};

private:
    const std::string address_;
    // Set before the disconnect starts, whereas result is set after it, so a repeated call in
    // between is also held off.
    std::atomic<bool> done_{false};
};

TEST_F(LegacyExportsTest, LastDisconnectFromCallback) {
    startAgent(printerTable("xxZV Neva 500"));
    const size_t threads = settledThreadCount();
    DisconnectingSubscriber subscriber(address());
    PrinterAbridgedHandle handle;
    ASSERT_TRUE(create(handle, &subscriber));
    // Disconnected by the callback; by the guard only when it did not come.
    DisconnectGuard connected(
        [&] { return subscriber.result.load() == -1 && printerAbridgedDisconnect(address(), &subscriber); });
    ASSERT_TRUE(eventually([&] { return subscriber.result.load() != -1; }));
    EXPECT_EQ(subscriber.result.load(), 1);
    // The entry is gone once the disconnect has returned, even though the polling thread may still
    // be running at that moment.
    EXPECT_EQ(registry().entryCount(address()), 0u);
    EXPECT_TRUE(eventually([&] { return threadCount() == threads; }));
    EXPECT_EQ(count("UpdaterThread - Thread ended", 0), 1u);
    // A failed assertion in the library would appear as a log line, so the whole capture is
    // searched for one.
    for (const std::string& line : lines()) {
        EXPECT_EQ(line.find("ASSERTION FAILED"), std::string::npos) << line;
    }
    // Still the one call: no callback follows the disconnect made from inside the first.
    EXPECT_EQ(subscriber.count(), 1u);
}

TEST(DisconnectByAddress, RoutesTestSchemes) {
    // registryLine tells whether the disconnect goes on to the lookup that logs an unknown
    // printer. The two test schemes are handled before it and stay silent.
    struct Row {
        std::string url;
        bool registryLine;
    };
    const Row rows[] = {{"fake://P", false}, {"sim://P", false}, {"P", true}, {"FAKE://P", true}};
    for (const Row& row : rows) {
        LogCapture log;
        EXPECT_FALSE(printerDisconnect(row.url)) << row.url;
        // Brings out lines still pending, so that an empty capture really means that nothing was
        // logged.
        LogCapture::flushPending();
        const std::vector<LogCapture::Line> lines = log.take();
        if (!row.registryLine) {
            EXPECT_TRUE(lines.empty()) << row.url;
            continue;
        }
        ASSERT_EQ(lines.size(), 2u) << row.url;  // the line and its error echo
        EXPECT_EQ(lines[0].first, 3);
        const std::string expected =
            "WS disconnect. Printer with URL " + row.url + " and port -1 not found when removing printer!!!";
        // Compares the end of the line only, because the log puts its own prefix before the
        // message.
        EXPECT_EQ(lines[0].second.substr(lines[0].second.size() - expected.size()), expected);
    }
}

}  // namespace
