// A REST printer through the exports, against the fake REST printer on port
// 443 of its own address (its web-service paths answer 404): the registry
// entry moves to the secure port and is still found under the first
// connection's ports, the client lists, the collections of a resource the
// first read could not get, and the credential update.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "rlx/RlxTestSupport.h"
#include "src/registry/PrinterControllerList.h"
#include "support/DisconnectGuard.h"
#include "support/Eventually.h"
#include "support/LogCapture.h"
#include "support/TestSecrets.h"
#include "tests/legacy/PolledAgentFixture.h"
#include "tests/src/ClientTestSupport.h"
#include "updaterThread/RegistryFinisher.h"
#include "zvtlhost/IDeviceStatusVrel.h"
#include "zvtlhost/IInkSystemStatusVrel.h"
#include "zvtlhost/IMediaSystemStatusVrel.h"
#include "zvtlhost/IPrintheadsSystemVrel.h"
#include "zvtlhost/LegacyPrinters.h"
#include "zvtlhost/PrinterConnections.h"

namespace {

using Tolvane::PrinterControllerList;

class PrinterRestTest : public rlxtest::FakeRestTest {
protected:
    PrinterVrelHandle handle() { return restPrinterHandle(printer_.address(), user_, password_); }
};

TEST_F(PrinterRestTest, ARestPrinterIsSharedFoundUnderBothPortsAndTakesNewCredentials) {
    LogCapture capture;
    startRest(rlxtest::routes() + R"(, "token_expire_after": 12)", "server", 443);
    const size_t threads = legacy_test::settledThreadCount();
    PrinterVrelHandle first = handle();
    ASSERT_TRUE(printerCreateVrel(&first));
    // The chooser took REST: the entry is keyed by the secure port now.
    ASSERT_TRUE(eventually([&] {
        return PrinterControllerList::instance().find(printer_.address(), 443) != nullptr;
    })) << ::testing::PrintToString(capture.texts());
    std::vector<IInkSystemStatusVrel::ISlot*> slots;
    std::vector<IPrintheadsSystemVrel::IPrintheadSlot*> heads;
    std::vector<IMediaSystemStatusVrel::IInputDevice*> inputs;
    ASSERT_TRUE(eventually([&] {
        first.inkSystem->getSlots(slots);
        first.printheadsSystem->getPrintheadSlots(heads);
        first.mediaSystem->getInputDevices(inputs);
        return slots.size() == 4 && heads.size() == 2 && inputs.size() == 3;
    })) << slots.size()
        << " ink slots, " << heads.size() << " printhead slots, " << inputs.size() << " input devices";

    // A create with the first connection's ports shares the printer.
    PrinterVrelHandle second = handle();
    ASSERT_TRUE(printerCreateVrel(&second));
    EXPECT_EQ(second.inkSystem, first.inkSystem);
    EXPECT_EQ(PrinterControllerList::instance().entriesOf(printer_.address()), 1u);

    const std::string newUser = "renamed-operator";
    const std::string newPassword = testsecrets::kNewPassword;
    first.connection.user = newUser.c_str();
    first.connection.password = newPassword.c_str();
    // The first REST read fills the model just before the chooser records
    // the printer as REST, so the update may be refused once or twice first.
    ASSERT_TRUE(eventually([&] { return updateRlxCredentialsVrel(&first); }));
    // Once the token is revoked, the next grant carries the new credentials.
    ASSERT_TRUE(eventually(
        [&] {
            for (const auto& request : requestsTo("POST", "/rlx/oauth2/v1/token")) {
                if (request.body.find(newUser) != std::string::npos &&
                    request.body.find(newPassword) != std::string::npos) {
                    return true;
                }
            }
            return false;
        },
        std::chrono::seconds(60)));

    EXPECT_TRUE(printerDisconnectVrel(&first));
    EXPECT_TRUE(printerDisconnect(printer_.address()));
    EXPECT_EQ(PrinterControllerList::instance().entriesOf(printer_.address()), 0u);
    // The polling thread and the REST client's task threads are joined too
    // (a joined thread may be listed a moment longer).
    EXPECT_TRUE(eventually([&] { return legacy_test::threadCount() == threads; }));
    for (const std::string& line : capture.texts()) {
        EXPECT_EQ(line.find(password_), std::string::npos) << line;
        EXPECT_EQ(line.find(newPassword), std::string::npos) << line;
    }
}

// A resource with client collections fails in the first read only (or
// none, the control): the supplies (ink slots and groups, printhead slots)
// or the media configuration (input devices). Its collections are empty
// after the first read and built at the end of the read that gets it, the
// others stay the objects the first read built; a later change of an input
// device reaches its subscriber once.
TEST_F(PrinterRestTest, AResourceTheFirstReadCouldNotGetReachesTheClientAtTheReadThatGetsIt) {
    struct Lists {
        explicit Lists(PrinterVrelHandle& h) {
            h.inkSystem->getSlots(slots);
            h.inkSystem->getSlotGroups(groups);
            h.printheadsSystem->getPrintheadSlots(heads);
            h.mediaSystem->getInputDevices(inputs);
        }
        bool supplies() const { return slots.size() == 4 && groups.size() == 2 && heads.size() == 2; }
        bool media() const { return inputs.size() == 3; }
        std::vector<IInkSystemStatusVrel::ISlot*> slots;
        std::vector<IInkSystemStatusVrel::ISlotGroup*> groups;
        std::vector<IPrintheadsSystemVrel::IPrintheadSlot*> heads;
        std::vector<IMediaSystemStatusVrel::IInputDevice*> inputs;
    };
    struct InputCounter : IMediaSystemStatusVrel::IStatusSubscriber {
        void onDrawerStatusChange(IMediaSystemStatusVrel::IDrawerSnapshot*) override {}
        void onInputStatusChange(IMediaSystemStatusVrel::IInputDeviceSnapshot*) override { ++calls; }
        void onOutputStatusChange(IMediaSystemStatusVrel::IOutputDeviceSnapshot*) override {}
        void onCuttingDeviceStatusChange(IMediaSystemStatusVrel::ICuttingDeviceSnapshot*) override {}
        std::atomic<int> calls{0};
    };
    struct Case {
        const char* name;
        const std::string* failing;  // the path of the resource, or null
    };
    const Case cases[] = {
        {"no failure", nullptr},
        {"supplies", &rlxtest::paths::kPublicPath},
        {"media configuration", &rlxtest::paths::kMediaPath},
    };
    // The media configuration's read at which roll_2 becomes ready: after
    // the subscription, with slack for a loaded machine.
    constexpr size_t kChange = 15;
    const std::string good = R"({"file": "mediaConfiguration.json"})";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const bool media = c.failing == &rlxtest::paths::kMediaPath;
        // The failing resource answers 503 first, then (slowly, so that the
        // client is seen waiting for it) its document.
        const auto failThenAnswer = [](const std::string& file) {
            return R"({"status": 503}, {"file": ")" + file + R"(", "delay": 0.5})";
        };
        std::string mediaSteps = media ? failThenAnswer("mediaConfiguration.json") : good + "," + good;
        for (size_t i = 3; i < kChange; ++i) {
            mediaSteps += "," + good;
        }
        mediaSteps += R"(, {"file": "mediaConfiguration-roll2Ready.json"})";
        std::map<std::string, std::string> more = {{rlxtest::paths::kMediaPath, "[" + mediaSteps + "]"}};
        if (c.failing == &rlxtest::paths::kPublicPath) {
            more[rlxtest::paths::kPublicPath] = "[" + failThenAnswer("suppliesPublic.json") + "]";
        }
        startRest(rlxtest::routes(more), "server", 443);
        InputCounter counter;
        PrinterVrelHandle h = handle();
        ASSERT_TRUE(printerCreateVrel(&h));
        DisconnectGuard connected([&] { return printerDisconnectVrel(&h); });

        // The second read has asked for the media configuration (its last
        // resource) or, for a failing resource, waits for its reply: the
        // first read is over.
        ASSERT_TRUE(eventually(
            [&] {
                return c.failing == nullptr ? count("GET", rlxtest::paths::kMediaPath) >= 2
                                            : count("GET", *c.failing) == 2;
            },
            std::chrono::seconds(60)));
        const Lists first(h);
        EXPECT_EQ(first.supplies(), c.failing != &rlxtest::paths::kPublicPath);
        EXPECT_EQ(first.media(), !media);
        // The read after it has begun (its first request): the one that got
        // the resource is over.
        const size_t reads = count("GET", rlxtest::paths::kIdentityPath);
        ASSERT_TRUE(eventually([&] { return count("GET", rlxtest::paths::kIdentityPath) > reads; }));
        const Lists read(h);
        ASSERT_TRUE(read.supplies());
        ASSERT_TRUE(read.media());
        if (c.failing != &rlxtest::paths::kPublicPath) {
            EXPECT_EQ(read.slots, first.slots);
            EXPECT_EQ(read.groups, first.groups);
            EXPECT_EQ(read.heads, first.heads);
        }
        if (!media) {
            EXPECT_EQ(read.inputs, first.inputs);
        }

        ASSERT_TRUE(read.inputs[1]->subscribe(&counter));
        ASSERT_LT(count("GET", rlxtest::paths::kMediaPath), kChange) << "subscribed after the change";
        ASSERT_TRUE(eventually([&] { return counter.calls == 1; }, std::chrono::seconds(60)));
        const size_t more3 = count("GET", rlxtest::paths::kMediaPath);
        ASSERT_TRUE(eventually([&] { return count("GET", rlxtest::paths::kMediaPath) >= more3 + 3; }));
        EXPECT_EQ(counter.calls, 1);
        const Lists last(h);
        EXPECT_EQ(last.slots, read.slots);
        EXPECT_EQ(last.groups, read.groups);
        EXPECT_EQ(last.heads, read.heads);
        EXPECT_EQ(last.inputs, read.inputs);
        read.inputs[1]->unsubscribe(&counter);
        EXPECT_TRUE(connected.now());
    }
}

// The last disconnect from a device-status callback on the REST client's
// connect task (the printer reported Awake once connected), by handle and
// by address: it succeeds without waiting for the task it runs in (which
// the polling thread waits for), and the printer is freed only after the
// callback (the address sanitizer sees any use after).
TEST_F(PrinterRestTest, TheLastDisconnectFromACallbackOnTheRestConnectTaskFreesThePrinterAfterIt) {
    struct Disconnecting : IDeviceStatusVrel::IDeviceStatusSubscriber {
        void onStatusChange(IDeviceStatusVrel::IStatusSnapshot* snapshot) override {
            if (snapshot->getStatusOverview()->getMostRelevantStatus() != 0 || called.exchange(true)) {
                return;
            }
            result = disconnect();
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            snapshot->getStatusOverview()->getMostRelevantStatus();
            returned = true;
        }
        std::function<bool()> disconnect;
        std::atomic<bool> called{false};
        std::atomic<bool> result{false};
        std::atomic<bool> returned{false};
    };
    startRest(rlxtest::routes(), "server", 443);
    Tolvane::RegistryFinisher::instance().drain();
    const size_t threads = legacy_test::settledThreadCount();
    for (bool byAddress : {false, true}) {
        SCOPED_TRACE(byAddress ? "by address" : "by handle");
        PrinterVrelHandle h = handle();
        Disconnecting subscriber;
        subscriber.disconnect = [&] {
            return byAddress ? printerDisconnect(printer_.address()) : printerDisconnectVrel(&h);
        };
        ASSERT_TRUE(printerCreateVrel(&h));
        // Disconnected by the callback; by the guard only when it did not come.
        DisconnectGuard connected(
            [&] { return !subscriber.called.exchange(true) && subscriber.disconnect(); });
        ASSERT_TRUE(h.deviceStatus->subscribe(&subscriber));
        ASSERT_TRUE(eventually([&] { return subscriber.returned.load(); }, std::chrono::seconds(60)));
        EXPECT_TRUE(subscriber.result);
        Tolvane::RegistryFinisher::instance().drain();
        EXPECT_EQ(PrinterControllerList::instance().entriesOf(printer_.address()), 0u);
        EXPECT_TRUE(eventually([&] { return legacy_test::threadCount() == threads; }));
    }
}

}  // namespace
