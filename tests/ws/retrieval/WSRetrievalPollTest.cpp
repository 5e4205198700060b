// The retrieval's poll against the fake printer: which trees one poll
// requests (revisions, "Status" for "DeviceStatus"), an unreachable or
// unexpected Discovery, the first-contact wake-up and the power states
// after it, and the completion of the walk with its one-shot callbacks.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/PeakResident.h"
#include "ws/support/WsRetrievalTestSupport.h"

namespace {

const char* kStatusUri = "/QMOWebServices/TL/DeviceStatus.xml";
const char* kIdUri = "/QMOWebServices/TL/Identification.xml";
const char* kInkUri = "/QMOWebServices/TL/InkSystem.xml";
const std::string kStatusGet = std::string("GET ") + kStatusUri;
const std::string kIdGet = std::string("GET ") + kIdUri;

// This identification carries the model name Z9, so a test can tell from getModelName() that the
// tree was not just requested but also parsed and stored.
const std::string kIdentification = identification2("<tlws:ModelName>Z9</tlws:ModelName>", "-");
const std::string kStatusRoute = route(kStatusGet, R"({"file": "devicestatus2.xml"})");
const std::string kIdRoute = bodies(kIdGet, {kIdentification});
const std::string kWakeAccepted = route(kWakePost, R"({"status": 200, "body": ""})");

// Builds the tree list of a Discovery from three revision numbers. Leaving out ink announces
// InkSystem with 0, a revision that is never fetched, so a retrieval that has this tree enabled
// stays incomplete.
std::vector<TreeSpec> trees(int status, int id, int ink = 0) {
    return {
        {"DeviceStatus", kStatusUri, status}, {"Identification", kIdUri, id}, {"InkSystem", kInkUri, ink}};
}

class WSRetrievalPollTest : public RetrievalTest {};

// Three polls meet the revision pairs 5/7, 5/7 and 5/8 for the device status and the
// identification. The first fetches both, the second neither, and the third just the
// identification, whose number moved from 7 to 8.
TEST_F(WSRetrievalPollTest, TreesAreRequestedWhenTheirRevisionChanges) {
    startPrinter(script(
        bodies(kDiscoveryRoute, {discovery2(trees(5, 7)), discovery2(trees(5, 7)), discovery2(trees(5, 8))}) +
        "," + kStatusRoute + "," + kIdRoute + "," + kWakeAccepted));
    // The mask 0x1A is 0x2 for the device status, 0x8 for the identification and 0x10 for the ink
    // system. Enabling the last is what leaves the walk unfinished here; the tests with 0xA ignore
    // the same InkSystem node and complete.
    qmowsRetrieval& retrieval = makeRetrieval(0x1A);
    LogCapture capture;
    EXPECT_FALSE(retrieval.update(true)) << "InkSystem, announced with 0, stays unread";
    // The walk's first contact sends the wake request after the Discovery.
    EXPECT_EQ(requestsFrom(), (std::vector<std::string>{kDiscoveryGet, kWakePost, kStatusGet, kIdGet}));
    EXPECT_EQ(capture.count("Tolvane: remote version=2.7"), 1u);
    EXPECT_EQ(assertions(capture, "Error: not all WS trees are OK!"), 1u);
    EXPECT_EQ(callbacks_.unread, 1);
    EXPECT_EQ(callbacks_.updated, 1);
    EXPECT_TRUE(retrieval.isConnected());
    EXPECT_FALSE(retrieval.isLastUpdateComplete());

    // The request log keeps growing over the polls, so the mark has to be taken before a poll for
    // requestsFrom(mark) to return that poll's requests alone.
    size_t mark = requestCount();
    EXPECT_TRUE(retrieval.update(false)) << "later polls answer true with trees missing";
    EXPECT_EQ(requestsFrom(mark), (std::vector<std::string>{kDiscoveryGet}));
    EXPECT_EQ(capture.count("Tolvane: remote version="), 0u) << "only at first contact";
    EXPECT_EQ(callbacks_.unread, 1) << "each callback fires once";
    EXPECT_EQ(callbacks_.updated, 1);

    mark = requestCount();
    EXPECT_TRUE(retrieval.update(false));
    EXPECT_EQ(requestsFrom(mark), (std::vector<std::string>{kDiscoveryGet, kIdGet}));
    EXPECT_EQ(identification_.getModelName(), "Z9");
    EXPECT_TRUE(deviceStatus_.allTreesReadCalls.empty()) << "the ink system was never read";
}

// Position in the list decides between the two names, not the revision: in the second case
// DeviceStatus with 2 is read ahead of Status with 3, and in the third Status wins because it
// comes first.
TEST_F(WSRetrievalPollTest, StatusNodeStandsForDeviceStatusAndOnlyTheFirstIsRead) {
    struct Case {
        std::vector<TreeSpec> trees;
        std::string requested;
    };
    const Case cases[] = {
        {{{"Status", "/S", 2}}, "GET /S"},
        {{{"DeviceStatus", "/D", 2}, {"Status", "/S", 3}}, "GET /D"},
        {{{"Status", "/S", 3}, {"DeviceStatus", "/D", 2}}, "GET /S"},
    };
    for (const Case& c : cases) {
        startPrinter(script(bodies(kDiscoveryRoute, {discovery2(c.trees)}) + "," +
                            route("GET /S", R"({"file": "devicestatus2.xml"})") + "," +
                            route("GET /D", R"({"file": "devicestatus2.xml"})")));
        const size_t mark = requestCount();
        // With true as the second argument the first contact sends no wake request, which is why
        // the expected requests go straight from the Discovery to the tree.
        qmowsRetrieval& retrieval = makeRetrieval(0x2, true);
        EXPECT_TRUE(retrieval.update(true)) << c.requested;
        EXPECT_EQ(requestsFrom(mark), (std::vector<std::string>{kDiscoveryGet, c.requested}));
        EXPECT_EQ(deviceStatus_.allTreesReadCalls, std::vector<bool>{true});
        // The device status object belongs to the fixture and outlives the loop pass. Without
        // clearing its record, the next case would see two calls instead of one.
        deviceStatus_.allTreesReadCalls.clear();
        printer_.stop();
    }
}

TEST_F(WSRetrievalPollTest, UnansweredDiscoveryReportsThePrinterUnreachable) {
    startPrinter(script("", "off", "off"));
    qmowsRetrieval& retrieval = makeRetrieval(0x2);
    LogCapture capture;
    EXPECT_FALSE(retrieval.update(true));
    EXPECT_EQ(capture.count("Error: Discovery Error"), 1u);
    EXPECT_EQ(capture.count("Error: TCP Error and first connection, dismiss printer"), 1u);
    EXPECT_FALSE(retrieval.isConnected());
    // This must be an ASSERT: calling back() on an empty vector is undefined, so the test has to
    // end here if no status was written.
    ASSERT_FALSE(deviceStatus_.topLevel.empty());
    EXPECT_EQ(deviceStatus_.topLevel.back(), std::make_pair(int32_t{PrinterStatusUnreachable}, false));
    EXPECT_EQ(topLevelStatus(), PrinterStatusUnreachable);

    EXPECT_FALSE(retrieval.update(false));
    EXPECT_EQ(capture.count("Error: Discovery Error"), 2u);
    EXPECT_EQ(capture.count("dismiss printer"), 1u) << "only on the first poll";
    EXPECT_FALSE(retrieval.isConnected());
}

// Covers an outage between two polls. Losing the printer overwrites the top-level status with
// unreachable, and since the returning printer still announces revision 5, comparing revisions
// alone would leave that status in place.
TEST_F(WSRetrievalPollTest, BackFromUnreachableTheDeviceStatusIsReadAgain) {
    const std::string printer = script(bodies(kDiscoveryRoute, {discovery2(trees(5, 7))}) + "," +
                                       kStatusRoute + "," + kIdRoute + "," + kWakeAccepted);
    startPrinter(printer);
    qmowsRetrieval& retrieval = makeRetrieval(0xA);
    EXPECT_TRUE(retrieval.update(true));
    printer_.stop();

    LogCapture capture;
    EXPECT_FALSE(retrieval.update(false));
    EXPECT_EQ(capture.count("Error: Discovery Error"), 1u);
    EXPECT_EQ(capture.count("dismiss printer"), 0u);
    EXPECT_EQ(topLevelStatus(), PrinterStatusUnreachable);
    EXPECT_TRUE(retrieval.isConnected()) << "connected once, connected for good";

    // The same script is started again, so the revisions are still 5 and 7 and any tree request
    // that follows comes from the outage and not from a changed number.
    startPrinter(printer);
    const size_t mark = requestCount();
    EXPECT_TRUE(retrieval.update(false));
    EXPECT_EQ(requestsFrom(mark), (std::vector<std::string>{kDiscoveryGet, kStatusGet}))
        << "the device status although unchanged; the identification not";
    EXPECT_NE(topLevelStatus(), PrinterStatusUnreachable);
}

// The Discovery address answers with a well-formed identification document. An answer of any kind
// counts as connected, yet the poll fails and stops before the wake request and the trees.
TEST_F(WSRetrievalPollTest, AnotherRootIsNoDiscovery) {
    startPrinter(script(bodies(kDiscoveryRoute, {kIdentification})));
    qmowsRetrieval& retrieval = makeRetrieval(0x2);
    LogCapture capture;
    EXPECT_FALSE(retrieval.update(true));
    EXPECT_EQ(capture.count("Unexpected Discovery object"), 1u);
    EXPECT_TRUE(retrieval.isConnected());
    EXPECT_EQ(requestsFrom(), std::vector<std::string>{kDiscoveryGet});
}

// The wake request is answered with 500 the first time and 200 the second, so it has to be
// repeated before the wake-up counts as submitted. The Discovery reports PowerSave three times
// before the printer shows up as online.
TEST_F(WSRetrievalPollTest, FirstContactWakesASleepingPrinter) {
    const std::string asleep = discovery2(trees(5, 7), "PowerSave");
    const std::string awake = discovery2(trees(5, 7));
    startPrinter(script(bodies(kDiscoveryRoute, {asleep, asleep, asleep, awake}) + "," + kStatusRoute + "," +
                        kIdRoute + ",\"" + kWakePost +
                        "\": [{\"status\": 500, \"body\": \"\"}, {\"status\": 200, \"body\": \"\"}]"));
    qmowsRetrieval& retrieval = makeRetrieval(0xA);
    LogCapture capture;
    EXPECT_TRUE(retrieval.update(true));
    EXPECT_EQ(capture.count("Wake up submitted. Waiting until printer is woken up or timeout is reached."),
              1u);
    EXPECT_EQ(capture.count("Printer is now woken up"), 1u);
    // Only the tree requests are counted, once each. How many Discovery and wake requests the wait
    // takes is left open, unlike in the tests that compare the whole list.
    const auto requested = requestsFrom();
    EXPECT_EQ(std::count(requested.begin(), requested.end(), kStatusGet), 1);
    EXPECT_EQ(std::count(requested.begin(), requested.end(), kIdGet), 1);
    EXPECT_EQ(identification_.getModelName(), "Z9");
}

// Here the first wake request is accepted, but the next Discovery still says PowerSave. The poll
// must keep waiting until the third one reports the printer online, and then read the trees within
// the same call.
TEST_F(WSRetrievalPollTest, AcceptedWakeRequestWithThePrinterStillAsleep) {
    const std::string asleep = discovery2(trees(5, 7), "PowerSave");
    startPrinter(script(bodies(kDiscoveryRoute, {asleep, asleep, discovery2(trees(5, 7))}) + "," +
                        kStatusRoute + "," + kIdRoute + "," + kWakeAccepted));
    qmowsRetrieval& retrieval = makeRetrieval(0xA);
    LogCapture capture;
    EXPECT_TRUE(retrieval.update(true));
    EXPECT_EQ(capture.count("Device status is: DEVICE_SLEEP"), 1u);
    EXPECT_EQ(identification_.getModelName(), "Z9");
}

// One Discovery is scripted for each of the four polls: online, asleep, online, crashed. The power
// state takes precedence over the revisions in both directions, holding back trees or forcing a
// read of the device status.
TEST_F(WSRetrievalPollTest, PowerStatesAfterFirstContact) {
    const std::string online = discovery2(trees(5, 7));
    startPrinter(script(bodies(kDiscoveryRoute, {online, discovery2(trees(5, 7), "PowerSave"), online,
                                                 discovery2(trees(6, 8), "SystemCrashed")}) +
                        "," + kStatusRoute + "," + kIdRoute + "," + kWakeAccepted));
    qmowsRetrieval& retrieval = makeRetrieval(0xA);
    EXPECT_TRUE(retrieval.update(true));

    size_t mark = requestCount();
    EXPECT_TRUE(retrieval.update(false));
    EXPECT_EQ(requestsFrom(mark), std::vector<std::string>{kDiscoveryGet}) << "no tree while asleep";
    EXPECT_EQ(topLevelStatus(), PrinterStatusSleep);

    mark = requestCount();
    EXPECT_TRUE(retrieval.update(false));
    EXPECT_EQ(requestsFrom(mark), (std::vector<std::string>{kDiscoveryGet, kStatusGet}))
        << "awake again: the device status is read although unchanged";

    // The crashed printer announces 6 and 8 instead of 5 and 7, so both trees would be due by
    // their revisions. That neither is requested shows that the power state alone stops them.
    mark = requestCount();
    EXPECT_TRUE(retrieval.update(false));
    EXPECT_EQ(requestsFrom(mark), std::vector<std::string>{kDiscoveryGet}) << "no tree of a crashed printer";
    EXPECT_EQ(deviceStatus_.topLevel.back(), std::make_pair(int32_t{PrinterStatusWithSystemErrors}, false));
    EXPECT_EQ(topLevelStatus(), PrinterStatusWithSystemErrors);
}

// Every wake request is refused with 500 and the printer stays in PowerSave, so the first contact
// gives up. It reports the trees as not read and the printer as unreachable, although its
// Discovery was answered.
TEST_F(WSRetrievalPollTest, FailedFirstContactWakeUp) {
    startPrinter(script(bodies(kDiscoveryRoute, {discovery2(trees(5, 7), "PowerSave")}) + "," + kStatusRoute +
                        "," + route(kWakePost, R"({"status": 500, "body": ""})")));
    qmowsRetrieval& retrieval = makeRetrieval(0xA);
    // The wake timings and the overall timeout must be set before the poll, because update(true)
    // runs the whole wake-up before it returns. Small values keep the repeated refusals short.
    retrieval.session().setWakeTiming({20, 200, 20});
    retrieval.setFirstContactWakeTimeout(300);
    EXPECT_FALSE(retrieval.update(true));
    EXPECT_EQ(deviceStatus_.allTreesReadCalls, std::vector<bool>{false});
    EXPECT_EQ(topLevelStatus(), PrinterStatusUnreachable);
    const auto requested = requestsFrom();
    EXPECT_EQ(std::count(requested.begin(), requested.end(), kStatusGet), 0);
    EXPECT_EQ(callbacks_.updated, 0);
}

// With the first wake skipped, a sleeping printer ends the poll early but successfully. The
// Discovery has no schema version (the false argument), and its absence goes unreported because
// the poll never gets as far as that check.
TEST_F(WSRetrievalPollTest, SkippedFirstWake) {
    startPrinter(script(bodies(kDiscoveryRoute, {discovery2(trees(5, 7), "PowerSave", false)}) + "," +
                        kStatusRoute + "," + kWakeAccepted));
    qmowsRetrieval& retrieval = makeRetrieval(0xA, true);
    LogCapture capture;
    EXPECT_TRUE(retrieval.update(true));
    EXPECT_EQ(requestsFrom(), std::vector<std::string>{kDiscoveryGet}) << "no wake request, no tree";
    EXPECT_EQ(capture.count("Tolvane: remote version="), 0u);
    EXPECT_EQ(capture.count("Error: Missing required schema version"), 0u);
    EXPECT_EQ(topLevelStatus(), PrinterStatusSleep);
}

// The same Discovery without a version, but from a printer that is online, does reach the check.
// The assertion is logged and the trees are still read.
TEST_F(WSRetrievalPollTest, MissingSchemaVersionOnFirstContactIsAnAssertion) {
    startPrinter(script(bodies(kDiscoveryRoute, {discovery2(trees(5, 7), "Online", false)}) + "," +
                        kStatusRoute + "," + kIdRoute + "," + kWakeAccepted));
    qmowsRetrieval& retrieval = makeRetrieval(0xA);
    LogCapture capture;
    EXPECT_TRUE(retrieval.update(true)) << "the walk goes on";
    EXPECT_EQ(assertions(capture, "Error: Missing required schema version"), 1u);
    EXPECT_EQ(identification_.getModelName(), "Z9");
}

TEST_F(WSRetrievalPollTest, DiscoveryWithoutTreesAndNodesWithoutNames) {
    // A node without a name or a URI is no tree; one without a number is
    // never requested.
    startPrinter(script(
        bodies(kDiscoveryRoute,
               {discovery2({{"", "/X", 4}, {"Identification", "", 4}, {"DeviceStatus", kStatusUri, -1}}),
                discovery2({})}) +
        "," + kStatusRoute + "," + kIdRoute));
    // The mask enables the device status and the identification, so the two known trees are wanted
    // and it is their incomplete nodes alone that keep them from being requested.
    qmowsRetrieval& retrieval = makeRetrieval(0xA, true);
    LogCapture capture;
    EXPECT_FALSE(retrieval.update(true));
    EXPECT_EQ(requestsFrom(), std::vector<std::string>{kDiscoveryGet});
    EXPECT_EQ(callbacks_.unread, 1);

    // A list of unusable nodes is not the same as an empty list: the first Discovery has three
    // nodes and raises no assertion, while the second has none and raises it.
    EXPECT_EQ(assertions(capture, "Error: discovery WS didn't return tree nodes!"), 0u);
    EXPECT_TRUE(retrieval.update(false));
    EXPECT_EQ(assertions(capture, "Error: discovery WS didn't return tree nodes!"), 1u);
}

// Bit 0x1 stands for all trees and is itself replaced: 0xEFE has bits 1 to 7 and 9 to 11 set,
// leaving out bit 0 and bit 8. Masks without it, such as 0x208, come back unchanged.
TEST_F(WSRetrievalPollTest, TreeMasks) {
    struct Case {
        uint32_t mask;
        uint32_t enabled;
    };
    const Case cases[] = {
        {0x1, 0xEFE},  // every tree but the printer settings, which have no bit
        {0x0, 0x0},
        {0x208, 0x208},
        {0x1A, 0x1A},
    };
    for (const Case& c : cases) {
        qmowsRetrieval retrieval("127.0.0.1", 1000, 8080, false);
        retrieval.applyTreeMask(c.mask);
        EXPECT_EQ(retrieval.enabledTrees(), c.enabled) << std::hex << c.mask;
    }
}

// Checks what the back end can ask of a retrieval that has not polled yet. Even start() only marks
// it as running; contact with the printer, and with it isConnected(), waits for update().
TEST_F(WSRetrievalPollTest, BackEndFaceBeforeAnyPoll) {
    startPrinter(script(""));
    qmowsRetrieval& retrieval = makeRetrieval(0x1);
    EXPECT_TRUE(deviceStatus_.topLevel.empty()) << "handing over the device status writes nothing";
    EXPECT_EQ(topLevelStatus(), PrinterStatusNotInitialized);
    const Tolvane::PrinterGetters getters = retrieval.getGetters();
    EXPECT_EQ(getters.alerts, &retrieval);
    EXPECT_NE(getters.paperList, nullptr);
    EXPECT_EQ(getters.jobQueues, static_cast<Tolvane::IJobQueueGetter*>(&retrieval));
    EXPECT_EQ(retrieval.getHttpsPort(), 443u);
    EXPECT_EQ(retrieval.getHttpPort(), 8080u);
    EXPECT_EQ(retrieval.getAddress(), address());
    EXPECT_EQ(retrieval.getPollingTime(), 0u) << "no updater thread recorded";
    // With no updater thread recorded there is nothing to hold the interval, so the 250 is dropped
    // and the getter still answers 0.
    retrieval.setPollingTime(250);
    EXPECT_EQ(retrieval.getPollingTime(), 0u);
    EXPECT_TRUE(retrieval.start());
    EXPECT_TRUE(retrieval.isRunning());
    EXPECT_FALSE(retrieval.isConnected());
    EXPECT_TRUE(requestsFrom().empty()) << "no traffic before the first poll";
    retrieval.stop();
    EXPECT_FALSE(retrieval.isRunning());
}

// A gzip reply of about 200 KB that inflates to 200 MB: a well-formed
// identification whose 200 interpreter names of 1 MB each are within every
// limit of the parser but the reply's own. The reply limit ends its read
// while it inflates, so the names are never held; the model keeps what it
// had and the next poll reads.
TEST_F(WSRetrievalPollTest, AReplyInflatingPastTheLimitFailsAloneWithinItsMemory) {
    // The identification goes from 7 to 8 to 9, so every poll requests it anew, while the device
    // status stays at 5 and is read just once. The oversized reply is therefore the only tree of
    // the second poll.
    const std::vector<TreeSpec> announced[] = {
        {{"DeviceStatus", kStatusUri, 5}, {"Identification", kIdUri, 7}},
        {{"DeviceStatus", kStatusUri, 5}, {"Identification", kIdUri, 8}},
        {{"DeviceStatus", kStatusUri, 5}, {"Identification", kIdUri, 9}},
    };
    // The script holds a single unit of about 1 MB plus a count of 200. The model name Z10 stands
    // ahead of the names, so a reader that stored fields before the reply was complete would show
    // Z10 instead of Z9.
    const std::string bomb =
        R"({"gzip": true, "repeat": {"prefix": "<tlws:Identification xmlns:tlws='urn:any'><tlws:Fields>)"
        R"(<tlws:ModelName>Z10</tlws:ModelName></tlws:Fields><tlws:FeatureDictionaries><tlws:Interpreters>", )"
        R"("unit": "<tlws:Interpreter><tlws:Name>)" +
        std::string(1000000, 'a') +
        R"(</tlws:Name></tlws:Interpreter>", "count": 200, )"
        R"("suffix": "</tlws:Interpreters></tlws:FeatureDictionaries></tlws:Identification>"}})";
    startPrinter(script(bodies(kDiscoveryRoute, {discovery2(announced[0]), discovery2(announced[1]),
                                                 discovery2(announced[2])}) +
                        "," + kStatusRoute + ",\"" + kIdGet + "\": [" + jsonBody(kIdentification) + "," +
                        bomb + "," + jsonBody(identification2("<tlws:ModelName>Z11</tlws:ModelName>", "-")) +
                        "]," + kWakeAccepted));
    // The device status and the identification.
    qmowsRetrieval& retrieval = makeRetrieval(0xA);
    EXPECT_TRUE(retrieval.update(true));
    ASSERT_EQ(identification_.getModelName(), "Z9");

    // The peak is reset after the first poll, so that memory used by the setup and the normal read
    // does not hide the growth caused by the oversized reply.
    ASSERT_TRUE(PeakResident::reset());
    const long before = PeakResident::kilobytes();
    LogCapture capture;
    const size_t mark = requestCount();
    retrieval.update(false);
    // Taken directly after the poll, before the checks below can allocate memory of their own and
    // raise the peak.
    const long growthKb = PeakResident::kilobytes() - before;
    EXPECT_EQ(requestsFrom(mark), (std::vector<std::string>{kDiscoveryGet, kIdGet}));
    EXPECT_TRUE(capture.contains("soap_get_element failed to get tree Identification"));
    EXPECT_EQ(identification_.getModelName(), "Z9");
    // The bound is 100 * 1024 = 102400 kB, scaled by kPerByte. Holding all 200 names of 1 MB would
    // take about 200 MB, roughly twice the unscaled bound.
    EXPECT_LT(growthKb, PeakResident::kPerByte * 100L * 1024)
        << "peak resident size grew by " << growthKb << " kB";

    EXPECT_TRUE(retrieval.update(false));
    EXPECT_EQ(identification_.getModelName(), "Z11");
}

// All three trees are announced with non-zero revisions, but none is enabled. The first contact
// still sends its wake request, and a walk with nothing to read counts as complete.
TEST_F(WSRetrievalPollTest, NoTreeOfAnEmptyMask) {
    startPrinter(script(bodies(kDiscoveryRoute, {discovery2(trees(5, 7, 3))}) + "," + kStatusRoute + "," +
                        kIdRoute + "," + kWakeAccepted));
    qmowsRetrieval& retrieval = makeRetrieval(0x0);
    EXPECT_TRUE(retrieval.update(true));
    EXPECT_EQ(requestsFrom(), (std::vector<std::string>{kDiscoveryGet, kWakePost}));
    EXPECT_EQ(deviceStatus_.allTreesReadCalls, std::vector<bool>{true});
}

}  // namespace
