// Paper-preset import against the fake printer: the package manager's status
// document (content type, root, status texts), the upload reply's status,
// and the upload itself.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "WS/retrieval/WSRetrieval.h"
#include "ws/support/WsJsonText.h"
#include "ws/support/WsTestSupport.h"

using WebServiceHost::qmowsRetrieval;

namespace {

// The fake printer's script is keyed by method and path together, so the status GET and the upload
// POST below are answered independently.
const char* const kStatusRoute = "GET /QMOWebServices/TL/PM/PackageManagerStatus.xml";
const char* const kUploadRoute = "POST /QMOWebServices/TL/PM/Upload.xml";

// Builds one reply step of the printer's JSON script. The body is JSON-escaped here, but the
// content type is pasted in as it stands, so a case writes its own JSON escapes: "text/A\\tB" puts
// backslash and t into the script, and the JSON reader makes a real tab of them.
std::string step(const std::string& contentType, const std::string& body) {
    return "{\"content_type\": \"" + contentType + "\", \"body\": \"" + jsonEscaped(body) + "\"}";
}

// The root name is used for both tags, so the document stays well formed when a case changes it.
// The status is pasted in unescaped, so a character reference such as &#9; is left for the XML
// reader to resolve.
std::string statusDocument(const std::string& status, const std::string& root = "pkgm:PackageManagerStatus") {
    return "<" + root + " xmlns:pkgm=\"urn:pkgm\"><CurrentUpgradeStatus><Status>" + status +
           "</Status></CurrentUpgradeStatus></" + root + ">";
}

class PaperPresetTest : public FakePrinterTest {
protected:
    size_t count(const std::string& method, const std::string& path) const {
        size_t n = 0;
        for (const auto& request : printer_.requests()) {
            // The whole condition is added as 0 or 1, because the assignment binds more loosely
            // than the comparisons.
            n += request.method == method && request.path == path;
        }
        return n;
    }
};

TEST_F(PaperPresetTest, StatusDocumentsAndTheirLines) {
    struct Case {
        std::string contentType;
        std::string body;
        bool ok;
        int32_t status;  // as written; 99 when left alone
        // Text some logged line must contain. It is empty for accepted documents, whose log is not
        // checked.
        std::string line;
    };
    // The rows are also the order in which the printer answers. A status of 99 marks a document
    // refused before its status text was judged; 0 marks a text that was read but is not one of
    // the listed ones. The match is by exact case: "receiving" gives 0 and a refusal, "Receiving"
    // gives 2. The content type is compared whole, so "text/xml" with a charset behind it is
    // refused.
    const std::vector<Case> cases = {
        {"text/xml;charset=utf-8", statusDocument("Idle"), false, 99,
         "qmowsRetrieval::checkImportStatus. Unexpected content type \"text/xml;charset=utf-8\"."},
        {"text/xml", statusDocument("Idle", "PackageManagerStatus"), false, 99,
         "qmowsRetrieval::parseImportXmlResponse. Invalid xml response: An element is missing."},
        {"text/xml", statusDocument(""), false, 99,
         "qmowsRetrieval::parseImportXmlResponse. Invalid xml response: An element is missing."},
        {"application/xml", statusDocument("receiving"), false, 0,
         "qmowsRetrieval::parseImportXmlResponse. Invalid status value receiving"},
        {"text/xml", statusDocument("Idle&#9;&#27;[0m"), false, 0,
         "qmowsRetrieval::parseImportXmlResponse. Invalid status value Idle\\x09\\x1B[0m"},
        {"text/A\\tB\\u001b[0m", statusDocument("Idle"), false, 99,
         "qmowsRetrieval::checkImportStatus. Unexpected content type \"text/A\\x09B\\x1B[0m\"."},
        {"text/xml", "<pkgm:PackageManagerStatus>", false, 99,
         "qmowsRetrieval::parseImportXmlResponse. Invalid xml response."},
        {"text/xml", "", false, 99, "qmowsRetrieval::parseImportXmlResponse. Empty response."},
        {"text/xml", statusDocument("Receiving"), true, 2, ""},
        {"text/xml", statusDocument("Installing"), true, 3, ""},
        {"application/xml", statusDocument("Idle"), true, 1, ""},
        {"text/xml", statusDocument("Failed"), true, 4, ""},
    };
    std::string steps;
    for (const Case& c : cases) {
        // The first step gets no comma, because steps is still empty then.
        steps += (steps.empty() ? "" : ",") + step(c.contentType, c.body);
    }
    startPrinter(script(std::string("\"") + kStatusRoute + "\": [" + steps + "]"));
    qmowsRetrieval retrieval(address(), 2000000, 8080, false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.contentType + " " + c.body);
        LogCapture log;
        // No row expects a document to set 99, so finding it afterwards shows that the call left
        // the status alone.
        int32_t status = 99;
        EXPECT_EQ(retrieval.checkImportStatus(status), c.ok);
        EXPECT_EQ(status, c.status);
        if (!c.line.empty()) {
            EXPECT_TRUE(log.contains(c.line));
        }
    }
}

TEST_F(PaperPresetTest, UploadStatusIsTheTextBeforeItsClosingTag) {
    // No printer is started, because the test hands the reply text straight to the parser.
    qmowsRetrieval retrieval("127.0.0.1", 1000000, 8080, false);
    struct Case {
        const char* reply;
        bool ok;
        const char* line;
    };
    // The status expected is what stands between the last '>' before the closing tag and that tag,
    // so "OK<b/>NO" reads as NO. In "OK</UploadStatus>" there is no such '>', and the text is
    // taken from the second character, which gives K. Only "OK" in capitals counts as success.
    const Case cases[] = {
        {"<r><UploadStatus>OK</UploadStatus></r>", true, ""},
        {"<UploadStatus>OK<b/>NO</UploadStatus>", false, "Upload status = NO"},
        {"<UploadStatus>ok</UploadStatus>", false, "Upload status = ok"},
        {"OK</UploadStatus>", false, "Upload status = K"},
        {"<UploadStatus>OK</Upload>", false, "Close tag UploadStatus not found in the xml response."},
    };
    for (const Case& c : cases) {
        LogCapture log;
        EXPECT_EQ(retrieval.parseImportPresetResponse(c.reply), c.ok) << c.reply;
        if (*c.line != '\0') {
            EXPECT_TRUE(log.contains(c.line)) << c.reply;
        }
    }
}

TEST_F(PaperPresetTest, AnImportInProgressSendsNothing) {
    // The upload route is scripted with an accepting reply, so the count of zero POSTs below shows
    // that the import was held back and did not merely fail.
    startPrinter(script(std::string("\"") + kStatusRoute + "\": [" +
                        step("text/xml", statusDocument("Installing")) + "]," +
                        route(kUploadRoute, step("text/xml", "<UploadStatus>OK</UploadStatus>"))));
    qmowsRetrieval retrieval(address(), 2000000, 8080, false);
    LogCapture log;
    // Starting from 0, the 3 checked below can only come from the "Installing" document.
    int32_t status = 0;
    EXPECT_FALSE(retrieval.doImportPaperPreset("preset", status));
    EXPECT_EQ(status, 3);
    EXPECT_EQ(count("POST", "/QMOWebServices/TL/PM/Upload.xml"), 0u);
    EXPECT_TRUE(log.contains("There is already an import request in progress."));
}

// The reply's content type is the printer's text: refused, it is shown with
// its control characters escaped.
TEST_F(PaperPresetTest, AnUploadReplyOfAnotherTypeIsRefusedAndShownEscaped) {
    // The status is Idle and the upload's body says OK, so the reply's content type is the one
    // thing left to refuse.
    startPrinter(
        script(std::string("\"") + kStatusRoute + "\": [" + step("text/xml", statusDocument("Idle")) + "]," +
               route(kUploadRoute, step("text/A\\tB\\u001b[0m", "<UploadStatus>OK</UploadStatus>"))));
    qmowsRetrieval retrieval(address(), 2000000, 8080, false);
    LogCapture log;
    int32_t status = 0;
    EXPECT_FALSE(retrieval.doImportPaperPreset("preset", status));
    EXPECT_TRUE(log.contains(
        "qmowsRetrieval::doImportPaperPreset. Unexpected content type \"text/A\\x09B\\x1B[0m\"."));
    // Here \t is a real tab, while the line expected above holds the four characters \x09.
    EXPECT_FALSE(log.contains("A\tB"));
}

TEST_F(PaperPresetTest, AnAcceptedPresetArrivesAsItIs) {
    // Two status replies are needed: Idle lets the import start, and Receiving is what the later
    // status request finds, which makes the final status 2.
    startPrinter(script(std::string("\"") + kStatusRoute + "\": [" +
                        step("text/xml", statusDocument("Idle")) + "," +
                        step("text/xml", statusDocument("Receiving")) + "]," +
                        route(kUploadRoute, step("text/xml", "<r><UploadStatus>OK</UploadStatus></r>"))));
    qmowsRetrieval retrieval(address(), 2000000, 8080, false);
    LogCapture log;
    // The bytes would show any escaping, newline conversion or re-encoding: markup, CR LF, control
    // bytes, and 0xff, which is not valid UTF-8. There must be no NUL among them, since the preset
    // is passed as a C string. The space after \xff ends the hex escape, which would otherwise
    // take in the "e" of "end".
    const std::string preset = "PK\x03\x04 preset <xml/> &\r\n\x7f\xff end";
    int32_t status = 0;
    EXPECT_TRUE(retrieval.doImportPaperPreset(preset.c_str(), status));
    EXPECT_EQ(status, 2);
    std::vector<FakePrinterProcess::Request> uploads;
    for (const auto& request : printer_.requests()) {
        if (request.method == "POST") {
            uploads.push_back(request);
        }
    }
    // Asserted, not merely expected, because the lines below index the first upload.
    ASSERT_EQ(uploads.size(), 1u);
    EXPECT_EQ(uploads[0].path, "/QMOWebServices/TL/PM/Upload.xml");
    EXPECT_EQ(uploads[0].body, preset);
    EXPECT_EQ(uploads[0].header("Content-Disposition"), "filename=\"file.oms\"");
    EXPECT_EQ(uploads[0].header("Content-Type"), "text/xml;charset=utf-8");
    EXPECT_TRUE(log.contains("qmowsRetrieval::doImportPaperPreset. Import successful."));
}

}  // namespace
