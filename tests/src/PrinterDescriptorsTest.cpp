// The descriptors one web-service printer holds, as a client that reads more
// and more of it sees them: the polling trees alone, then the alerts, the
// paper list and the job queues, each read on demand through a request
// context of its own whose kept connection stays open (closed after 60 s
// idle); a disconnect gives every one of them back. The README's table of
// what a printer needs is these counts.
#include <gtest/gtest.h>

#include <chrono>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "support/Eventually.h"
#include "support/HighDescriptors.h"
#include "tests/src/ClientTestSupport.h"
#include "tests/src/PrinterScripts.h"
#include "ws/support/JobQueueTestSupport.h"
#include "ws/support/WsRetrievalTestSupport.h"
#include "zvtlhost/IAlertsManagerObserverVrel.h"
#include "zvtlhost/IDeviceStatusVrel.h"
#include "zvtlhost/IJobQueueSystemStatusVrel.h"
#include "zvtlhost/IPaperListStatusVrel.h"
#include "zvtlhost/PrinterConnections.h"

namespace {

using PrinterDescriptorsTest = FakePrinterTest;

// Descriptors open now that were not in before.
size_t openedSince(const std::set<int>& before) {
    size_t n = 0;
    for (const int fd : HighDescriptors::open()) {
        n += before.count(fd) == 0;
    }
    return n;
}

TEST_F(PrinterDescriptorsTest, EachOnDemandReadKeepsOneConnectionUntilTheDisconnect) {
    const std::string discovery = discovery2({{"DeviceStatus", "/ds", 1},
                                              {"Alerts", "/al", 1},
                                              {"PaperListStatus", "/pl", 1},
                                              {"JobQueueSystem", "/jq", 1}});
    const std::string paperVersion =
        "<PaperListVersion xmlns=\"urn:zvtlhost:qmows:v2\"><Version>3</Version></PaperListVersion>";
    const std::string papers =
        "<PaperList xmlns=\"urn:zvtlhost:qmows:v2\"><List><Paper><Id>P</Id></Paper></List></PaperList>";
    // Kept connections, as a printer serves them.
    startPrinter(
        "{\"https\": \"on\", \"http\": \"on\", \"connection\": \"keep-alive\", \"routes\": {" +
        bodies(kDiscoveryRoute, {discovery}) + "," + bodies("GET /ds", {deviceStatusDocument("Awake")}) +
        "," + route("GET /al/RegisteredAlerts", R"({"file": "registeredalerts2.xml"})") + "," +
        route("GET /al/ActiveAlerts", R"({"file": "activealerts2.xml"})") + "," +
        bodies("GET /pl/PaperListVersion", {paperVersion}) + "," + bodies("GET /pl/PaperList", {papers}) +
        "," +
        bodies("GET /jq/JobQueueCollection", {queueCollection2({{"P", "Print", "Persistent", "/jq/P"}})}) +
        "," + bodies(jobsGet("/jq/P", 0), {jobs2(7, "Running", {printJob2(kJobA)})}) + "," +
        bodies(jobsGet("/jq/P", 7), {jobs2(7, "Running", {})}) + "}}");
    const std::set<int> before = HighDescriptors::open();

    PrinterVrelHandle handle = handleFor(address());
    handle.connection.treeMask = 0x2 | 0x20 | 0x40 | 0x80;
    ASSERT_TRUE(printerCreateVrel(&handle));
    ASSERT_TRUE(eventually([&] { return clientStatusOf(handle) == IDeviceStatusVrel::PrinterStatusAwake; }));
    // A few more polls over the kept connection.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    struct Step {
        const char* read;
        size_t descriptors;
    };
    // The polling context's eventfd and its kept connection; then one kept
    // connection per kind of on-demand read: the alerts, the paper list, and
    // two for the job queues (their collection and the queue's jobs).
    const Step expected[] = {{"polling", 2}, {"alerts", 3}, {"paper list", 4}, {"job queues", 6}};
    std::vector<Step> seen;
    // The count each read settles at: a request in flight holds a session
    // (its eventfd) only while it runs, and the queue's jobs are read on the
    // job model's worker, so a count taken at once may be one off on a loaded
    // machine; a count that never settles at the expected one is the last
    // seen.
    const auto settle = [&] {
        const size_t want = expected[seen.size()].descriptors;
        size_t n = openedSince(before);
        eventually([&] { return (n = openedSince(before)) == want; });
        seen.push_back({expected[seen.size()].read, n});
    };
    settle();

    handle.alertsObserver->initAlerts();
    settle();
    std::vector<IPaperListStatusVrel::IPaper*> list;
    handle.paperList->getPaperList(list);
    EXPECT_EQ(list.size(), 1u);
    for (IPaperListStatusVrel::IPaper* paper : list) {
        delete paper;
    }
    settle();
    EXPECT_EQ(handle.jobQueueSystem->getJobQueues("").size(), 1u);
    settle();

    ASSERT_EQ(seen.size(), std::size(expected));
    for (size_t i = 0; i < seen.size(); ++i) {
        EXPECT_EQ(seen[i].descriptors, expected[i].descriptors) << "after reading the " << expected[i].read;
    }

    handle.alertsObserver->clear();
    EXPECT_TRUE(printerDisconnectVrel(&handle));
    EXPECT_TRUE(eventually([&] { return openedSince(before) == 0; })) << openedSince(before) << " left open";
}

}  // namespace
