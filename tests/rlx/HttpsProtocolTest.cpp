// The transport against the fake REST printer: which answers succeed, what a
// request sends, what it keeps of the answer, and whom it trusts.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "RlxTestSupport.h"
#include "rlx/HttpsProtocol.h"
#include "rlx/ProtocolRequest.h"

namespace rlxtest {
namespace {

// GoogleTest builds a new fixture for each test, so a transport and the TLS sessions it holds are
// not carried from one test to the next.
class HttpsProtocolTest : public FakeRestTest {
protected:
    HttpsProtocol transport_{nullptr};
};

TEST_F(HttpsProtocolTest, SuccessCodesAndFailures) {
    struct Case {
        int status;
        std::string body;
        bool ok;
    };
    const std::vector<Case> cases = {
        {200, "two hundred", true},
        {201, "created", true},
        {202, "accepted", true},
        {204, "", true},
        {304, "", true},
        {401, "", false},
        {500, "oops", false},
    };
    std::string routes, open;
    for (const Case& c : cases) {
        const std::string path = "/t/" + std::to_string(c.status);
        // The routes are assembled as JSON text, with a comma before every entry but the first.
        // Status 201 gives "GET /t/201": [{"status": 201, "body": "created"}].
        routes += std::string(routes.empty() ? "" : ", ") + "\"GET " + path +
                  "\": [{\"status\": " + std::to_string(c.status) + ", \"body\": " + jsonString(c.body) +
                  "}]";
        open += std::string(open.empty() ? "" : ", ") + jsonString(path);
    }
    startRest("\"open\": [" + open + "], \"routes\": {" + routes + "}");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        const std::string path = "/t/" + std::to_string(c.status);
        // The old content shows that success overwrites the string: after 204 and 304 it must be
        // empty, not "stale".
        std::string body = "stale";
        ProtocolRequest request(baseUrl() + path, &body, 5000);
        EXPECT_EQ(transport_.get(request), c.ok);
        EXPECT_EQ(request.httpStatusCode, c.status);
        // For a failed status body is compared with itself, so its content is left open there.
        EXPECT_EQ(body, c.ok ? c.body : body);
        // One request per path, so a failure such as 401 or 500 is not retried.
        EXPECT_EQ(count("GET", path), 1u);
    }
    // An HTTP status that counts as failure is reported only through the return value and
    // httpStatusCode; no message is logged for it.
    EXPECT_TRUE(messages().empty());
}

TEST_F(HttpsProtocolTest, RedirectIsNotFollowedAndItsTargetReplacesTheUrl) {
    // The base URL is already known before startRest, which is why it can be written into the
    // Location header of the route.
    const std::string target = baseUrl() + "/elsewhere";
    startRest(
        R"("open": ["/t/moved", "/elsewhere"], "routes": {"GET /t/moved": [{"status": 301, "headers": {"Location": )" +
        jsonString(target) + R"(}}], "GET /elsewhere": [{"body": "here"}]})");
    std::string body;
    ProtocolRequest request(baseUrl() + "/t/moved", &body, 5000);
    EXPECT_FALSE(transport_.get(request));
    EXPECT_EQ(request.httpStatusCode, 301);
    // The request object itself is changed, so a caller who needs the first URL afterwards has to
    // keep a copy.
    EXPECT_EQ(request.url, target);
    EXPECT_EQ(count("GET", "/t/moved"), 1u);
    EXPECT_EQ(count("GET", "/elsewhere"), 0u);
}

TEST_F(HttpsProtocolTest, EmptyUrlSendsAndWritesNothing) {
    startRest("");
    std::string body;
    ProtocolRequest request("", &body, 5000);
    EXPECT_FALSE(transport_.get(request));
    // The 404 is set by the transport itself, since no request reaches the printer.
    EXPECT_EQ(request.httpStatusCode, 404);
    EXPECT_TRUE(printer_.requests().empty());
    EXPECT_TRUE(messages().empty());
}

TEST_F(HttpsProtocolTest, HeaderLinesSent) {
    startRest(R"("open": ["/t/h"], "routes": {"GET /t/h": [{"body": "x"}]})");
    const std::string empty;
    std::string body;
    ProtocolRequest request(baseUrl() + "/t/h", &body, 5000);
    // A pointer to an empty token differs from having no token: the Authorization line is still
    // sent, with nothing after "Bearer ".
    request.accessToken = &empty;
    // The empty entry stands first to show that it does not keep the lines after it from being
    // sent.
    request.extraHeaders = {"", "X-Extra: 1"};
    ASSERT_TRUE(transport_.get(request));
    const auto sent = requestsTo("GET", "/t/h");
    ASSERT_EQ(sent.size(), 1u);
    // The line breaks on both sides make this match a whole header line, including the blank after
    // "Bearer".
    EXPECT_NE(sent[0].headers.find("\r\nAuthorization: Bearer \r\n"), std::string::npos) << sent[0].headers;
    EXPECT_NE(sent[0].headers.find("\r\nX-Extra: 1\r\n"), std::string::npos);
    EXPECT_EQ(sent[0].header("If-None-Match"), "");
}

// The tag an answer carries is kept as sent; the next request sends it back,
// quoted only when it is bare.
TEST_F(HttpsProtocolTest, EntityTags) {
    struct Case {
        std::string name;        // header name the printer sends
        std::string value;       // its value
        std::string stored;      // the tag kept afterwards
        std::string sentBack;    // If-None-Match of the next request
        bool extractionFailure;  // "ETag could not be extracted ..."
    };
    const std::vector<Case> cases = {
        {"ETag", "\"a1\"", "\"a1\"", "\"a1\"", false},
        {"ETag", "W/\"a1\"", "W/\"a1\"", "W/\"a1\"", false},
        {"ETag", "a1", "a1", "\"a1\"", false},
        {"etag", "\"a1\"", "seed", "\"seed\"", true},
        // A tag never reaches into the next header line.
        {"ETag", "\"a1\"\nX-Injected: 1", "seed", "\"seed\"", true},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name + ": " + c.value);
        // Restarted with new routes for each case. The later check for exactly two requests relies
        // on the request record starting afresh here.
        startRest(R"("open": ["/t/tag"], "routes": {"GET /t/tag": [{"body": "x", "headers": {)" +
                  jsonString(c.name) + ": " + jsonString(c.value) + "}}]}");
        const size_t messagesBefore = messages().size();
        // The seed serves twice: the first request must send it, quoted, and a failed extraction
        // must leave it in place. The bare a1 is stored as a1 and sent back as "a1" in quotes,
        // while the lower-case "etag" header leaves the seed to be sent again.
        std::string tag = "seed";
        std::string body;
        ProtocolRequest first(baseUrl() + "/t/tag", &body, 5000);
        // The pointer works both ways: the tag is read for If-None-Match and then overwritten from
        // the answer's ETag.
        first.entityTag = &tag;
        ASSERT_TRUE(transport_.get(first));
        EXPECT_EQ(tag, c.stored);
        const auto lines = messages();
        if (c.extractionFailure) {
            ASSERT_EQ(lines.size(), messagesBefore + 1);
            EXPECT_EQ(lines.back(), "ETag could not be extracted for URL : " + baseUrl() + "/t/tag");
        } else {
            EXPECT_EQ(lines.size(), messagesBefore);
        }
        ProtocolRequest second(baseUrl() + "/t/tag", &body, 5000);
        second.entityTag = &tag;
        ASSERT_TRUE(transport_.get(second));
        const auto sent = requestsTo("GET", "/t/tag");
        ASSERT_EQ(sent.size(), 2u);
        EXPECT_EQ(sent[0].header("If-None-Match"), "\"seed\"");
        EXPECT_EQ(sent[1].header("If-None-Match"), c.sentBack);
        EXPECT_EQ(sent[1].header("X-Injected"), "");
    }
}

// Only the test CA's certificate for the printer's own address is accepted.
TEST_F(HttpsProtocolTest, UntrustedCertificatesFail) {
    for (const std::string cert : {"rogue", "other"}) {
        SCOPED_TRACE(cert);
        startRest(R"("open": ["/t/c"], "routes": {"GET /t/c": [{"body": "x"}]})", cert);
        const size_t messagesBefore = messages().size();
        std::string body;
        ProtocolRequest request(baseUrl() + "/t/c", &body, 5000);
        EXPECT_FALSE(transport_.get(request));
        // The refusal comes during the handshake, so the request itself never reaches the printer.
        EXPECT_EQ(count("GET", "/t/c"), 0u);
        const auto lines = messages();
        ASSERT_EQ(lines.size(), messagesBefore + 1);
        // rfind with position 0 is a starts-with test; the error code and text after the prefix
        // are left open.
        EXPECT_EQ(lines.back().rfind("Error retrieving URL " + baseUrl() + "/t/c, response = ", 0), 0u)
            << lines.back();
    }
}

// The trusted authorities are read for every request; a configured one
// replaces the system's store.
TEST_F(HttpsProtocolTest, TrustedAuthoritiesFromTheSettings) {
    const std::string hashed = printer_.dir() + "/hashed";
    std::filesystem::create_directories(hashed);
    std::filesystem::copy_file(printer_.caFile(), hashed + "/ca.pem");
    // OpenSSL finds certificates in a directory by hash-based file names, which rehash creates as
    // links. Without this step ca.pem would not be found through CAPath. The test needs the
    // openssl command on the machine.
    ASSERT_EQ(std::system(("openssl rehash '" + hashed + "' >/dev/null 2>&1").c_str()), 0);
    struct Case {
        std::string caFile;
        std::string caPath;
        bool ok;
    };
    // The fourth case shows that file and directory add up: the rogue file alone fails, but
    // together with the hashed directory the printer is accepted.
    const std::vector<Case> cases = {
        {printer_.caFile(), "", true},
        {printer_.rogueCaFile(), "", false},
        {"", hashed, true},
        {printer_.rogueCaFile(), hashed, true},
        {"", "", false},  // the system's store knows no test CA
    };
    startRest(R"("open": ["/t/ca"], "routes": {"GET /t/ca": [{"body": "x"}]})");
    // One transport serves all the cases, so the rogue case right after a success also shows that
    // an earlier session does not carry over to different authorities.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caFile + " | " + c.caPath);
        // Both values are written each time, even when empty, so that nothing from the previous
        // case remains in force.
        ASSERT_TRUE(writeRegistryValue(registryKeyPath(), "CAFile", c.caFile));
        ASSERT_TRUE(writeRegistryValue(registryKeyPath(), "CAPath", c.caPath));
        std::string body;
        ProtocolRequest request(baseUrl() + "/t/ca", &body, 5000);
        EXPECT_EQ(transport_.get(request), c.ok);
    }
}

// Every request opens its own connection; after the first verified
// handshake the others resume its session.
TEST_F(HttpsProtocolTest, RequestsResumeTheFirstHandshakesSession) {
    startRest(R"("open": ["/t/s"], "routes": {"GET /t/s": [{"body": "x"}]})");
    for (int i = 0; i < 10; ++i) {
        std::string body;
        ProtocolRequest request(baseUrl() + "/t/s", &body, 5000);
        ASSERT_TRUE(transport_.get(request)) << i;
    }
    // The requests run one after another, so the session is free each time: one full handshake and
    // nine resumed ones make up the ten connections.
    EXPECT_EQ(printer_.handshakes("full"), 1u);
    EXPECT_EQ(printer_.handshakes("resumed"), 9u);
    EXPECT_EQ(printer_.connections("open"), 10u);
}

// Requests of one transport on several threads at once all succeed; one
// that overlaps another makes a full handshake instead of resuming a session
// in use.
TEST_F(HttpsProtocolTest, OverlappingRequestsEachMakeAVerifiedHandshake) {
    // The delay holds each answer back so that requests from different threads overlap.
    startRest(R"("open": ["/t/p"], "routes": {"GET /t/p": [{"body": "x", "delay": 0.05}]})");
    constexpr int kThreads = 4;
    constexpr int kEach = 3;
    std::atomic<int> succeeded{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < kEach; ++i) {
                std::string body;
                ProtocolRequest request(baseUrl() + "/t/p", &body, 5000);
                // Adds 1 only if the call succeeded and the body is complete.
                succeeded += transport_.get(request) && body == "x";
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(succeeded.load(), kThreads * kEach);
    // Four threads with three requests each make 12 handshakes in total, one per request.
    EXPECT_EQ(printer_.handshakes("full") + printer_.handshakes("resumed"), size_t{kThreads * kEach});
    // Only a lower bound is checked, because how many requests overlap depends on thread
    // scheduling.
    EXPECT_GE(printer_.handshakes("full"), 2u) << "overlapping requests resume no session in use";
}

// A CA file rewritten in place is the trust of the next request: a session
// made under the old one is not resumed, and a certificate the new store
// does not trust is refused.
TEST_F(HttpsProtocolTest, ACaFileRewrittenInPlaceIsUsedAtTheNextRequest) {
    const std::string trust = printer_.dir() + "/trust.pem";
    // Truncates and refills the same file, so the configured path stays the same and only the
    // content changes. Both streams close when the lambda returns, so the file is complete before
    // the next request.
    auto writeTrust = [&trust](const std::string& from) {
        std::ifstream in(from, std::ios::binary);
        std::ofstream out(trust, std::ios::binary | std::ios::trunc);
        out << in.rdbuf();
    };
    writeTrust(printer_.caFile());
    ASSERT_TRUE(writeRegistryValue(registryKeyPath(), "CAFile", trust));
    startRest(R"("open": ["/t/r"], "routes": {"GET /t/r": [{"body": "x"}]})");
    struct Step {
        const char* what;
        std::string ca;
        bool ok;
        size_t full;  // full handshakes so far
    };
    // The count rises only for a completed full handshake: the rogue step leaves it at 1.
    // Restoring the test CA needs a new one, giving 2, although a session from the same CA was
    // made earlier.
    const std::vector<Step> steps = {
        {"trusted", printer_.caFile(), true, 1},
        {"same trust resumes", printer_.caFile(), true, 1},
        {"rogue CA in place", printer_.rogueCaFile(), false, 1},
        {"test CA back", printer_.caFile(), true, 2},
        {"resumed again", printer_.caFile(), true, 2},
    };
    std::string current = printer_.caFile();
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        // The file is left alone when the CA is unchanged, so the two resuming steps run against
        // an untouched file.
        if (step.ca != current) {
            writeTrust(step.ca);
            current = step.ca;
        }
        std::string body;
        ProtocolRequest request(baseUrl() + "/t/r", &body, 5000);
        EXPECT_EQ(transport_.get(request), step.ok);
        EXPECT_EQ(printer_.handshakes("full"), step.full);
    }
    // Five steps less the refused one, which ends before a request is sent.
    EXPECT_EQ(count("GET", "/t/r"), 4u);
}

// A reply that closes before the length it declares fails in every method,
// also when the length is beyond what libcurl counts (it then reads to the
// close) and however its header is spelt; the exact length succeeds.
TEST_F(HttpsProtocolTest, AReplyShorterThanItsDeclaredLengthFails) {
    const std::string body = "{\"token\": \"whole\"}";
    struct Case {
        const char* name;
        std::string header;  // the length's header line
        bool ok;
    };
    // The large lengths probe integer limits. 2^63 - 1 is the largest signed 64-bit value, 2^63 is
    // one beyond it, and 2^64 + 1 would wrap to 1 in unsigned 64-bit arithmetic and so look
    // satisfied by the 18-byte body.
    const std::vector<Case> cases = {
        {"exact", "Content-Length: " + std::to_string(body.size()), true},
        {"10 bytes more", "Content-Length: " + std::to_string(body.size() + 10), false},
        {"2^63 - 1", "Content-Length: 9223372036854775807", false},
        {"2^63", "Content-Length: 9223372036854775808", false},
        {"2^64 + 1", "Content-Length: 18446744073709551617", false},
        {"2^63 in lower case, after a tab", "content-length:\t9223372036854775808", false},
        {"2^63 with leading zeros", "Content-Length: 0009223372036854775808", false},
    };
    const char* methods[] = {"GET", "POST", "PUT"};
    std::string routes, open;
    for (size_t i = 0; i < cases.size(); ++i) {
        const std::string path = "/t/" + std::to_string(i);
        // The whole reply is spelt out so that its length header can contradict the body; closing
        // the connection then marks where the data really ends.
        const std::string raw = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\n" + cases[i].header +
                                "\r\nConnection: close\r\n\r\n" + body;
        for (const char* method : methods) {
            routes += std::string(routes.empty() ? "" : ", ") + jsonString(std::string(method) + " " + path) +
                      ": [{\"raw\": " + jsonString(raw) + "}]";
        }
        open += std::string(open.empty() ? "" : ", ") + jsonString(path);
    }
    startRest("\"open\": [" + open + "], \"routes\": {" + routes + "}");
    for (size_t i = 0; i < cases.size(); ++i) {
        for (const char* method : methods) {
            SCOPED_TRACE(std::string(method) + " " + cases[i].name);
            const std::string url = baseUrl() + "/t/" + std::to_string(i);
            std::string received;
            ProtocolRequest request(url, &received, 5000);
            const std::string sent = "{}";
            // Set for GET as well, so that one request setup serves all three methods.
            request.postBody = &sent;
            // Comparing with a std::string compares the characters; two plain char pointers would
            // compare addresses.
            const bool ok = method == std::string("GET")    ? transport_.get(request)
                            : method == std::string("POST") ? transport_.post(request)
                                                            : transport_.put(request);
            EXPECT_EQ(ok, cases[i].ok);
            // A shortened reply is not requested again, whichever method was used.
            EXPECT_EQ(count(method, "/t/" + std::to_string(i)), 1u);
            if (ok) {
                EXPECT_EQ(received, body);
            } else if (method == std::string("GET")) {
                // 18 is libcurl's code for a partial file. The lengths beyond its range must give
                // the same message, even though libcurl itself then reads to the close without
                // missing anything.
                EXPECT_TRUE(hasMessage("Error retrieving URL " + url +
                                       ", response = 18, error = Transferred a partial file"));
            }
        }
    }
}

TEST_F(HttpsProtocolTest, OversizedBodyEndsTheTransfer) {
    startRest(
        R"("open": ["/t/big"], "routes": {"GET /t/big": [{"repeat": {"unit": "x", "count": 100000000}}]})");
    std::string body;
    ProtocolRequest request(baseUrl() + "/t/big", &body, 20000);
    EXPECT_FALSE(transport_.get(request));
    // The string may keep the part received before the transfer was ended, but never more than the
    // limit.
    EXPECT_LE(body.size(), HttpsProtocol::kMaxReplyBytes);
    // 23 is libcurl's write error, reported when the receiving callback does not accept the data.
    // It shows that the size limit ended the transfer, not a timeout.
    EXPECT_TRUE(hasMessage("Error retrieving URL " + baseUrl() + "/t/big, response = 23"));
}

}  // namespace
}  // namespace rlxtest
