// A handle whose connection record sets only the address, against the fake
// printer: it polls at the library's default period, not without pause, and
// the printer is registered under the default port, so disconnecting by
// address finds it.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "src/registry/PrinterControllerList.h"
#include "ws/support/WsTestSupport.h"
#include "zvtlhost/LegacyPrinters.h"
#include "zvtlhost/PrinterConnections.h"

namespace {

using Tolvane::PrinterControllerList;

using ConnectionDefaultsTest = FakePrinterTest;

TEST_F(ConnectionDefaultsTest, AHandleWithOnlyTheAddressPollsCalmlyAndIsFoundByAddress) {
    startPrinter(script(route(kDiscoveryRoute, R"({"file": "discovery2.xml"})")));
    PrinterVrelHandle handle;
    handle.connection.url = address();
    ASSERT_TRUE(printerCreateVrel(&handle));
    // The first poll comes one period (5 s) after the create.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    EXPECT_EQ(printer_.requestsTo(kDiscoveryPath), 0u);
    const bool foundByAddress = printerDisconnect(address());
    EXPECT_TRUE(foundByAddress);
    if (!foundByAddress) {
        printerDisconnectVrel(&handle);
    }
    EXPECT_EQ(PrinterControllerList::instance().entriesOf(address()), 0u);
}

}  // namespace
