// Bearer-token requests: when a token is fetched, what the grant sends, what
// a bad token reply leaves behind, and two threads that need one at once.
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <string>
#include <vector>

#include "RlxTestSupport.h"
#include "rlx/ResourceHandlerPrinter.h"

namespace rlxtest {
namespace {

using Status = RlxClient::ConnectionStatus;
using Response = RlxClient::ResourceHandler::OperationResponse;

// The fake's route tables and the request counts below both go by this path.
constexpr const char* kResource = "/rlx/r";
constexpr const char* kKey = "svc.resource.r";

// One fixture object serves a whole test, so the table tests, which call connectWith once per row,
// must drop the handler and the client themselves at the end of each row.
class RlxTokenTest : public FakeRestTest {
protected:
    // The fake with one discovered resource at /rlx/r, then a connected client.
    void connectWith(const std::string& scriptBody) {
        // scriptBody is a run of JSON members without the outer braces. It is joined with a comma,
        // which is left out for an empty body because a trailing comma is not valid JSON.
        startRest("\"discovery\": " + oneLinkDiscovery(kResource) +
                  (scriptBody.empty() ? "" : ", " + scriptBody));
        client_ = makeClient();
        ASSERT_EQ(client_->connect().get(), Status::Connected);
        handler_ = client_->getResourceHandler(kKey);
        ASSERT_NE(handler_, nullptr);
    }
    // Blocks until the whole operation is over, including any token request and repeated GET it
    // causes.
    Response read() { return handler_->get(nullptr).get(); }
    // Counts attempts, not reads: a read that is refused once and then succeeds adds two.
    size_t gets() const { return count("GET", kResource); }
    size_t posts() const { return count("POST", RlxClientPrinter::kTokenPath); }
    // Needs at least one recorded GET, since back() on an empty list is undefined.
    std::string lastBearer() const { return requestsTo("GET", kResource).back().header("Authorization"); }

    std::unique_ptr<RlxClientPrinter> client_;
    // Declared after client_, so it is destroyed first, the same order as the explicit resets in
    // the table tests.
    std::unique_ptr<RlxClient::ResourceHandler> handler_;
};

TEST_F(RlxTokenTest, RetriesAndTokenRequests) {
    struct Case {
        std::string name;
        std::string script;
        int status;
        std::string body;
        size_t gets;
        size_t posts;
        std::vector<std::string> messages;
    };
    // %a stands for the fake's address, which the loop fills in once connectWith has started the
    // fake.
    const std::string url = "https://%a:8443/rlx/r";
    // A path not listed under "open" is refused until a valid token comes with it. So the first
    // row makes a GET (401), a token POST and a second GET (200): 2 and 1. A resource that refuses
    // every time ends after 3 GETs and 3 POSTs, with only the final refusal logged. A refused
    // grant stops the retries, so the first 401 is the result: 1 and 1. A 500 is neither retried
    // nor answered with a token request: 1 and 0.
    const std::vector<Case> cases = {
        {"401 then 200", R"("routes": {"GET /rlx/r": [{"body": "fresh"}]})", 200, "fresh", 2, 1, {}},
        {"401 always",
         R"("routes": {"GET /rlx/r": [{"status": 401}]})",
         401,
         "",
         3,
         3,
         {"ResourceHandlerPrinter::getTask. Could not perform a GET request to : " + url +
          ", response HTTP code: 401"}},
        {"token refused",
         R"("password": "not the client's", "routes": {"GET /rlx/r": [{"body": "fresh"}]})",
         401,
         "",
         1,
         1,
         {"ResourceHandlerPrinter::requestNewAccessToken - Could not retrieve the access token. HTTP "
          "response code: "
          "400",
          "RlxClientPrinter::get. Could not update the access token.",
          "ResourceHandlerPrinter::getTask. Could not perform a GET request to : " + url +
              ", response HTTP code: 401"}},
        {"server error, no token needed",
         R"("open": ["/rlx/servicesDiscovery", "/rlx/r"], "routes": {"GET /rlx/r": [{"status": 500, "body": "no"}]})",
         500,
         "no",
         1,
         0,
         {"ResourceHandlerPrinter::getTask. Could not perform a GET request to : " + url +
          ", response HTTP code: 500"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        connectWith(c.script);
        // Lines logged up to here, such as those of connecting, are left out of the comparison.
        const size_t before = messages().size();
        const Response response = read();
        EXPECT_EQ(response.httpStatusCode, c.status);
        EXPECT_EQ(response.body, c.body);
        EXPECT_EQ(gets(), c.gets);
        EXPECT_EQ(posts(), c.posts);
        std::vector<std::string> expected;
        // Taken by copy because the placeholder is replaced in place and the table is const.
        for (std::string line : c.messages) {
            const size_t at = line.find("%a");
            if (at != std::string::npos) {
                line.replace(at, 2, printer_.address());
            }
            expected.push_back(line);
        }
        const auto lines = messages();
        // Compares the full list, so an extra line fails as well as a missing one; the first row
        // thus requires a read that logs nothing.
        EXPECT_EQ(std::vector<std::string>(lines.begin() + static_cast<long>(before), lines.end()), expected);
        handler_.reset();
        client_.reset();
    }
}

// A token reply that holds no usable token leaves the old token in place.
TEST_F(RlxTokenTest, BadTokenRepliesKeepTheOldToken) {
    struct Case {
        std::string reply;
        std::string message;
    };
    const std::string invalid =
        "ResourceHandlerPrinter::requestNewAccessToken - The service returned an invalid string as the "
        "access token.";
    // The first four replies parse as JSON but give no usable token: an empty string, a number, an
    // array instead of an object, and a string whose escapes decode to a real CR LF. That last
    // one, if stored, would add a header line to later requests. The final two replies do not
    // parse at all.
    const std::vector<Case> cases = {
        {R"({"access_token":""})", invalid},
        {R"({"access_token":5})", invalid},
        {R"(["access_token"])", invalid},
        {"{\"access_token\":\"a\\r\\nX-Injected: 1\"}", invalid},
        {"{x", "ResourceHandlerPrinter::requestNewAccessToken - Error parsing the JSON of the response."},
        {"", "ResourceHandlerPrinter::requestNewAccessToken - Error parsing the JSON of the response."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply);
        // The first token answers one read, then it is revoked and the
        // scripted reply is all the fake gives.
        connectWith(R"("token_expire_after": 1, "token": [{}, {"body": )" + jsonString(c.reply) +
                    R"(}], "routes": {"GET /rlx/r": [{"body": "fresh"}]})");
        // Refused without a token, this read fetches tok-1 and spends its single use on the retry.
        ASSERT_EQ(read().body, "fresh");
        const size_t before = messages().size();
        EXPECT_EQ(read().httpStatusCode, 401);
        const auto lines = messages();
        // Guards the two index accesses that follow.
        ASSERT_GE(lines.size(), before + 2);
        EXPECT_EQ(lines[before], c.message);
        EXPECT_EQ(lines[before + 1], "RlxClientPrinter::get. Could not update the access token.");
        // Only the header this read sends matters: it shows which token the client still holds
        // after the bad reply.
        read();
        EXPECT_EQ(lastBearer(), "Bearer tok-1");
        EXPECT_EQ(requestsTo("GET", kResource).back().header("X-Injected"), "");
        handler_.reset();
        client_.reset();
    }
}

TEST_F(RlxTokenTest, RevokedTokenIsRenewed) {
    connectWith(R"("token_expire_after": 2, "routes": {"GET /rlx/r": [{"body": "fresh"}]})");
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(read().body, "fresh") << i;
    }
    // 401 + 200, 200, 401 + 200
    EXPECT_EQ(gets(), 5u);
    // Reads one and three each fetch a token, while read two reuses tok-1 and spends its second
    // use.
    EXPECT_EQ(posts(), 2u);
    const auto sent = requestsTo("GET", kResource);
    // The client learns of the revocation only by being refused, so the fourth GET still carries
    // tok-1 and the fifth is its retry.
    EXPECT_EQ(sent[3].header("Authorization"), "Bearer tok-1");
    EXPECT_EQ(sent[4].header("Authorization"), "Bearer tok-2");
}

TEST_F(RlxTokenTest, PasswordGrantBytes) {
    // Both are set before connectWith, which starts the fake and creates the client.
    user_ = "u";
    password_ = testsecrets::kQuotedPassword;
    connectWith(R"("routes": {"GET /rlx/r": [{"body": "fresh"}]})");
    ASSERT_EQ(read().body, "fresh");
    const auto grants = requestsTo("POST", RlxClientPrinter::kTokenPath);
    ASSERT_EQ(grants.size(), 1u);
    // The comparison is byte for byte, so the member order counts too. The password holds a quote
    // and a backslash, and each must arrive with a backslash in front.
    EXPECT_EQ(grants[0].body, R"({"grant_type":"password","username":"u","password":"Pw-\"\\-0042"})");
    size_t contentTypes = 0;
    // Searches the raw header text because header() yields a single value and would not reveal a
    // duplicate.
    for (size_t at = grants[0].headers.find("Content-Type:"); at != std::string::npos;
         at = grants[0].headers.find("Content-Type:", at + 1)) {
        ++contentTypes;
    }
    EXPECT_EQ(contentTypes, 1u);
    EXPECT_EQ(grants[0].header("Content-Type"), "application/json");
    EXPECT_EQ(grants[0].header("Authorization"), "");
    // Leaving off the first letter matches either capitalisation, and the raw search also finds a
    // header sent with an empty value.
    EXPECT_EQ(grants[0].headers.find("uthorization"), std::string::npos);
}

// Two reads refused at once: one token request, the other read waits for it.
TEST_F(RlxTokenTest, ConcurrentRefusalsShareOneTokenRequest) {
    // The 0.3 s delay keeps the token request open long enough for the second read to be refused
    // meanwhile.
    connectWith(R"("token": [{"delay": 0.3}], "routes": {"GET /rlx/r": [{"body": "fresh"}]})");
    auto second = client_->getResourceHandler(kKey);
    ASSERT_NE(second, nullptr);
    // Both reads are started before either result is awaited; otherwise they would run one after
    // the other.
    auto a = handler_->get(nullptr);
    auto b = second->get(nullptr);
    EXPECT_EQ(a.get().body, "fresh");
    EXPECT_EQ(b.get().body, "fresh");
    EXPECT_EQ(posts(), 1u);
    const auto sent = requestsTo("GET", kResource);
    ASSERT_EQ(sent.size(), 4u);
    // Entries 0 and 1 are the refused attempts, 2 and 3 the retries, both with the one shared
    // token.
    EXPECT_EQ(sent[2].header("Authorization"), "Bearer tok-1");
    EXPECT_EQ(sent[3].header("Authorization"), "Bearer tok-1");
}

// The connect task holds the client lock while it waits for another thread's
// token request; storing that token must not need the lock.
TEST_F(RlxTokenTest, ConnectWaitsForAnotherThreadsToken) {
    // With nothing open, discovery needs a token as well, so connecting already spends the first
    // of tok-1's two uses.
    connectWith(R"("open": [], "token_expire_after": 2, "token": [{}, {"delay": 0.5}],
                   "routes": {"GET /rlx/r": [{"body": "fresh"}]})");
    ASSERT_EQ(read().body, "fresh");  // the second use of tok-1 revokes it
    auto pending = handler_->get(nullptr);
    // Seeing the second POST at the fake proves that the read's token request is under way before
    // connect starts.
    ASSERT_TRUE(eventually([&] { return posts() == 2; }));
    const auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(client_->connect().get(), Status::Connected);
    // The limit lies well above the 0.5 s token delay, yet is short enough to expose a connect
    // that stays blocked.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(3));
    EXPECT_EQ(pending.get().body, "fresh");
    // The pending read's retry and the discovery take the two uses of tok-2, so no third token is
    // needed.
    EXPECT_EQ(posts(), 2u);
    EXPECT_EQ(requestsTo("GET", RlxClientPrinter::kDiscoveryPath).back().header("Authorization"),
              "Bearer tok-2");
    EXPECT_FALSE(hasMessage("Time out reached"));
}

// Credentials that became insecure are not sent either: the transport speaks
// https only.
TEST_F(RlxTokenTest, TokenRequestsNeverUsePlainHttp) {
    connectWith(R"("routes": {"GET /rlx/r": [{"body": "fresh"}]})");
    auto plain = settings();
    plain->secure = false;
    // Swapped in only after connecting, so the change meets a client and a handler already in use.
    client_->setPrinterSettings(std::move(plain));
    // The GET's own refusal comes back as the result, because the token POST fails before it
    // reaches the fake.
    EXPECT_EQ(read().httpStatusCode, 401);
    EXPECT_EQ(posts(), 0u);
    EXPECT_TRUE(hasMessage("Error posting to URL http://" + printer_.address() + ":" + std::to_string(kPort) +
                           RlxClientPrinter::kTokenPath));
}

}  // namespace
}  // namespace rlxtest
