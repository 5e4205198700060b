// Connecting: what the client records of a services-discovery document, and
// what it makes of broken and hostile ones.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "RlxTestSupport.h"

namespace rlxtest {
namespace {

using Status = RlxClient::ConnectionStatus;
using Resources = std::vector<std::pair<std::string, std::string>>;

// Adds nothing to the fixture; it gives these tests their own suite name.
class RlxDiscoveryTest : public FakeRestTest {};

TEST_F(RlxDiscoveryTest, DocumentsAndWhatIsRecorded) {
    // One discovery document with the log lines and the recorded content expected of it, all
    // compared in order. An empty messages list would mean that the document is read without
    // complaint.
    struct Case {
        std::string name;
        std::string document;
        std::vector<std::string> messages;
        std::vector<std::string> services;
        Resources resources;
    };
    // Faults differ in reach. A service without links or without serviceGun ends the reading: in
    // the first case B is not recorded and C, though sound, is never reached. A faulty link only
    // costs a message and is still recorded, with an empty string for what it lacks. In the second
    // case six links give six entries and six messages: one each for the first two, none for the
    // template and for the link with both forms, where href wins, and two each for the numbers and
    // the bare string.
    const std::vector<Case> cases = {
        {"second service without links",
         R"({"services": [{"serviceGun": "A", "links": [{"rel": "x", "href": "/a/x"}]},
                          {"serviceGun": "B"},
                          {"serviceGun": "C", "links": [{"rel": "y", "href": "/c/y"}]}]})",
         {"Service links are missing!!"},
         {"A"},
         {{"A.resource.x", "/a/x"}}},
        {"links without rel, without href, with a template",
         R"({"services": [{"serviceGun": "A", "links": [{"href": "/a/norel"}, {"rel": "nohref"},
                                                        {"rel": "cfg", "hrefTemplate": "/a/cfg{?x}"},
                                                        {"rel": "both", "href": "/a/h", "hrefTemplate": "/a/t"},
                                                        {"rel": 7, "href": 8}, "junk"]}]})",
         {"A seems to miss 'rel' element.", "A seems to miss an 'href'.", "A seems to miss 'rel' element.",
          "A seems to miss an 'href'.", "A seems to miss 'rel' element.", "A seems to miss an 'href'."},
         {"A"},
         {{"", "/a/norel"},
          {"A.resource.nohref", ""},
          {"A.resource.cfg", "/a/cfg{?x}"},
          {"A.resource.both", "/a/h"},
          {"", ""},
          {"", ""}}},
        {"empty body", "", {"Error parsing the JSON discovery tree."}, {}, {}},
        {"syntax error", "{", {"Error parsing the JSON discovery tree."}, {}, {}},
        {"services an object",
         R"({"services": {"serviceGun": "A"}})",
         {"Services element not found in the discovery tree!!"},
         {},
         {}},
        {"root an array",
         R"([{"services": []}])",
         {"Services element not found in the discovery tree!!"},
         {},
         {}},
        {"no serviceGun",
         R"({"services": [{"serviceGun": "A", "links": []}, {"links": [{"rel": "x", "href": "/x"}]}]})",
         {"service gun missing!!"},
         {"A"},
         {}},
        {"deep nesting",
         std::string(100000, '[') + std::string(100000, ']'),
         {"Services element not found in the discovery tree!!"},
         {},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        startRest("\"discovery\": " + jsonString(c.document));
        // The recorded messages pile up over the cases, so the position before this connect marks
        // where the case's own lines begin.
        const size_t before = messages().size();
        auto client = makeClient();
        // Connected says that the document was fetched, not that it could be used: even the empty
        // body and the syntax error end this way.
        EXPECT_EQ(client->connect().get(), Status::Connected);
        EXPECT_EQ(client->getConnectionStatus(), Status::Connected);
        const auto lines = messages();
        EXPECT_EQ(std::vector<std::string>(lines.begin() + static_cast<long>(before), lines.end()),
                  c.messages);
        const auto result = client->getDiscoveryResult();
        ASSERT_TRUE(result);
        EXPECT_EQ(result->serviceNames, c.services);
        EXPECT_EQ(result->resources, c.resources);
        // A link without "rel" can never be asked for.
        EXPECT_EQ(client->getResourceHandler(""), nullptr);
        // The key is the service name, ".resource." and the rel. A link without rel is stored
        // under the empty key and not under "A.resource.", so neither spelling finds it.
        EXPECT_EQ(client->getResourceHandler("A.resource."), nullptr);
        // Stays at 1 in each of the cases because startRest begins a new count of requests; a
        // broken document does not make the client ask again.
        EXPECT_EQ(count("GET", RlxClientPrinter::kDiscoveryPath), 1u);
    }
}

TEST_F(RlxDiscoveryTest, HandlersFindTheFirstLinkOfAKey) {
    startRest(R"("discovery": {"services": [
                     {"serviceGun": "A", "links": [{"rel": "x", "href": "/rlx/first"}]},
                     {"serviceGun": "A", "links": [{"rel": "x", "href": "/rlx/second"}]}]},
                 "open": ["/rlx/servicesDiscovery", "/rlx/first", "/rlx/second"],
                 "routes": {"GET /rlx/first": [{"body": "1"}], "GET /rlx/second": [{"body": "2"}]})");
    auto client = makeClient();
    ASSERT_EQ(client->connect().get(), Status::Connected);
    // Keys are compared with case, so "a" does not find service "A".
    EXPECT_EQ(client->getResourceHandler("a.resource.x"), nullptr);
    auto handler = client->getResourceHandler("A.resource.x");
    ASSERT_NE(handler, nullptr);
    const auto response = handler->get(nullptr).get();
    EXPECT_EQ(response.httpStatusCode, 200);
    // Both services yield the key A.resource.x. The lookup takes the first recorded, /rlx/first,
    // which answers "1"; the counts below confirm that the second link is not touched.
    EXPECT_EQ(response.body, "1");
    EXPECT_EQ(count("GET", "/rlx/first"), 1u);
    EXPECT_EQ(count("GET", "/rlx/second"), 0u);
}

// Hrefs come from the printer: anything but a plain path on it is never
// requested, so the token cannot be sent to another host or header.
TEST_F(RlxDiscoveryTest, UnusableHrefsSendNothing) {
    // None of these is a slash followed by a plain path. Behind a host and port, a leading "@"
    // would turn that host into user information and name another one; a leading "//" can be read
    // as naming a host; a space or line break would end the request line early, and the text after
    // the break would become a header.
    const std::vector<std::string> hrefs = {"", "//127.0.0.9/x", "@127.0.0.9/x", "x", "/a b", "/a\r\nX: y"};
    for (const std::string& href : hrefs) {
        SCOPED_TRACE(jsonString(href));
        startRest("\"discovery\": " + oneLinkDiscovery(href));
        auto client = makeClient();
        ASSERT_EQ(client->connect().get(), Status::Connected);
        auto handler = client->getResourceHandler("svc.resource.r");
        // The lookup does not judge the href: a handler is returned even for an unusable one, and
        // the check comes with the request.
        ASSERT_NE(handler, nullptr);
        const size_t before = messages().size();
        const auto response = handler->get(nullptr).get();
        // This 404 is made by the client itself, since the fake has seen nothing beyond the
        // discovery. Callers get an ordinary response with an empty body and need no separate
        // error path.
        EXPECT_EQ(response.httpStatusCode, 404);
        EXPECT_EQ(response.body, "");
        const auto lines = messages();
        ASSERT_EQ(lines.size(), before + 1);
        EXPECT_EQ(lines.back(), "ResourceHandlerPrinter::getTask. Invalid URL");
        EXPECT_EQ(printer_.requests().size(), 1u) << "only the discovery";
    }
}

// Connecting again: a readable discovery replaces the recorded links, so a
// moved resource is found at its new href; a failed or unreadable one keeps
// the last good links.
TEST_F(RlxDiscoveryTest, EachReadableDiscoveryReplacesTheLinks) {
    // One connect() and the state expected after it. The steps build on each other: a failing step
    // expects the href of the last good one, so their order matters.
    struct Step {
        const char* name;
        std::string reply;  // a step of the fake's discovery route
        Status status;
        std::string href;  // the one link recorded afterwards
        std::string body;  // what its resource answers
    };
    // The discovery document travels as the text of "body", so it is quoted as a JSON string
    // inside the JSON that scripts the fake.
    const auto document = [](const std::string& href) {
        return "{\"body\": " + jsonString(oneLinkDiscovery(href)) + "}";
    };
    const std::vector<Step> steps = {
        {"first connect", document("/rlx/one"), Status::Connected, "/rlx/one", "1"},
        {"the resource moved", document("/rlx/two"), Status::Connected, "/rlx/two", "2"},
        {"discovery refused", R"({"status": 500})", Status::NotConnected, "/rlx/two", "2"},
        {"discovery unreadable", R"({"body": "{"})", Status::Connected, "/rlx/two", "2"},
        {"the resource moved again", document("/rlx/three"), Status::Connected, "/rlx/three", "3"},
    };
    // Joins the replies with commas into the list for one route, so that the first connect() gets
    // the first reply, the second the next, and so on.
    std::string route;
    for (const Step& step : steps) {
        route += (route.empty() ? "" : ", ") + step.reply;
    }
    startRest(R"("open": ["/rlx/servicesDiscovery", "/rlx/one", "/rlx/two", "/rlx/three"],
                 "routes": {"GET /rlx/servicesDiscovery": [)" +
              route + R"(],
                            "GET /rlx/one": [{"body": "1"}], "GET /rlx/two": [{"body": "2"}],
                            "GET /rlx/three": [{"body": "3"}]})");
    auto client = makeClient();
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        // The status and the links are independent. After the 500 the status is NotConnected,
        // after the unreadable "{" it is Connected, yet both keep /rlx/two.
        EXPECT_EQ(client->connect().get(), step.status);
        const auto result = client->getDiscoveryResult();
        EXPECT_EQ(result->serviceNames, std::vector<std::string>{"svc"});
        EXPECT_EQ(result->resources, (Resources{{"svc.resource.r", step.href}}));
        // Looked up again in each step, so that the handler reflects the links as they are now. It
        // works after the refused discovery too: recorded links can be used while the status is
        // NotConnected.
        auto handler = client->getResourceHandler("svc.resource.r");
        ASSERT_NE(handler, nullptr);
        EXPECT_EQ(handler->get(nullptr).get().body, step.body);
    }
}

TEST_F(RlxDiscoveryTest, FailedDiscovery) {
    startRest(R"("routes": {"GET /rlx/servicesDiscovery": [{"status": 500}]})");
    auto client = makeClient();
    EXPECT_EQ(client->connect().get(), Status::NotConnected);
    // A 500 is not a demand for credentials, so no token is fetched; compare the refused first GET
    // of the next test.
    EXPECT_EQ(count("POST", RlxClientPrinter::kTokenPath), 0u);
    EXPECT_TRUE(hasMessage("Error trying to retrieve the discovery information from " + baseUrl() +
                           "/rlx/servicesDiscovery"));
    // The result can be read although no discovery has ever succeeded: it is an empty object and
    // not null.
    EXPECT_TRUE(client->getDiscoveryResult()->serviceNames.empty());
}

// A discovery behind a token: the first GET is refused, a token is fetched
// and the discovery read with it.
TEST_F(RlxDiscoveryTest, DiscoveryThatNeedsAToken) {
    // An empty "open" list takes the discovery path out of those served without a token. With no
    // document given, the fake serves its own, which holds the six resources counted below.
    startRest(R"("open": [])");
    auto client = makeClient();
    EXPECT_EQ(client->connect().get(), Status::Connected);
    const auto gets = requestsTo("GET", RlxClientPrinter::kDiscoveryPath);
    // Exactly two GETs: the refused one and the repeat with the token. A client that gave up would
    // show one, one that kept trying would show more.
    ASSERT_EQ(gets.size(), 2u);
    EXPECT_EQ(gets[1].header("Authorization"), "Bearer tok-1");
    EXPECT_EQ(client->getDiscoveryResult()->resources.size(), 6u);
    EXPECT_NE(client->getResourceHandler("vnd.zv.rlx.service.supply.version.1.resource.suppliesPrivate"),
              nullptr);
}

}  // namespace
}  // namespace rlxtest
