// Malformed and hostile replies fail their request with a log line, within
// the parser's limits, and leave the session working for the next poll.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "WS/documents/WSSession.h"
#include "soap20H.h"
#include "ws/support/WsJsonText.h"
#include "ws/support/WsTestSupport.h"

using WebServiceHost::qmowsSession;

namespace {

// The root element binds the tlws prefix, so the fragments appended to it can use that prefix
// without declaring it. The single quotes let the text sit inside a JSON string as it is.
const char* kOpen = "<tlws:Discovery xmlns:tlws='urn:any'>";

// Builds a reply step that carries one unit and a count instead of the expanded text, so a 100 MB
// reply costs the script a few dozen characters of unit and count. The pieces are pasted into the
// JSON without escaping and must therefore hold no double quote or backslash. The numbered flag
// accompanies units that contain {n}, as in " a{n}=''".
std::string repeat(const std::string& prefix, const std::string& unit, long count, const std::string& suffix,
                   bool numbered = false) {
    return R"({"repeat": {"prefix": ")" + prefix + R"(", "unit": ")" + unit + R"(", "count": )" +
           std::to_string(count) + R"(, "suffix": ")" + suffix + R"(", "numbered": )" +
           (numbered ? "true" : "false") + "}}";
}

class WSSessionHostileTest : public FakePrinterTest {};

TEST_F(WSSessionHostileTest, EachFailsAloneAndTheNextPollWorks) {
    const std::string trees = std::string(kOpen) + "<tlws:Trees><tlws:Tree><tlws:Name>";
    const std::string close = "</tlws:Name></tlws:Tree></tlws:Trees></tlws:Discovery>";
    std::string deepClose;
    // The suffix closes all 10000 opened elements. The document is therefore well formed, and its
    // depth is what makes it fail, not a missing end tag.
    for (int i = 0; i < 10000; ++i) {
        deepClose += "</tlws:Trees>";
    }
    deepClose += "</tlws:Discovery>";
    // The logged text is a fragment that the log lines must contain. The time-out is in
    // microseconds: cases that leave it out get 5 s, which is longer than the 4 s a hostile
    // request may take below, so a case that merely ran into its time-out would fail the test.
    struct Case {
        const char* name;
        std::string step;
        std::string logged;
        uint64_t timeout = 5000000;
    };
    // 255 attributes, under the limit for one element.
    std::string manyAttributes = "<tlws:Unknown";
    // Gives the names a0 to a254, all different. Repeated 400 times below, the element makes 255 *
    // 400 = 102000 attributes, so that case is about the total over the document and not about a
    // single element.
    for (int i = 0; i < 255; ++i) {
        manyAttributes += " a" + std::to_string(i) + "=''";
    }
    manyAttributes += "/>";
    // Both attribute cases compare the message up to its error code, where the other parser cases
    // are content with its beginning. This shows that they stop at the attribute limit and not at
    // some other fault.
    const std::string attributeLimit =
        "soap_get_element failed to get tree Discovery. soap error =  (soap xml "
        "error = 44)";
    // The sizes lie well beyond what they probe: 2 << 20 is 2097152 characters, twice 1 MiB, and
    // ten characters repeated 10000000 times make the 100 MB. The truncated document simply ends
    // after "Ident", with its elements still open.
    const Case cases[] = {
        {"truncated XML", R"({"body": ")" + trees + R"(Ident"})",
         "soap_get_element failed to get tree Discovery"},
        {"not XML", R"({"body": "hello"})", "soap_get_element failed to get tree Discovery"},
        {"wrong root", R"({"body": "<tlws:Unknown xmlns:tlws='urn:any'><tlws:Trees/></tlws:Unknown>"})",
         "soap_get_element failed to get tree Discovery"},
        {"nested 10000 deep", repeat(kOpen, "<tlws:Trees>", 10000, deepClose),
         "soap_get_element failed to get tree Discovery"},
        {"string over 1 MiB", repeat(trees, "a", 2 << 20, close),
         "soap_get_element failed to get tree Discovery"},
        {"200000 elements",
         repeat(std::string(kOpen) + "<tlws:Trees>", "<tlws:Tree/>", 200000,
                "</tlws:Trees></tlws:Discovery>"),
         "soap_get_element failed to get tree Discovery"},
        {"100 MB string", repeat(trees, "aaaaaaaaaa", 10000000, close),
         "soap_get_element failed to get tree Discovery"},
        // Each attribute costs the parser a look at every earlier one.
        {"20000 attributes on one element",
         repeat("<tlws:Discovery xmlns:tlws='urn:any'", " a{n}=''", 20000, "/>", true), attributeLimit},
        {"102000 attributes in all", repeat(kOpen, manyAttributes, 400, "</tlws:Discovery>"), attributeLimit},
        // One byte per 100 ms restarts every wait: the request's own limit
        // (three times the 1 s time-out) ends it.
        {"trickled reply", R"({"file": "discovery2.xml", "trickle": 0.1})",
         "SoapSession - Time out: the request took longer than its limit of 3000 ms", 1000000},
        {"huge chunk size",
         R"({"raw": "HTTP/1.1 200 OK\r\nContent-Type: text/xml\r\nTransfer-Encoding: chunked\r\n\r\n)"
         R"(7FFFFFFFFFFFFFFF\r\n<tlws:Discovery xmlns:tlws='urn:any'><tlws:Trees/></tlws:Discovery>"})",
         "soap_get_element failed to get tree Discovery"},
        // Refused before the runtime allocates a buffer of that size.
        {"Content-Length of 200 GB",
         R"({"raw": "HTTP/1.1 200 OK\r\nContent-Type: text/xml\r\nContent-Length: 200777777799\r\n\r\n)"
         R"(<tlws:Discovery xmlns:tlws='urn:any'><tlws:Trees/></tlws:Discovery>"})",
         "soap_get_element failed to get tree Discovery"},
        // The TLS layer writes to the reset connection (its close): that must
        // not raise SIGPIPE in the client's process.
        {"connection reset", R"({"reset": true})", "Error trying to send request to get tree"},
        // A redirect is not followed: the tree is simply not there.
        {"redirect", R"({"status": 302, "headers": {"Location": "/elsewhere"}, "body": ""})",
         "(soap http error = 302)"},
    };
    // One printer; per case a path that answers well, then hostile, then well.
    std::string routes;
    // Case 0 is served at /D0, case 1 at /D1 and so on. Separate paths keep the three-step
    // sequences apart although the cases share a printer. The comma goes in front of every entry
    // but the first, as JSON allows none at the end.
    for (size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
        routes += std::string(i > 0 ? "," : "") + "\"GET /D" + std::to_string(i) + "\": [" +
                  R"({"file": "discovery2.xml"}, )" + cases[i].step + R"(, {"file": "discovery2.xml"})" + "]";
    }
    startPrinter(script(routes));
    for (size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
        const Case& c = cases[i];
        const std::string path = "/D" + std::to_string(i);
        SCOPED_TRACE(c.name);
        LogCapture capture;
        // A new session per case keeps the protocol and generation learned in one case from
        // influencing the next.
        qmowsSession session(address(), c.timeout, 8080);
        int type = 0;
        // The good poll comes first so that the hostile reply meets a session that already works.
        // It also leaves a document type in the variable, which the failing call then has to set
        // back to 0.
        ASSERT_NE(session.getTree(path, type, "Discovery"), nullptr);
        session.cleanTreeContext();
        // Drops the lines of the good poll, so the counts below concern the hostile request alone.
        capture.take();

        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(session.getTree(path, type, "Discovery"), nullptr);
        EXPECT_EQ(type, 0);
        // The trickled reply is the slowest by design: its limit of 3000 ms fits under these 4 s,
        // while a wait restarted by every byte would go far beyond them.
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(4));
        auto lines = capture.take();
        auto failed = linesWith(lines, c.logged);
        // The message is expected twice, the first time at error level. The assertion has to stop
        // the test here, because the next line reads the first element.
        ASSERT_EQ(failed.size(), 2u) << (lines.empty() ? "" : lines[0].second);
        EXPECT_EQ(failed[0].first, kLogError);
        EXPECT_EQ(linesWith(lines, "Error trying to get URI: " + path).size(), 2u);
        session.cleanTreeContext();

        // The same session is used for the third poll. Its state must still be HttpsConfirmed: a
        // bad reply is no reason to fall back to plain HTTP.
        EXPECT_NE(session.getTree(path, type, "Discovery"), nullptr);
        EXPECT_EQ(type, SOAP_TYPE_soap20_qmows2ns__Discovery);
        EXPECT_EQ(session.getProtocolState(), qmowsSession::HttpsConfirmed);
        session.cleanTreeContext();
    }
    // Checked once over the requests of all cases, since any visit to the redirect's target would
    // be recorded here.
    for (const auto& request : printer_.requests()) {
        EXPECT_NE(request.path, "/elsewhere");
    }
}

// A document nests at most 64 elements deep (the root one included): one
// more fails its read with the runtime's nesting error, far below the
// runtime's own default limit.
TEST_F(WSSessionHostileTest, SixtyFourLevelsAreReadAndTheSixtyFifthIsRefused) {
    struct Case {
        int levels;
        bool read;
    };
    const Case cases[] = {{64, true}, {65, false}};
    std::string routes;
    for (const Case& c : cases) {
        std::string document = kOpen;
        // Counting starts at 1 because the root is the first level: for 64 levels the loop adds 63
        // elements, for 65 it adds 64. The second loop closes the same number.
        for (int level = 1; level < c.levels; ++level) {
            document += "<tlws:Trees>";
        }
        for (int level = 1; level < c.levels; ++level) {
            document += "</tlws:Trees>";
        }
        document += "</tlws:Discovery>";
        routes += std::string(routes.empty() ? "" : ",") + "\"GET /L" + std::to_string(c.levels) + "\": [" +
                  jsonBody(document) + "]";
    }
    startPrinter(script(routes));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.levels);
        LogCapture capture;
        qmowsSession session(address(), 5000000, 8080);
        int type = 0;
        void* root = session.getTree("/L" + std::to_string(c.levels), type, "Discovery");
        // Both expectations work in both directions: the 64-level document must be read without
        // the nesting line, and the 65-level one must give null together with it.
        EXPECT_EQ(root != nullptr, c.read);
        EXPECT_EQ(capture.contains("soap_get_element failed to get tree Discovery. soap error =  (soap xml "
                                   "error = 50)"),
                  !c.read);
        session.cleanTreeContext();
    }
}

// The limits hold before the first reply's generation detection parses it.
TEST_F(WSSessionHostileTest, AHostileFirstReplyIsRefusedBeforeTheGenerationIsDetected) {
    startPrinter(script(route(
        kDiscoveryRoute, repeat("<tlws:Discovery xmlns:tlws='urn:any'", " a{n}=''", 20000, "/>", true))));
    LogCapture capture;
    qmowsSession session(address(), 5000000, 8080);
    int type = 0;
    EXPECT_EQ(session.getTree(kDiscoveryPath, type, "Discovery"), nullptr);
    // The generation stays at 0, as a refused reply tells the session nothing about the printer.
    EXPECT_EQ(session.getSchemaGeneration(), 0);
    EXPECT_TRUE(capture.contains(
        "soap_get_element failed to get tree Discovery. soap error =  (soap xml error = 44)"));
}

TEST_F(WSSessionHostileTest, CompressedRepliesAreReadWithinTheSameLimits) {
    // This is the document other tests serve uncompressed, so a reader that unpacks it properly
    // reports the same document type.
    startPrinter(script(route(kDiscoveryRoute, R"({"file": "discovery2.xml", "gzip": true})")));
    qmowsSession session(address(), 5000000, 8080);
    int type = 0;
    EXPECT_NE(session.getTree(kDiscoveryPath, type, "Discovery"), nullptr);
    EXPECT_EQ(type, SOAP_TYPE_soap20_qmows2ns__Discovery);
}

}  // namespace
