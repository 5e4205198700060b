// The HTTPS-first state machine with its HTTP fall-back, and the detection of
// the schema generation from the first answered tree request.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "WS/documents/WSSession.h"
#include "soap10H.h"
#include "soap20H.h"
#include "stdsoap2.h"
#include "ws/support/WsTestSupport.h"

using WebServiceHost::qmowsSession;

namespace {

// The route names no scheme, so it answers on whichever listener is running. Tests that want to
// tell the two apart put "https " or "http " in front of the route.
const std::string kDiscovery2 = route(kDiscoveryRoute, R"({"file": "discovery2.xml"})");

// Keeps the discovery request and the URL expected in the log side by side, since both must name
// the same path and query.
class WSSessionFallbackTest : public FakePrinterTest {
protected:
    // Returns null when no tree was obtained, and otherwise sets type to the generation-specific
    // type number of the parsed tree.
    void* discovery(qmowsSession& session, int& type) {
        return session.getTree(kDiscoveryPath, type, "Discovery", nullptr, "flavor=brevan");
    }
    // The port argument includes its colon: url("http", ":8080") puts ":8080" right after the
    // address, while url("https") has no port at all.
    std::string url(const std::string& scheme, const std::string& port = "") const {
        return scheme + "://" + address() + port + kDiscoveryPath + "?flavor=brevan";
    }
};

// HTTPS is refused from the start. The first tree request moves the session to HTTP, and a PUT, a
// failed GET and another discovery must then all stay there.
TEST_F(WSSessionFallbackTest, RefusedHttpsFallsBackToHttpForGood) {
    startPrinter(script(kDiscovery2 + "," +
                            route("PUT /QMOWebServices/TL/JQ/q/control/pause", R"({"status": 200})") + "," +
                            route("http GET /QMOWebServices/TL/Gone.xml", R"({"close": true})"),
                        "off"));
    LogCapture capture;
    // The last argument is the port of the HTTP fall-back, which appears in the base URL once the
    // session has switched.
    qmowsSession session(address(), 2000000, 8080);
    int type = 0;
    ASSERT_NE(discovery(session, type), nullptr);
    EXPECT_EQ(type, SOAP_TYPE_soap20_qmows2ns__Discovery);
    EXPECT_EQ(session.getProtocolState(), qmowsSession::HttpFallback);
    EXPECT_EQ(session.getBaseUrl(), "http://" + address() + ":8080");

    // Taking the lines also empties the capture. The later check that no "Let's try" line appears
    // relies on this, as the first request has logged one.
    auto lines = capture.take();
    auto tries = linesWith(lines, "Error trying to connect to printer tree " + url("https") +
                                      ". Soap error =  (soap tcp error = 28). Let's try HTTP:8080");
    ASSERT_EQ(tries.size(), 2u);  // the line and its "(ERROR  )" echo
    EXPECT_EQ(tries[0].first, kLogError);
    EXPECT_EQ(linesWith(lines, "getDynamicTree: Using Soap20 at " + url("http", ":8080")).size(), 1u);

    // Plain requests follow the fall-back.
    EXPECT_EQ(session.http_put("/QMOWebServices/TL/JQ/q/control/pause", "", "text/xml;charset=utf-8"), 0);
    // A failing HTTP request is a plain error and keeps the session on HTTP.
    EXPECT_EQ(session.getTree("/QMOWebServices/TL/Gone.xml", type, "Gone"), nullptr);
    EXPECT_EQ(session.getProtocolState(), qmowsSession::HttpFallback);
    // A further success shows that the failed request before it did not harm the session.
    ASSERT_NE(discovery(session, type), nullptr);
    lines = capture.take();
    // No such line means that HTTPS was not attempted again, neither by the failing request nor by
    // the one after it.
    EXPECT_TRUE(linesWith(lines, "Let's try").empty());
    EXPECT_EQ(linesWith(lines, "Error trying to send request to get tree http://" + address() +
                                   ":8080/QMOWebServices/TL/Gone.xml. soap error = ")
                  .size(),
              2u);

    auto requests = printer_.requests();
    // Discovery, PUT, the closed GET and the second discovery. The refused HTTPS attempt reached
    // no listener and is not among them. The assertion also guards the index used below.
    ASSERT_EQ(requests.size(), 4u);
    for (const auto& r : requests) {
        EXPECT_EQ(r.listener, "http") << r.method << " " << r.path;
    }
    EXPECT_EQ(requests[1].method, "PUT");
    // The header holds the full request URL in quotes, so it must follow the fall-back in both
    // scheme and port.
    EXPECT_EQ(requests[1].header("SOAPAction"),
              "\"http://" + address() + ":8080/QMOWebServices/TL/JQ/q/control/pause\"");
}

// When the fall-back fails as well, the session must not stay on HTTP, or a printer that later
// answers over HTTPS would not be asked that way.
TEST_F(WSSessionFallbackTest, NeitherAnsweringReturnsToHttpsFirst) {
    // The second argument of script() controls the HTTPS listener and the third the HTTP one. Both
    // are off here.
    startPrinter(script(kDiscovery2, "off", "off"));
    LogCapture capture;
    qmowsSession session(address(), 2000000, 8080);
    // The second round proves the return to the start: it must log the HTTPS attempt and the HTTP
    // attempt all over again.
    for (int poll = 0; poll < 2; ++poll) {
        int type = 0;
        EXPECT_EQ(discovery(session, type), nullptr);
        EXPECT_EQ(session.getProtocolState(), qmowsSession::HttpsFirst);
        auto lines = capture.take();
        EXPECT_EQ(
            linesWith(lines, url("https") + ". Soap error =  (soap tcp error = 28). Let's try HTTP:8080")
                .size(),
            2u);
        EXPECT_EQ(linesWith(lines, "Error trying to connect to printer tree " + url("http", ":8080") +
                                       " using HTTP:8080.. soap error =  (soap tcp error = 28)")
                      .size(),
                  2u);
        EXPECT_EQ(linesWith(lines, "Error trying to get URI: /QMOWebServices/TL/Discovery.xml").size(), 2u);
        // The last error was 28, which getTreeErrorClass() maps to -8, as in the table of the
        // TreeErrorClass test.
        EXPECT_EQ(session.getTreeErrorClass(), -8);
    }
}

// Once HTTPS has answered, the choice is final for the session, and a later failure is reported
// without a fall-back.
TEST_F(WSSessionFallbackTest, AnsweredHttpsNeverTriesHttp) {
    startPrinter(script(kDiscovery2));
    LogCapture capture;
    qmowsSession session(address(), 2000000, 8080);
    int type = 0;
    ASSERT_NE(discovery(session, type), nullptr);
    EXPECT_EQ(session.getProtocolState(), qmowsSession::HttpsConfirmed);
    // Stopping the printer after the confirmation produces the same error 28 that would send a
    // fresh session to HTTP.
    printer_.stop();
    EXPECT_EQ(discovery(session, type), nullptr);
    EXPECT_EQ(session.getProtocolState(), qmowsSession::HttpsConfirmed);
    auto lines = capture.take();
    EXPECT_TRUE(linesWith(lines, "Let's try").empty());
    EXPECT_EQ(linesWith(lines, "Error trying to connect to printer tree " + url("https") +
                                   ". soap error =  (soap tcp error = 28)")
                  .size(),
              2u);
}

// A connection alone does not confirm HTTPS: the reply has to be received successfully too.
TEST_F(WSSessionFallbackTest, FailedHttpsReceptionFallsBackToo) {
    // HTTPS connects but answers 404; HTTP answers.
    startPrinter(
        script(route("https " + std::string(kDiscoveryRoute), R"({"status": 404})") + "," + kDiscovery2));
    LogCapture capture;
    qmowsSession session(address(), 2000000, 8080);
    int type = 0;
    ASSERT_NE(discovery(session, type), nullptr);
    EXPECT_EQ(session.getProtocolState(), qmowsSession::HttpFallback);
    // The text says "send request to get tree" where a refused connection logs "connect to printer
    // tree", so the log shows which stage failed.
    EXPECT_TRUE(capture.contains("Error trying to send request to get tree " + url("https") +
                                 ". Soap error =  (soap http error = 404). Let's try HTTP:8080."));
}

// The session enters the fall-back after a failed reception this time, and must still end up back
// at HTTPS first when HTTP refuses.
TEST_F(WSSessionFallbackTest, FailedHttpsReceptionWithoutHttpReturnsToHttpsFirst) {
    // HTTPS connects but answers 404; nothing listens on HTTP.
    startPrinter(script(route("https " + std::string(kDiscoveryRoute), R"({"status": 404})"), "on", "off"));
    LogCapture capture;
    qmowsSession session(address(), 2000000, 8080);
    int type = 0;
    EXPECT_EQ(discovery(session, type), nullptr);
    EXPECT_EQ(session.getProtocolState(), qmowsSession::HttpsFirst);
    // On this path "using HTTP:8080" stands before the URL. When HTTPS itself was refused it
    // stands after the URL, so the two texts cannot share one expectation.
    EXPECT_TRUE(capture.contains("Error trying to connect to printer tree using HTTP:8080 " +
                                 url("http", ":8080") + ". soap error =  (soap tcp error = 28)"));
}

// The generation is decided by attribute names on the root element, and it selects which of the
// two sets of generated types parses the tree.
TEST_F(WSSessionFallbackTest, FirstAnswerFixesTheSchemaGeneration) {
    struct Case {
        const char* name;
        std::string firstReply;
        int generation;
        int type;
    };
    // The namespace value is "urn:any" wherever one is given, so it cannot be what decides. A
    // default xmlns, xmlns:tlws or xmlns:qmows2ns gives 2, even behind another attribute, and
    // anything else gives 1.
    const Case cases[] = {
        {"xmlns:tlws", R"({"file": "discovery2.xml"})", 2, SOAP_TYPE_soap20_qmows2ns__Discovery},
        {"xmlns", R"({"body": "<Discovery xmlns=\"urn:any\"><Trees/></Discovery>"})", 2,
         SOAP_TYPE_soap20_qmows2ns__Discovery},
        {"xmlns:qmows2ns late",
         R"({"body": "<q:Discovery a=\"1\" xmlns:qmows2ns=\"urn:any\" xmlns:q=\"urn:any\"/>"})", 2,
         SOAP_TYPE_soap20_qmows2ns__Discovery},
        {"other attributes",
         R"({"body": "<Discovery xmlns:other=\"urn:any\" version=\"1\"><Trees/></Discovery>"})", 1,
         SOAP_TYPE_soap10_Discovery},
        {"no attributes", R"({"file": "discovery1.xml"})", 1, SOAP_TYPE_soap10_Discovery},
    };
    std::string routes;
    for (size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
        routes += (i > 0 ? "," : "") + route("GET /D" + std::to_string(i), cases[i].firstReply);
    }
    startPrinter(script(routes));
    for (size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        LogCapture capture;
        // A session keeps the generation it has found, so each case needs a new one.
        qmowsSession session(address(), 2000000, 8080);
        int type = 0;
        EXPECT_NE(session.getTree("/D" + std::to_string(i), type, "Discovery"), nullptr);
        EXPECT_EQ(type, c.type);
        EXPECT_EQ(session.getSchemaGeneration(), c.generation);
        EXPECT_TRUE(
            capture.contains(std::string("getDynamicTree: Using Soap") + (c.generation == 2 ? "20" : "10")));
    }
}

// An empty reply is an error but no evidence, so the decision is left to the next reply.
TEST_F(WSSessionFallbackTest, EmptyFirstReplyLeavesTheGenerationUndetected) {
    // Written out by hand because the route needs a list of replies: the first request gets the
    // empty body and the second gets the file.
    startPrinter(script("\"" + std::string(kDiscoveryRoute) + "\": [" +
                        R"({"body": ""}, {"file": "discovery1.xml"})" + "]"));
    LogCapture capture;
    qmowsSession session(address(), 2000000, 8080);
    int type = 0;
    EXPECT_EQ(session.getTree(kDiscoveryPath, type, "Discovery"), nullptr);
    // 0 means undetected. Had the empty reply been taken for generation 1, the final check could
    // not tell the difference.
    EXPECT_EQ(session.getSchemaGeneration(), 0);
    auto empty = linesWith(capture.take(), "Discovery tree empty!");
    // The error line and its echo. The assertion also protects the access to the first element.
    ASSERT_EQ(empty.size(), 2u);
    EXPECT_EQ(empty[0].first, kLogError);
    EXPECT_NE(session.getTree(kDiscoveryPath, type, "Discovery"), nullptr);
    EXPECT_EQ(session.getSchemaGeneration(), 1);
}

// Calls the detection directly on text, without a session or a printer.
TEST(DetectSchemaGeneration, FirstElementsNamespaceAttributeDecides) {
    // A prolog and comments before the first element are skipped, and a nested declaration does
    // not count: the b element's xmlns:tlws still gives 1. Text without a complete first element
    // gives 0, as the unclosed "<a>" shows.
    const std::pair<const char*, int> cases[] = {
        {"<a xmlns:tlws='u'/>", 2},
        {"<a xmlns='u'/>", 2},
        {"<a b='1' xmlns:qmows2ns='u'/>", 2},
        {"<?xml version='1.0'?><!-- c --><a xmlns:tlws='u'/>", 2},
        {"<a xmlns:other='u'/>", 1},
        {"<a><b xmlns:tlws='u'/></a>", 1},
        {"<a/>", 1},
        {"", 0},
        {"not xml", 0},
        {"<a>", 0},
        {"<?xml version='1.0'?>", 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(qmowsSession::detectSchemaGeneration(c.first), c.second) << c.first;
    }
}

TEST(TreeErrorClass, ClassifiesTheTreeContextsLastError) {
    // Each pair is an error number and its class. The values around the upper limit matter most:
    // 599 still gives -10, while 600 gives -1, the same as 4 and 16.
    const std::pair<int, int> cases[] = {{0, 0},     {-1, -8}, {28, -8},  {1, -7},   {12, -7},   {39, -7},
                                         {3, -6},    {46, -6}, {14, -10}, {29, -10}, {100, -10}, {404, -10},
                                         {599, -10}, {30, -9}, {4, -1},   {16, -1},  {600, -1}};
    // No request is sent, so the host need not exist.
    qmowsSession session("printer.local", 1000000, 8080);
    for (const auto& c : cases) {
        // The class is worked out from the context's current error at the time of the call, so one
        // session can serve all pairs.
        session.getTreeContext()->error = c.first;
        EXPECT_EQ(session.getTreeErrorClass(), c.second) << c.first;
    }
}

// A new session starts with HTTPS, and its URLs carry no port. The 8181 given here is for the HTTP
// fall-back and must not show up.
TEST(SessionUrls, FollowTheProtocolState) {
    qmowsSession session("printer.local", 1000000, 8181);
    EXPECT_EQ(session.getSchemeAndHost(), "https://printer.local");
    EXPECT_EQ(session.getBaseUrl(), "https://printer.local");
    // The name is joined with a slash and the query with a question mark.
    EXPECT_EQ(session.buildTreeUrl("/a/b", "c", "q=1"), "https://printer.local/a/b/c?q=1");
    // An empty name or query must leave no stray slash or question mark, and null has to behave
    // the same way.
    EXPECT_EQ(session.buildTreeUrl("/a/b", "", ""), "https://printer.local/a/b");
    EXPECT_EQ(session.buildTreeUrl("/a/b", nullptr, nullptr), "https://printer.local/a/b");
}

}  // namespace
