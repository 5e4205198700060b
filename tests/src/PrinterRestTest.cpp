// A REST printer through the exports, against the fake REST printer on port
// 443 of its own address (its web-service paths answer 404): the registry
// entry moves to the secure port and is still found under the first
// connection's ports, the client lists, and the credential update.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "rlx/RlxTestSupport.h"
#include "src/registry/PrinterControllerList.h"
#include "src/registry/RegistryFinisher.h"
#include "support/LogCapture.h"
#include "support/TestSecrets.h"
#include "tests/legacy/PolledAgentFixture.h"
#include "tests/src/ClientTestSupport.h"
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
        std::chrono::seconds(10)));

    EXPECT_TRUE(printerDisconnectVrel(&first));
    EXPECT_TRUE(printerDisconnect(printer_.address()));
    EXPECT_EQ(PrinterControllerList::instance().entriesOf(printer_.address()), 0u);
    // The polling thread and the REST client's task threads are joined too.
    EXPECT_EQ(legacy_test::threadCount(), threads);
    for (const std::string& line : capture.texts()) {
        EXPECT_EQ(line.find(password_), std::string::npos) << line;
        EXPECT_EQ(line.find(newPassword), std::string::npos) << line;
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
        ASSERT_TRUE(h.deviceStatus->subscribe(&subscriber));
        ASSERT_TRUE(eventually([&] { return subscriber.returned.load(); }, std::chrono::seconds(10)));
        EXPECT_TRUE(subscriber.result);
        Tolvane::RegistryFinisher::instance().drain();
        EXPECT_EQ(PrinterControllerList::instance().entriesOf(printer_.address()), 0u);
        EXPECT_TRUE(eventually([&] { return legacy_test::threadCount() == threads; }));
    }
}

}  // namespace
