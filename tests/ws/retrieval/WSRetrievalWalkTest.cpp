// The Discovery walk's generation rules, its media-system and alert nodes
// against the fake printer: a first-generation walk skips the printheads,
// maintenance and settings trees and completes over six trees; the media
// system is read on a new revision and notifies what changed; the first
// Alerts node only makes the alert retrieval, and active alerts are read on a
// change only while some client holds loaded alerts.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "printer/media/InputDeviceImpl.h"
#include "printer/root/Printer.h"
#include "printer/status/AlertsManagerObserverImpl.h"
#include "support/RecordingMediaSubscriber.h"
#include "ws/support/WsRetrievalTestSupport.h"

namespace {

class WSRetrievalWalkTest : public RetrievalTest {};

TEST_F(WSRetrievalWalkTest, FirstGenerationCompletesOverSixTrees) {
    // Device status, identification, printheads and maintenance enabled; the
    // printer serves no printheads or maintenance tree, so only a walk that
    // leaves them out (generation 1) can complete.
    const std::vector<TreeSpec> trees = {{"DeviceStatus", "/ds", 5},
                                         {"Identification", "/id", 2},
                                         {"PrintheadsStatus", "/ph", 4},
                                         {"PrinterMaintenance", "/pm", 2}};
    struct Case {
        std::string discovery;
        std::string deviceStatus;
        std::string identification;
        bool complete;
        const char* using_;
        std::vector<std::string> requests;
    };
    const Case cases[] = {
        {discovery1(trees),
         "devicestatus1.xml",
         "identification1.xml",
         true,
         "using SOAP_TYPE_soap10__qmowsns16__Identification",
         {kDiscoveryGet, "GET /ds", "GET /id"}},
        {discovery2(trees),
         "devicestatus2.xml",
         "",
         false,
         "using SOAP_TYPE_soap20__qmows2ns__Identification",
         {kDiscoveryGet, "GET /ds", "GET /id", "GET /ph", "GET /pm"}},
    };
    for (const Case& c : cases) {
        const std::string identification =
            c.identification.empty() ? jsonBody(identification2("<tlws:ModelName>Z</tlws:ModelName>", "-"))
                                     : "{\"file\": \"" + c.identification + "\"}";
        startPrinter(script(bodies(kDiscoveryRoute, {c.discovery}) + "," +
                            route("GET /ds", "{\"file\": \"" + c.deviceStatus + "\"}") + "," +
                            route("GET /id", identification)));
        const size_t mark = requestCount();
        qmowsRetrieval& retrieval = makeRetrieval(0xC0A, true);
        LogCapture capture;
        EXPECT_EQ(retrieval.update(true), c.complete) << c.using_;
        EXPECT_EQ(capture.count(c.using_), 1u);
        EXPECT_EQ(requestsFrom(mark), c.requests) << "generation 1 never asks for printheads or maintenance";
        EXPECT_EQ(deviceStatus_.allTreesReadCalls,
                  c.complete ? std::vector<bool>{true} : std::vector<bool>{});
        deviceStatus_.allTreesReadCalls.clear();
        printer_.stop();
    }
}

// A media system with one drawer holding one roll of the given length.
std::string mediaSystem(const std::string& metres) {
    return "<MediaSystem "
           "xmlns='urn:any'><Settings/><GlobalStatus><StatusFlag>ready</StatusFlag></GlobalStatus>"
           "<DrawerCollection><Drawer><Id>1</Id><Status><StatusFlag>installed</StatusFlag></Status>"
           "<InputDeviceCollection><Roll><IdForPrinting>R1</IdForPrinting><IdForUI>Roll1</IdForUI>"
           "<Status><StatusFlag>ready</StatusFlag></Status><UserReportedStatus>Ok</UserReportedStatus>"
           "<Attributes/><CompatibleOutputTypes><OutputType>bin</OutputType></CompatibleOutputTypes>"
           "<LoadedMediaCollection><LoadedMedia><Width><Value>914</Value><Unit>mm</Unit></Width>"
           "<RemainingLength><Value>" +
           metres +
           "</Value><Unit>m</Unit></RemainingLength><MediaTypeID>Bond</MediaTypeID></LoadedMedia>"
           "</LoadedMediaCollection></Roll></InputDeviceCollection></Drawer></DrawerCollection></"
           "MediaSystem>";
}

TEST_F(WSRetrievalWalkTest, TheMediaSystemCountsForCompletionAndARollChangeReachesItsSubscriberOnce) {
    auto node = [](int mod) { return discovery2({{"MediaSystem", "/ms", mod}}); };
    // The first request fails; the same revision is asked for again.
    startPrinter(script(bodies(kDiscoveryRoute, {node(3), node(3), node(4)}) +
                        ",\"GET /ms\": [{\"status\": 404}," + jsonBody(mediaSystem("45")) + "," +
                        jsonBody(mediaSystem("40")) + "]"));
    qmowsRetrieval& retrieval = makeRetrieval(0x4, true);
    Tolvane::Printer model(address(), &retrieval, retrieval.getGetters());
    retrieval.setDeviceStatusSetter(&deviceStatus_);

    EXPECT_FALSE(retrieval.update(true)) << "the one enabled tree was not read";
    EXPECT_TRUE(deviceStatus_.allTreesReadCalls.empty());
    size_t mark = requestCount();
    EXPECT_TRUE(retrieval.update(false));
    EXPECT_EQ(requestsFrom(mark), (std::vector<std::string>{kDiscoveryGet, "GET /ms"}));
    EXPECT_EQ(deviceStatus_.allTreesReadCalls, std::vector<bool>{true});
    Tolvane::InputDeviceImpl* roll = model.getInputDevice({true, IMediaSystemTypes::InputIdRoll1});
    ASSERT_NE(roll, nullptr);
    RecordingMediaSubscriber subscriber;
    roll->subscribe(&subscriber, Distance());

    mark = requestCount();
    EXPECT_TRUE(retrieval.update(false));
    EXPECT_EQ(requestsFrom(mark), (std::vector<std::string>{kDiscoveryGet, "GET /ms"}));
    EXPECT_EQ(subscriber.kinds(), std::vector<std::string>{"input"});
    IMediaSystemStatus::IInputDeviceSnapshot* snapshot = roll->getSnapshot();
    IMediaSystemStatus::IMediaSupplySnapshot* supply = snapshot->getMediaSupplySnapshot();
    EXPECT_EQ(supply->getLength(), Length(25400.0, 40000000.0));
    snapshot->deleteMediaSupplySnapshot(supply);
    roll->deleteSnapshot(snapshot);

    mark = requestCount();
    EXPECT_TRUE(retrieval.update(false));
    EXPECT_EQ(requestsFrom(mark), std::vector<std::string>{kDiscoveryGet}) << "the revision was kept";
    EXPECT_EQ(subscriber.calls(), 1u);
    roll->unsubscribe(&subscriber);
}

// Trees watched for a late first read: ink system and printheads fail in
// the first walk, the media system is read by it; the ink system is read by
// the second walk, the printheads never. Only the second walk reports, with
// the ink system alone, and a later walk that reads the ink system again
// reports nothing; the collection callback fires at the first walk only.
TEST_F(WSRetrievalWalkTest, ATreeLeftUnreadByTheFirstWalkIsReportedOnceByTheWalkThatReadsIt) {
    struct Reports {
        static void onReadLater(void* context, uint32_t trees) {
            static_cast<Reports*>(context)->trees.push_back(trees);
        }
        std::vector<uint32_t> trees;
    };
    auto node = [](int mod) {
        return discovery2(
            {{"InkSystem", "/ink", mod}, {"MediaSystem", "/ms", 3}, {"PrintheadsStatus", "/ph", 2}});
    };
    startPrinter(script(bodies(kDiscoveryRoute, {node(5), node(5), node(6)}) +
                        R"(,"GET /ink": [{"status": 404}, {"file": "inksystem2.xml"}])" + ",\"GET /ms\": [" +
                        jsonBody(mediaSystem("45")) + "]" + R"(,"GET /ph": [{"status": 404}])"));
    const uint32_t watched =
        qmowsRetrieval::MaskInkSystem | qmowsRetrieval::MaskMediaSystem | qmowsRetrieval::MaskPrintheads;
    qmowsRetrieval& retrieval = makeRetrieval(watched, true);
    Tolvane::Printer model(address(), &retrieval, retrieval.getGetters());
    Reports reports;
    retrieval.setTreesReadLaterCallback(watched, &Reports::onReadLater, &reports);

    EXPECT_FALSE(retrieval.update(true));
    EXPECT_EQ(callbacks_.updated, 1);
    EXPECT_TRUE(reports.trees.empty());
    size_t mark = requestCount();
    retrieval.update(false);
    EXPECT_EQ(requestsFrom(mark), (std::vector<std::string>{kDiscoveryGet, "GET /ink", "GET /ph"}));
    EXPECT_EQ(reports.trees, std::vector<uint32_t>{qmowsRetrieval::MaskInkSystem});
    mark = requestCount();
    retrieval.update(false);
    EXPECT_EQ(requestsFrom(mark), (std::vector<std::string>{kDiscoveryGet, "GET /ink", "GET /ph"}));
    EXPECT_EQ(reports.trees, std::vector<uint32_t>{qmowsRetrieval::MaskInkSystem});
    EXPECT_EQ(callbacks_.updated, 1);
}

TEST_F(WSRetrievalWalkTest, AlertsAreReadOnlyForLoadedAlerts) {
    auto alertsNode = [](int mod) { return discovery2({{"Alerts", "/A", mod}}); };
    startPrinter(script(bodies(kDiscoveryRoute, {alertsNode(3), alertsNode(4), alertsNode(5)}) + "," +
                        route("GET /A/RegisteredAlerts", R"({"file": "registeredalerts2.xml"})") + "," +
                        route("GET /A/ActiveAlerts", R"({"file": "activealerts2.xml"})")));
    qmowsRetrieval& retrieval = makeRetrieval(0x80, true);
    Tolvane::AlertsManagerObserverImpl alerts(&retrieval);
    retrieval.setAlertsSetter(&alerts);

    // Before the node: the list stays empty, the user still counts.
    EXPECT_FALSE(alerts.loadAlerts()) << "nothing to read the alerts from yet";
    EXPECT_TRUE(alerts.alerts("", nullptr).empty());
    EXPECT_EQ(retrieval.addAlertsUser(), 1);
    alerts.releaseAlerts();
    Tolvane::AlertList none;
    retrieval.releaseAlerts(none);
    EXPECT_EQ(retrieval.addAlertsUser(), 0) << "both releases lowered the count";
    retrieval.releaseAlerts(none);

    EXPECT_TRUE(retrieval.update(true)) << "the first Alerts node counts as read";
    EXPECT_EQ(requestsFrom(), std::vector<std::string>{kDiscoveryGet});
    size_t mark = requestCount();
    EXPECT_TRUE(retrieval.update(false));
    EXPECT_EQ(requestsFrom(mark), std::vector<std::string>{kDiscoveryGet}) << "a change without users";

    EXPECT_TRUE(alerts.loadAlerts());
    EXPECT_EQ(alerts.alerts("", nullptr).size(), 2u);
    mark = requestCount();
    EXPECT_TRUE(retrieval.update(false));
    EXPECT_EQ(requestsFrom(mark), (std::vector<std::string>{kDiscoveryGet, "GET /A/ActiveAlerts"}));
    EXPECT_EQ(alerts.activeAlerts("", nullptr).size(), 1u);
    alerts.releaseAlerts();
    EXPECT_EQ(retrieval.addAlertsUser(), 0);
    retrieval.releaseAlerts(none);
}

TEST_F(WSRetrievalWalkTest, TheFirstJobQueueSystemUriIsKept) {
    startPrinter(script(bodies(kDiscoveryRoute, {discovery2({{"JobQueueSystem", "/jq1", 0}}),
                                                 discovery2({{"JobQueueSystem", "/jq2", 4}})})));
    qmowsRetrieval& retrieval = makeRetrieval(0x40, true);
    EXPECT_EQ(retrieval.getJobQueueSystemHref(), "");
    EXPECT_TRUE(retrieval.update(true)) << "the job-queue system takes no part in the completion";
    EXPECT_EQ(retrieval.getJobQueueSystemHref(), "/jq1") << "handled whatever its number";
    EXPECT_TRUE(retrieval.update(false));
    EXPECT_EQ(retrieval.getJobQueueSystemHref(), "/jq1");
    EXPECT_EQ(retrieval.getPaperListHref(), "");
}

}  // namespace
