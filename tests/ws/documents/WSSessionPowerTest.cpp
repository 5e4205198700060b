// The power mode of the Discovery document and the power queries.
#include <gtest/gtest.h>

#include <string>

#include "WS/documents/WSSession.h"
#include "soap10H.h"
#include "soap20H.h"
#include "ws/support/WsTestSupport.h"

using WebServiceHost::qmowsSession;

namespace {

class WSSessionPowerTest : public FakePrinterTest {};

TEST_F(WSSessionPowerTest, PowerModeOfEachDocument) {
    // The mode is the number expected from the query. The asserts flag marks the case that must
    // log the invalid power mode line; the others must log nothing at all.
    struct Case {
        const char* name;
        std::string reply;
        int mode;
        bool asserts = false;
    };
    // The two generations treat an unlisted text differently: "Dozing" gives 3 in the second
    // generation, silently, but 0 with a log line in the first. A missing power state gives 3 in
    // both.
    const Case cases[] = {
        {"second generation online", R"({"file": "discovery2.xml"})", 1},
        {"second generation power save", R"({"file": "discovery2-sleep.xml"})", 2},
        {"second generation unlisted text",
         R"({"body": "<tlws:Discovery xmlns:tlws='urn:any'><tlws:PowerState><tlws:PowerMode>Dozing</tlws:PowerMode></tlws:PowerState></tlws:Discovery>"})",
         3},
        {"second generation without power state", R"({"body": "<tlws:Discovery xmlns:tlws='urn:any'/>"})", 3},
        {"first generation online", R"({"file": "discovery1.xml"})", 1},
        {"first generation crashed",
         R"({"body": "<Discovery><PowerState><PowerMode>SystemCrashed</PowerMode></PowerState></Discovery>"})",
         8},
        {"first generation without power state", R"({"body": "<Discovery><Trees/></Discovery>"})", 3},
        // A power state that names no mode is not "Online".
        {"first generation power state without mode", R"({"body": "<Discovery><PowerState/></Discovery>"})",
         3},
        {"first generation unlisted mode",
         R"({"body": "<Discovery><PowerState><PowerMode>Dozing</PowerMode></PowerState></Discovery>"})", 0,
         true},
    };
    std::string routes;
    // Case i is served at /Di, so one printer can hold all the documents.
    for (size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
        routes += (i > 0 ? "," : "") + route("GET /D" + std::to_string(i), cases[i].reply);
    }
    startPrinter(script(routes));
    for (size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        // The cases mix both generations, so each starts with a session that has not yet seen a
        // document.
        qmowsSession session(address(), 2000000, 8080);
        int type = 0;
        void* document = session.getTree("/D" + std::to_string(i), type, "Discovery");
        ASSERT_NE(document, nullptr);
        // The capture starts after the document has been fetched, so lines logged by the request
        // cannot spoil the check for silence below.
        LogCapture capture;
        const OptionalEnum<PowerMode> mode = session.getDiscoveryPowerMode(document, type);
        // The result counts as valid even where no mode could be read: 3 and 0 are ordinary values
        // here, not a missing one.
        EXPECT_TRUE(mode.valid);
        EXPECT_EQ(mode.value, c.mode);
        // Flushing comes first, so that a line still pending is not mistaken for a line that was
        // never logged.
        LogCapture::flushPending();
        EXPECT_EQ(capture.contains("not valid powermode value from Discovery"), c.asserts);
        if (!c.asserts) {
            EXPECT_TRUE(capture.take().empty());
        }
    }
}

TEST_F(WSSessionPowerTest, NoDocumentOrAnotherDocument) {
    startPrinter(
        script(route("GET /QMOWebServices/TL/DeviceStatus.xml", R"({"file": "devicestatus2.xml"})")));
    qmowsSession session(address(), 2000000, 8080);
    LogCapture capture;
    // A null document is an accepted input: it gives 3 without a log line. A document of another
    // type also gives 3, but leaves one line at information level, as checked further down.
    EXPECT_EQ(session.getDiscoveryPowerMode(nullptr, 0).value, 3);
    EXPECT_TRUE(capture.take().empty());
    int type = 0;
    void* document = session.getTree("/QMOWebServices/TL/DeviceStatus.xml", type, "DeviceStatus");
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(type, SOAP_TYPE_soap20_qmows2ns__DeviceStatus);
    // Discards the lines of the fetch. Without this the count of exactly one line below would
    // include them.
    capture.take();
    EXPECT_EQ(session.getDiscoveryPowerMode(document, type).value, 3);
    auto lines = capture.take();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].first, kLogInfo);
    EXPECT_NE(lines[0].second.find("(Discov)"), std::string::npos) << lines[0].second;
    EXPECT_NE(lines[0].second.find("Unexpected Discovery object"), std::string::npos);
}

// The two queries are not opposites. An unreachable printer is neither sleeping nor up, so a
// caller must not take "not sleeping" to mean that the printer answers.
TEST_F(WSSessionPowerTest, SleepingAndUpQueries) {
    struct Case {
        const char* name;
        std::string script;
        bool sleeping;
        bool up;
    };
    const Case cases[] = {
        {"online", script(route(kDiscoveryRoute, R"({"file": "discovery2.xml"})")), false, true},
        {"power save", script(route(kDiscoveryRoute, R"({"file": "discovery2-sleep.xml"})")), true, false},
        {"unreachable", script("", "off", "off"), false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The printer is started anew for each case, because the cases serve different replies on
        // the same Discovery route or switch the listeners off.
        startPrinter(c.script);
        qmowsSession session(address(), 2000000, 8080);
        EXPECT_EQ(session.isPrinterSleeping(), c.sleeping);
        EXPECT_EQ(session.isPrinterUp(), c.up);
    }
}

}  // namespace
