// A Discovery reply byte-identical to the one parsed at the poll before is
// walked again without being parsed: the poll reads as it would have (no
// request, line, status write or callback more or less), and a reply is
// parsed again whenever that could make a difference (other bytes, a walk
// left incomplete, a schema generation to detect again), while the walk
// still runs whole over a known one (a one-shot callback set meanwhile
// fires).
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ws/support/WsRetrievalTestSupport.h"

namespace {

const char* kStatusUri = "/QMOWebServices/TL/DeviceStatus.xml";
const char* kStatusGet = "GET /QMOWebServices/TL/DeviceStatus.xml";
const std::string kDiscovery = discovery2({{"DeviceStatus", kStatusUri, 4}, {"Other", "/Other.xml", 9}});
// The same document with one byte of an attribute no reader looks at changed.
std::string withAttribute(char value) {
    std::string text = kDiscovery;
    text.insert(text.find('>'), std::string(" note='") + value + "'");
    return text;
}

// What one poll did.
struct PollTrace {
    std::vector<std::string> requests;
    std::vector<std::string> lines;
    size_t statusCalls = 0;  // top-level status, device status, all-trees-read
    int callbacks = 0;
    bool result = false;

    bool operator==(const PollTrace& o) const {
        return requests == o.requests && lines == o.lines && statusCalls == o.statusCalls &&
               callbacks == o.callbacks && result == o.result;
    }
};

class WSUnchangedDiscoveryTest : public RetrievalTest {
protected:
    size_t statusCalls() const {
        return deviceStatus_.topLevel.size() + deviceStatus_.deviceStatusWrites +
               deviceStatus_.allTreesReadCalls.size();
    }

    PollTrace poll(bool first) {
        const size_t before = requestCount();
        const size_t statusBefore = statusCalls();
        const int callbacksBefore = callbacks_.unread + callbacks_.updated;
        PollTrace trace;
        {
            LogCapture capture;
            trace.result = retrieval_->update(first);
            trace.lines = capture.texts();
        }
        trace.requests = requestsFrom(before);
        trace.statusCalls = statusCalls() - statusBefore;
        trace.callbacks = callbacks_.unread + callbacks_.updated - callbacksBefore;
        return trace;
    }
};

TEST_F(WSUnchangedDiscoveryTest, AnIdenticalReplyIsWalkedWithoutParsingOnlyWhereNothingCanDiffer) {
    struct Case {
        const char* name;
        std::vector<std::string> discoveries;  // one per poll, the last repeats
        std::string statusSteps;
        std::function<void(qmowsRetrieval&, CallbackCounts&)> beforeLastPoll;
        unsigned int unchanged;  // replies not parsed, all polls
        std::vector<std::string> lastRequests;
        const char* lastLine;  // a fragment the last poll logs, or null
        int lastCallbacks;
    };
    const std::string statusOk = R"({"file": "devicestatus2.xml"})";
    const auto nothing = [](qmowsRetrieval&, CallbackCounts&) {};
    const Case cases[] = {
        {"identical",
         {kDiscovery, kDiscovery, kDiscovery, kDiscovery},
         statusOk,
         nothing,
         2,
         {kDiscoveryGet},
         nullptr,
         0},
        {"one byte of an unrelated attribute",
         {withAttribute('a'), withAttribute('a'), withAttribute('b')},
         statusOk,
         nothing,
         0,
         {kDiscoveryGet},
         nullptr,
         0},
        {"after an incomplete walk",
         {kDiscovery},
         R"({"status": 500}, {"status": 500}, )" + statusOk,
         nothing,
         0,
         {kDiscoveryGet, kStatusGet},
         nullptr,
         0},
        {"the schema generation forgotten",
         {kDiscovery},
         statusOk,
         [](qmowsRetrieval& r, CallbackCounts&) { r.session().resetSchemaGeneration(); },
         0,
         {kDiscoveryGet},
         "getDynamicTree: Using Soap20 at",
         0},
        {"a one-shot callback set meanwhile still fires",
         {kDiscovery},
         statusOk,
         [](qmowsRetrieval& r, CallbackCounts& counts) {
             r.setTreesUpdatedCallback(&CallbackCounts::onUpdated, &counts);
         },
         1,
         {kDiscoveryGet},
         nullptr,
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        startPrinter(script(bodies(kDiscoveryRoute, c.discoveries) + ",\"" + kStatusGet + "\": [" +
                            c.statusSteps + "]"));
        qmowsRetrieval& retrieval = makeRetrieval(qmowsRetrieval::MaskDeviceStatus, true);
        const size_t polls = c.discoveries.size() < 3 ? 3 : c.discoveries.size();
        std::vector<PollTrace> traces;
        for (size_t i = 0; i < polls; ++i) {
            if (i + 1 == polls) {
                c.beforeLastPoll(retrieval, callbacks_);
            }
            traces.push_back(poll(i == 0));
        }
        EXPECT_EQ(retrieval.session().unchangedReplies(), c.unchanged);
        const PollTrace& last = traces.back();
        EXPECT_TRUE(last.result);
        EXPECT_EQ(last.requests, c.lastRequests);
        EXPECT_EQ(last.callbacks, c.lastCallbacks);
        if (c.lastLine != nullptr) {
            EXPECT_EQ(last.lines.size(), 1u) << ::testing::PrintToString(last.lines);
            EXPECT_NE(last.lines.front().find(c.lastLine), std::string::npos) << last.lines.front();
        } else {
            EXPECT_TRUE(last.lines.empty()) << ::testing::PrintToString(last.lines);
        }
        if (c.unchanged > 1) {
            // Each poll that did not parse did what the one that parsed did.
            EXPECT_EQ(traces[2], traces[1]);
            EXPECT_EQ(traces.back(), traces[1]);
        }
    }
}

// A reply that repeats while the printer goes to sleep and back, or stops
// answering for a poll, is read afresh: the status follows the printer and
// the device status is read again after the unanswered poll.
TEST_F(WSUnchangedDiscoveryTest, APollBetweenThatChangedTheStatusMakesTheNextReplyParsedAgain) {
    const std::string asleep =
        discovery2({{"DeviceStatus", kStatusUri, 4}, {"Other", "/Other.xml", 9}}, "PowerSave");
    startPrinter(script(bodies(kDiscoveryRoute, {kDiscovery, kDiscovery, asleep, kDiscovery}) + ",\"" +
                        kStatusGet + R"(": [{"file": "devicestatus2.xml"}])"));
    qmowsRetrieval& retrieval = makeRetrieval(qmowsRetrieval::MaskDeviceStatus, true);
    poll(true);
    poll(false);
    EXPECT_EQ(poll(false).requests, std::vector<std::string>({kDiscoveryGet}));
    EXPECT_EQ(deviceStatus_.topLevel.back().first, PrinterStatusSleep);
    EXPECT_EQ(poll(false).requests, std::vector<std::string>({kDiscoveryGet, kStatusGet}))
        << "the device status is read again after the printer slept";
    EXPECT_EQ(retrieval.session().unchangedReplies(), 0u);
    EXPECT_EQ(poll(false).requests, std::vector<std::string>({kDiscoveryGet}));
    EXPECT_EQ(retrieval.session().unchangedReplies(), 1u);

    printer_.stop();
    EXPECT_FALSE(poll(false).result);
    EXPECT_EQ(deviceStatus_.topLevel.back().first, PrinterStatusUnreachable);
    startPrinter(script(bodies(kDiscoveryRoute, {kDiscovery}) + ",\"" + kStatusGet +
                        R"(": [{"file": "devicestatus2.xml"}])"));
    EXPECT_EQ(poll(false).requests, std::vector<std::string>({kDiscoveryGet, kStatusGet}));
    EXPECT_EQ(retrieval.session().unchangedReplies(), 1u);
}

}  // namespace
