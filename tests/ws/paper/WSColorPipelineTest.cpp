// Colour-pipeline resource copies against the fake printer: the request's
// selectors, the replies that end an attempt with each result, the checksum
// checked before the caller's file is touched, resource URIs that are no
// printer paths, and the wrapper's wake-up and single retry.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "WS/documents/WSSession.h"
#include "WS/retrieval/WSRetrieval.h"
#include "ws/support/WsJsonText.h"
#include "ws/support/WsTestSupport.h"

using WebServiceHost::qmowsRetrieval;

namespace {

const char* const kResource = "ICC-DATA";
// MD5 of kResource followed by one zero byte.
const char* const kResourceMd5 = "49AE592621610FD8F40657A3C7233DFA";
const char* const kOnline = R"({"file": "discovery2.xml"})";

// Builds the JSON description of one canned reply for the fake printer. The XML is escaped so it
// can sit inside a JSON string, but status, uri and checksum enter the XML as they are and
// contentType enters the JSON as it is. Pass no markup or quotes in them.
std::string answer(const std::string& status, const std::string& uri, const std::string& checksum,
                   const std::string& contentType = "text/xml; charset=utf-8") {
    const std::string body = "<ColorPipelineResourceResponse><ResponseStatus>" + status +
                             "</ResponseStatus><URI>" + uri + "</URI><Checksum>" + checksum +
                             "</Checksum></ColorPipelineResourceResponse>";
    return "{\"content_type\": \"" + contentType + "\", \"body\": \"" + jsonEscaped(body) + "\"}";
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return in ? out.str() : std::string("<none>");
}

class ColorPipelineTest : public FakePrinterTest {
protected:
    // The process id in the name keeps test processes running side by side from sharing a file.
    // The remove clears a leftover from an earlier run, since the file's content is what the tests
    // compare.
    void SetUp() override {
        FakePrinterTest::SetUp();
        path_ = ::testing::TempDir() + "zvtl-icc-" + std::to_string(::getpid()) + ".icc";
        std::remove(path_.c_str());
    }
    void TearDown() override {
        std::remove(path_.c_str());
        FakePrinterTest::TearDown();
    }
    // Replaces the running printer by one that answers discovery, the resource POST and the GET of
    // /res/icc. Other paths have no route here, so a URI used in a test's reply must be /res/icc
    // if its GET is to succeed.
    void start(const std::string& post, const std::string& get) {
        printer_.stop();
        startPrinter(script(route(kDiscoveryRoute, kOnline) + "," + route("POST /GetResource", post) + "," +
                            route("GET /res/icc", get)));
    }
    // Keeps the order in which the printer lists its requests, so posts[1] in the selector test is
    // the second copy's POST.
    std::vector<FakePrinterProcess::Request> requests(const std::string& method,
                                                      const std::string& path) const {
        std::vector<FakePrinterProcess::Request> out;
        for (const auto& request : printer_.requests()) {
            if (request.method == method && request.path == path) {
                out.push_back(request);
            }
        }
        return out;
    }
    std::string path_;
};

// Calls the single-attempt method directly, so no wake-up or retry adds requests and exactly one
// POST is expected for each case.
TEST_F(ColorPipelineTest, EachReplyEndsTheAttemptWithItsResult) {
    // The served resource has eight bytes and no closing zero, while the expected checksum covers
    // nine. The match in the first case therefore depends on the copy hashing one more zero byte
    // than it writes to the file.
    const std::string icc = "{\"body\": \"" + std::string(kResource) + "\"}";
    struct Case {
        const char* name;
        std::string post;
        std::string get;
        int32_t result;
        size_t gets;
        const char* line;
    };
    // The gets column tells how far the attempt came. Results 3 and 6 end it after the POST,
    // results 1 and 4 need the download first. Result 5 stands both for a refused URI (0 GETs) and
    // for a GET that failed (1 GET), so the log line has to separate them. Checksums compare
    // case-sensitively: the same digits in lower case give 1.
    const std::vector<Case> cases = {
        {"copied", answer("Ok", "/res/icc", kResourceMd5), icc, 0, 1, ", copied successfully"},
        {"no checksum", answer("Ok", "/res/icc", ""), icc, 0, 1, "FW is not reporting checksum"},
        {"lower-case checksum", answer("Ok", "/res/icc", "49ae592621610fd8f40657a3c7233dfa"), icc, 1, 1,
         "checksums are different"},
        {"application/xml", answer("Ok", "/res/icc", kResourceMd5, "application/xml"), icc, 3, 0,
         "WS returned an empty response for ICC"},
        {"empty resource", answer("Ok", "/res/icc", kResourceMd5), R"({"body": ""})", 4, 1,
         "WS returned an empty ICC file"},
        {"refused", answer("Error", "/res/icc", kResourceMd5), icc, 6, 0, "WS returned ResponseStatus != Ok"},
        {"no URI", answer("Ok", "", kResourceMd5), icc, 5, 0, "Response uri is empty"},
        {"URI on another host", answer("Ok", "//h/x", kResourceMd5), icc, 5, 0, "not a path on the printer"},
        {"URL", answer("Ok", "https://h/res/icc", kResourceMd5), icc, 5, 0, "not a path on the printer"},
        {"GET fails", answer("Ok", "/res/icc", kResourceMd5), R"({"status": 404, "body": "x"})", 5, 1,
         ". IO error"},
    };
    ColorResourceKey key{"ICC", "RGB", {}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        start(c.post, c.get);
        {
            // The old content shows whether a failed attempt touched the caller's file. The inner
            // block closes the stream, so "OLD" is on disk before the copy starts.
            std::ofstream existing(path_, std::ios::binary);
            existing << "OLD";
        }
        qmowsRetrieval retrieval(address(), 2000000, 8080, false);
        LogCapture log;
        EXPECT_EQ(retrieval.doCopyColorPipelineResourceToPath("P", key, path_), c.result);
        EXPECT_EQ(requests("GET", "/res/icc").size(), c.gets);
        EXPECT_TRUE(log.contains(c.line));
        if (c.result != 1) {
            // The checksum line names no selector.
            EXPECT_TRUE(log.contains("quality = not set")) << "no selector given";
        }
        // A successful copy replaces "OLD" entirely, and the file holds only the eight resource
        // bytes. Any other result must leave the three old bytes in place.
        EXPECT_EQ(readFile(path_), c.result == 0 ? std::string(kResource) : std::string("OLD"));
        const auto posts = requests("POST", "/GetResource");
        ASSERT_EQ(posts.size(), 1u);
        EXPECT_EQ(posts[0].body.find("selector-"), std::string::npos);
    }
}

// One printer serves all three copies, so its request list grows through the test: one POST after
// the first copy, two after the second and still two after the third.
TEST_F(ColorPipelineTest, SelectorsGoIntoTheRequestAndUnknownOnesFailAfterARetry) {
    start(answer("Ok", "/res/icc", kResourceMd5), std::string("{\"body\": \"") + kResource + "\"}");
    qmowsRetrieval retrieval(address(), 2000000, 8080, false);
    // Matters for the last part only, where the failed first attempt leads to a wake-up before the
    // retry.
    retrieval.setColorResourceWakeTimeout(1000);
    {
        LogCapture log;
        ColorResourceKey key{"ICC",
                             "RGB",
                             {{"selector-quality", "quality-best"},
                              {"selector-inkdensity-profile", "profile-2"},
                              {"other", "ignored"}}};
        // Widens char by char, which is right only while the path is plain ASCII.
        const std::wstring wide(path_.begin(), path_.end());
        EXPECT_TRUE(retrieval.copyColorPipelineResourceToPath("P", key, wide));
        EXPECT_TRUE(
            log.contains("doCopyColorPipelineResourceToPath id = P quality = quality-best and density = "
                         "profile-2, copied successfully"));
        EXPECT_EQ(readFile(path_), kResource);
        const auto posts = requests("POST", "/GetResource");
        ASSERT_EQ(posts.size(), 1u);
        EXPECT_NE(posts[0].body.find("quality-best"), std::string::npos);
        EXPECT_NE(posts[0].body.find("profile-2"), std::string::npos);
        // A key that is not one of the known selectors is dropped silently: its value is absent
        // from the request and the copy still succeeds.
        EXPECT_EQ(posts[0].body.find("ignored"), std::string::npos);
    }
    {
        // The fallback text parses to "unset": the selector is left out.
        LogCapture log;
        ColorResourceKey unset{"ICC", "RGB", {{"selector-quality", "Unknown By TLH"}}};
        EXPECT_TRUE(retrieval.copyColorPipelineResourceToPath("P", unset, path_));
        // The log repeats the caller's text even though the request carries no quality, so the log
        // alone does not show what was sent.
        EXPECT_TRUE(log.contains("quality = Unknown By TLH and density = not set, copied successfully"));
        const auto posts = requests("POST", "/GetResource");
        ASSERT_EQ(posts.size(), 2u);
        EXPECT_EQ(posts[1].body.find("selector-quality"), std::string::npos);
    }
    LogCapture log;
    // Selector values match case-sensitively. The capital B makes this one unknown, although
    // "quality-best" was accepted above.
    ColorResourceKey bad{"ICC", "RGB", {{"selector-quality", "quality-Best"}}};
    EXPECT_FALSE(retrieval.copyColorPipelineResourceToPath("P", bad, path_));
    EXPECT_EQ(
        log.count(
            "Error at doCopyColorPipelineResourceToPath id = P quality = quality-Best. Quality matching "
            "error"),
        2u * 2u)
        << "both attempts, each echoed once";
    EXPECT_TRUE(log.contains("We wake up printer before trying again"));
    EXPECT_TRUE(log.contains("copyColorPipelineResourceToPath: Completed with error after retry"));
    // The selector is rejected before the POST in both attempts, so the count stays at the two
    // requests of the earlier copies.
    EXPECT_EQ(requests("POST", "/GetResource").size(), 2u) << "nothing more sent";
}

}  // namespace
