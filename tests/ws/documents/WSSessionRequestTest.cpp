// The plain GET, POST and PUT requests of the operations: their result codes,
// their log lines and the request headers the printer receives.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "WS/documents/WSSession.h"
#include "ws/support/WsTestSupport.h"

using WebServiceHost::qmowsSession;

namespace {

// The content type passed to the POST and PUT requests; the header test expects it to reach the
// printer unchanged.
const std::string kXml = "text/xml;charset=utf-8";

class WSSessionRequestTest : public FakePrinterTest {};

TEST_F(WSSessionRequestTest, ResultCodes) {
    // The step is the printer's reply and the call is the operation that provokes it. The adapters
    // give operations with different parameters one signature, so a single loop can run them.
    struct Case {
        const char* name;
        const char* method;
        std::string step;
        std::function<int(qmowsSession&, const std::string&)> call;
        int expected;
        std::string logged;  // a fragment of the one line expected, or empty for none
    };
    // The adapters capture these outputs by reference and share them across all cases. What the
    // last writing case left in them is checked after the loop.
    std::string body, type, location;
    using Path = const std::string&;
    // The true keeps the session's fallback port in use, and the empty string adds no extra header
    // line.
    auto post = [&](qmowsSession& s, Path path) {
        return s.http_post(path, "<a/>", kXml, body, type, true, "");
    };
    auto put = [&](qmowsSession& s, Path path) { return s.http_put(path, "<a/>", kXml); };
    auto get = [&](qmowsSession& s, Path path) { return s.http_get(path, body, type); };
    auto exportPost = [&](qmowsSession& s, Path path) {
        return s.http_post_export_paper_preset(path, "<a/>", location, type);
    };
    // This operation takes a complete URL instead of a path. The address is read when the adapter
    // runs, which is after the printer has been started.
    auto exportGet = [&](qmowsSession& s, Path path) {
        return s.http_get_export_paper_preset("https://" + address() + path, body, type);
    };
    // The operations differ in what they accept: POST takes 200 and 202, PUT takes 200 but not
    // 202, and the export POST needs 204 along with a Location header. Failures differ too: a 404
    // gives -1 for POST but -5 for GET, and an export GET answered with 204 has its own code, -11.
    // In the case cut short the status is 200, yet the incomplete body still makes the request
    // fail.
    const Case cases[] = {
        {"POST 202", "POST", R"({"status": 202, "body": ""})", post, 0, ""},
        {"POST 200", "POST", R"({"status": 200, "body": "<ok/>"})", post, 0, ""},
        {"POST 404", "POST", R"({"status": 404, "body": "nope"})", post, -1, ""},
        {"PUT 200", "PUT", R"({"status": 200, "body": ""})", put, 0, ""},
        {"PUT 202", "PUT", R"({"status": 202, "body": ""})", put, -5, "http put returned 202"},
        {"GET 200", "GET", R"({"status": 200, "body": "<doc/>"})", get, 0, ""},
        {"GET 404", "GET", R"({"status": 404, "body": ""})", get, -5, ""},
        {"GET cut short", "GET", R"({"status": 200, "body": "<doc>0123456789</doc>", "truncate_after": 5})",
         get, -5, ""},
        {"export POST 204", "POST", R"({"status": 204, "headers": {"Location": "https://p/x"}})", exportPost,
         0, "http_post, extracted location https://p/x URI from the HTTP_NO_CONTENT response"},
        {"export POST without Location", "POST", R"({"status": 204})", exportPost, -5,
         "http_post, failed to extract a location URI from the POST response as expected"},
        {"export POST 200", "POST", R"({"status": 200, "body": ""})", exportPost, -5,
         "error performing POST request, returned HTTP code 200"},
        {"export GET 204", "GET", R"({"status": 204})", exportGet, -11, ""},
        {"export GET 200", "GET", R"({"status": 200, "body": "<preset/>"})", exportGet, 0, ""},
    };
    // One printer, one path per case.
    std::string routes;
    // The method is part of the route, so case 0 becomes "POST /Op0". The index used here must
    // match the one in the path requested below.
    for (size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
        routes += (i > 0 ? "," : "") +
                  route(std::string(cases[i].method) + " /Op" + std::to_string(i), cases[i].step);
    }
    startPrinter(script(routes));
    for (size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        LogCapture capture;
        qmowsSession session(address(), 2000000, 8080);
        // With a new session for each case, no result depends on a connection or a protocol choice
        // left by the case before.
        EXPECT_EQ(c.call(session, "/Op" + std::to_string(i)), c.expected);
        auto lines = capture.take();
        if (c.logged.empty()) {
            // The front line is read only when the expectation fails, and then the list has at
            // least one element. An empty list never reaches that part.
            EXPECT_TRUE(lines.empty()) << lines.front().second;
        } else {
            // If several lines were captured, the fragment must appear in exactly two of them, the
            // message and its echo. A message without an echo is a single line and must match
            // once.
            EXPECT_EQ(linesWith(lines, c.logged).size(), lines.size() > 1 ? 2u : 1u) << c.logged;
        }
    }
    // The body comes from the last case, the successful export GET. The location was set by the
    // export POST with 204, and the two failing export POSTs after it did not clear it.
    EXPECT_EQ(body, "<preset/>");
    EXPECT_EQ(location, "https://p/x");
}

// With the listeners off no connection is made, and all three operations report -3. That keeps
// this failure apart from the -5 that a GET or PUT gives for an unwanted status.
TEST_F(WSSessionRequestTest, ConnectFailureGivesMinusThree) {
    startPrinter(script("", "off", "off"));
    qmowsSession session(address(), 2000000, 8080);
    std::string body, type;
    EXPECT_EQ(session.http_get("/x", body, type), -3);
    EXPECT_EQ(session.http_post("/x", "", kXml, body, type, true, ""), -3);
    EXPECT_EQ(session.http_put("/x", "", kXml), -3);
}

TEST_F(WSSessionRequestTest, RequestHeadersAsThePrinterReceivesThem) {
    startPrinter(
        script(route("GET /g", R"({"status": 200, "body": "<a/>", "content_type": "application/xml"})") +
               "," + route("POST /p", R"({"status": 200, "body": ""})") + "," +
               route("PUT /u", R"({"status": 200, "body": ""})")));
    qmowsSession session(address(), 2000000, 8080);
    std::string body, type;
    // The three requests are sent in a fixed order, because the recorded ones are identified by
    // their index below: 0 is the GET, 1 the POST and 2 the PUT.
    ASSERT_EQ(session.http_get("/g", body, type), 0);
    EXPECT_EQ(body, "<a/>");
    EXPECT_EQ(type, "application/xml");
    // The body contains control bytes on purpose: they must arrive unchanged. Its length is 8 for
    // the start tag, 2 for the bytes and 9 for the end tag, which gives the Content-Length of 19
    // expected below.
    ASSERT_EQ(session.http_post("/p", "<preset>\x01\x02</preset>", kXml, body, type, true,
                                "Content-Disposition: filename=\"file.oms\""),
              0);
    ASSERT_EQ(session.http_put("/u", "<put/>", kXml), 0);

    auto requests = printer_.requests();
    ASSERT_EQ(requests.size(), 3u);
    for (const auto& r : requests) {
        SCOPED_TRACE(r.method);
        EXPECT_EQ(r.listener, "https");
        EXPECT_EQ(r.header("User-Agent"), "ZVNevaloft/5.1 (gSOAP/2.8)");
        EXPECT_EQ(r.header("Host"), address());
    }
    // A GET has no action to report. POST and PUT send their full URL, with the double quotes as
    // part of the header's value.
    EXPECT_EQ(requests[0].header("SOAPAction"), "");
    EXPECT_EQ(requests[1].method, "POST");
    EXPECT_EQ(requests[1].header("SOAPAction"), "\"https://" + address() + "/p\"");
    EXPECT_EQ(requests[1].header("Content-Type"), kXml);
    EXPECT_EQ(requests[1].header("Content-Length"), "19");
    // The extra header was passed as one line with name and value; the printer must see it as a
    // header of its own.
    EXPECT_EQ(requests[1].header("Content-Disposition"), "filename=\"file.oms\"");
    EXPECT_EQ(requests[1].body, "<preset>\x01\x02</preset>");
    EXPECT_EQ(requests[2].method, "PUT");
    EXPECT_EQ(requests[2].header("SOAPAction"), "\"https://" + address() + "/u\"");
    EXPECT_EQ(requests[2].header("Content-Type"), kXml);
    EXPECT_EQ(requests[2].body, "<put/>");
}

TEST_F(WSSessionRequestTest, PostWithoutPortSkipsTheFallbackPort) {
    // HTTP only: the session falls back; the wake-up POST goes to port 80.
    startPrinter(script(route(kDiscoveryRoute, R"({"file": "discovery2.xml"})") + "," +
                            route("POST /zv/device/wake/", R"({"status": 200, "body": ""})"),
                        "off"));
    qmowsSession session(address(), 2000000, 8080);
    int documentType = 0;
    // This request has to come first: with HTTPS off it makes the session fall back to HTTP, which
    // the two POSTs then build on. It is also the request recorded at index 0.
    ASSERT_NE(session.getTree(kDiscoveryPath, documentType, "Discovery"), nullptr);
    std::string body, type;
    // The false leaves out the fallback port, so the POST arrives at the "wake" listener and its
    // action names the address without a port.
    EXPECT_EQ(session.http_post("/zv/device/wake/", "<?xml version=\"1.0\" encoding=\"UTF - 8\"?>", kXml,
                                body, type, false, ""),
              0);
    // The same path with true goes to the fallback port and therefore to the "http" listener. The
    // empty body is accepted.
    EXPECT_EQ(session.http_post("/zv/device/wake/", "", kXml, body, type, true, ""), 0);
    auto requests = printer_.requests();
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[1].listener, "wake");
    EXPECT_EQ(requests[1].header("SOAPAction"), "\"http://" + address() + "/zv/device/wake/\"");
    EXPECT_EQ(requests[2].listener, "http");
}

TEST_F(WSSessionRequestTest, PrinterSuppliedUrisMustBePaths) {
    startPrinter(script(route("GET /ok", R"({"status": 200, "body": "<a/>"})")));
    LogCapture capture;
    qmowsSession session(address(), 2000000, 8080);
    // Behind an "@" the runtime would read user information and another host
    // (here the printer itself, which would then record the request).
    const std::string refused[] = {"//evil.example/x",
                                   "x/y",
                                   "",
                                   "/a b",
                                   "/a\r\nHost: evil",
                                   "/a\tb",
                                   "/a\x7f",
                                   "/x@" + address() + "/ok",
                                   "/ok@" + address() + ":8080/ok",
                                   "/ok?q=@" + address() + "/ok",
                                   "/a//ok"};
    // The refused forms are a leading or inner double slash, a relative or empty path, a space,
    // control characters including DEL, and an "@" in the path or the query. Trees, GET and PUT
    // must all turn them down.
    for (const std::string& path : refused) {
        SCOPED_TRACE(path);
        int type = 0;
        EXPECT_EQ(session.getTree(path, type, "Tree"), nullptr);
        std::string body, contentType;
        EXPECT_EQ(session.http_get(path, body, contentType), -3);
        EXPECT_EQ(session.http_put(path, "", kXml), -3);
        // The fragment is kept short to fit the wording of the different requests. Emptying the
        // capture afterwards prevents a line from one path from satisfying the check for the next.
        EXPECT_TRUE(capture.contains("Refusing a"));
        capture.take();
    }
    int type = 0;
    // The path itself is acceptable here, so the refusal comes from the fourth argument: what is
    // appended to a path is checked as well.
    EXPECT_EQ(session.getTree("/ok", type, "Tree", "sub/../x y"), nullptr);
    std::string body, contentType;
    EXPECT_EQ(session.http_get_export_paper_preset("file:///etc/passwd", body, contentType), -3);
    EXPECT_EQ(session.http_get_export_paper_preset("https://" + address() + "/a b", body, contentType), -3);
    // A location must name the printer itself, without user information.
    EXPECT_EQ(session.http_get_export_paper_preset("https://user@" + address() + "/ok", body, contentType),
              -3);
    EXPECT_EQ(
        session.http_get_export_paper_preset("https://127.0.0.254@" + address() + "/ok", body, contentType),
        -3);
    // One more digit after the address names a different host: an address ending in .1 would
    // become one ending in .10. Comparing only the beginning of the URL would let this through.
    EXPECT_EQ(session.http_get_export_paper_preset("https://" + address() + "0/ok", body, contentType), -3);
    EXPECT_TRUE(capture.contains("Refusing a location that is not a URL on the printer: "));
    EXPECT_TRUE(printer_.requests().empty());
    // The query passed as fifth argument is held to the same rule about "@".
    EXPECT_EQ(session.getTree("/ok", type, "Tree", nullptr, "q=@x"), nullptr);
    EXPECT_TRUE(printer_.requests().empty());
    // The plain path succeeds at the end. This shows that the printer was reachable all along, and
    // that the empty request lists above are due to the refusals.
    EXPECT_EQ(session.http_get("/ok", body, contentType), 0);
}

TEST_F(WSSessionRequestTest, EachRequestNamesItselfWhenItRefusesAPath) {
    startPrinter(script(""));
    LogCapture capture;
    qmowsSession session(address(), 2000000, 8080);
    std::string body, type, location;
    const std::string path = "//evil.example/x";
    // Each name is the one expected in the log line, next to the call that must produce it. A
    // copied message with the wrong method name would fail here.
    const std::pair<const char*, std::function<int()>> cases[] = {
        {"http_get", [&] { return session.http_get(path, body, type); }},
        {"http_post", [&] { return session.http_post(path, "<a/>", kXml, body, type, true, ""); }},
        {"http_put", [&] { return session.http_put(path, "<a/>", kXml); }},
        {"http_post_export_paper_preset",
         [&] { return session.http_post_export_paper_preset(path, "<a/>", location, type); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        EXPECT_EQ(c.second(), -3);
        EXPECT_TRUE(capture.contains(std::string("qmowsSession::") + c.first +
                                     " - Refusing a URI that is not a path on the printer: " + path));
        capture.take();
    }
    // No route is defined for this printer. The point is that nothing reaches it at all, not how
    // it would answer.
    EXPECT_TRUE(printer_.requests().empty());
}

// The session's lines name the printer's URIs with their control characters
// written as "\xNN", a tab among them.
TEST_F(WSSessionRequestTest, ARefusedPathIsLoggedWithItsControlCharactersEscaped) {
    startPrinter(script(""));
    LogCapture capture;
    qmowsSession session(address(), 2000000, 8080);
    std::string body, type;
    // The tab, the escape character and the line feed become \x09, \x1B and \x0A, while spaces and
    // brackets stay as they are. The line feed matters most: written raw, it would let a printer's
    // text begin what looks like a separate log line.
    EXPECT_EQ(session.http_get("/a\tb\x1B[0m\n(Core  )x", body, type), -3);
    EXPECT_TRUE(
        capture.contains("qmowsSession::http_get - Refusing a URI that is not a path on the printer: "
                         "/a\\x09b\\x1B[0m\\x0A(Core  )x"));
    EXPECT_TRUE(printer_.requests().empty());
}

}  // namespace
