// The request documents the library writes and the ResponseStatus replies it
// reads: the printers' exact markup, and values that look like markup
// arriving intact.
#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <string>

#include "WS/documents/WSSession.h"
#include "WsNamespaceUris.h"
#include "support/LogCapture.h"

using WebServiceHost::qmowsSession;

namespace {

// Fills request data, calls the session's build methods and compares the resulting text with the
// markup expected; the reply test goes the other way and reads ResponseStatus documents into a
// data object. No printer is started, as everything here works on strings. A builder returns 0 and
// leaves the document in its out parameter, so each test stops if that fails before it looks at
// the text. Most of the expected markup is compared literally, including attribute order, while
// client text is read back through an XML parser.
const std::string kXsi = WsNamespaceUris::kXmlSchemaInstance;
const std::string kJq = WsNamespaceUris::kJobQueue;

// The search resumes one character further on, so overlapping matches count too: "aa" is found
// twice in "aaa".
size_t occurrences(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) {
        ++n;
    }
    return n;
}

class WsRequestBuilderTest : public ::testing::Test {
protected:
    qmowsSession session_{"127.0.0.1", 1000000, 8080};
};

TEST_F(WsRequestBuilderTest, ResumeWithoutMediaIsThePrintersMarkup) {
    // Force and the two media pointers keep their defaults. Force is still written, as false,
    // while the null pointers leave their elements out.
    JobResumeRequestData data;
    data.queueUuid = "Q-1";
    data.jobUuid = "J-2";
    std::string out;
    ASSERT_EQ(session_.buildJobResumeRequest(data, out), 0);
    const std::string root = "<jq:JobResumeRequest xmlns:jq=\"" + kJq + "\" xmlns:xsi=\"" + kXsi +
                             "\" xsi:schemaLocation=\"" + kJq + " JobQueue.xsd\">";
    // The fragment runs from the root's start tag to its end tag, so an extra element anywhere
    // inside would break the match. Text ahead of the root is not checked.
    EXPECT_NE(out.find(root + "<QueueUUID>Q-1</QueueUUID><JobUUID>J-2</JobUUID><Force>false</Force>"
                              "</jq:JobResumeRequest>"),
              std::string::npos)
        << out;
    // Prefixes and attributes that must not remain in the finished text, along with the media
    // elements that were not asked for.
    for (const char* absent : {"qmows2ns:", "xsi:type", " nil=", "MediaSource", "MediaDestination"}) {
        EXPECT_EQ(out.find(absent), std::string::npos) << absent << " in " << out;
    }
}

TEST_F(WsRequestBuilderTest, MediaIdsAreWrittenOnlyWhenGivenAndValid) {
    const OptionalEnum<IMediaSystemTypes::InputId> roll1(true, IMediaSystemTypes::InputIdRoll1);
    const OptionalEnum<IMediaSystemTypes::OutputId> stacker(true, IMediaSystemTypes::OutputIdStacker);
    // The first argument is the validity flag. Roll1 is a known id, but with the flag false it
    // must be treated as not given.
    const OptionalEnum<IMediaSystemTypes::InputId> invalidSource(false, IMediaSystemTypes::InputIdRoll1);
    // The opposite case: flagged as valid, but 13 has no text. This is the one row that raises an
    // assertion.
    const OptionalEnum<IMediaSystemTypes::InputId> unlisted(true, 13);
    struct Case {
        const char* name;
        // Held as a pointer because null means "not given", which differs from an object flagged
        // invalid. The objects pointed to have to live until the build call returns.
        const OptionalEnum<IMediaSystemTypes::InputId>* source;
        const OptionalEnum<IMediaSystemTypes::OutputId>* destination;
        std::string expected;
        bool asserts;
    };
    // In the last row the expected text runs straight from Force into the closing tag, which
    // proves that no media element was written at all.
    const Case cases[] = {
        {"both", &roll1, &stacker,
         "<Force>true</Force><MediaSource>Roll1</MediaSource><MediaDestination>Stacker</MediaDestination>",
         false},
        {"invalid source", &invalidSource, &stacker,
         "<Force>true</Force><MediaDestination>Stacker</MediaDestination>", false},
        // No text for the value: the element would be empty and is left out.
        {"unlisted source", &unlisted, nullptr, "<Force>true</Force></jq:", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        JobResumeRequestData data;
        data.force = true;
        data.mediaSource = c.source;
        data.mediaDestination = c.destination;
        LogCapture capture;
        std::string out;
        // An id without text is logged but does not fail the build; the request is still produced
        // without that element.
        ASSERT_EQ(session_.buildJobResumeRequest(data, out), 0);
        EXPECT_NE(out.find(c.expected), std::string::npos) << out;
        LogCapture::flushPending();
        EXPECT_EQ(capture.contains("not valid qmows2ns__InputIdValues Id"), c.asserts);
    }
}

TEST_F(WsRequestBuilderTest, ColourRequestSelectors) {
    struct Case {
        const char* name;
        int generation;
        // Each pair is the validity flag followed by the value, so {false, 2} is a known value
        // that is marked as not valid.
        OptionalEnum<QualitySelector> quality;
        OptionalEnum<InkDensityProfile> density;
        std::string selectors;
    };
    // The first generation writes a quality whatever the flag says: {false, 2} gives quality-best
    // and {true, -1} gives quality-normal, and density is left out. The second generation writes a
    // selector only when it is both valid and known, and ends the list with an empty ext. Density
    // texts count from one, so value 5 becomes profile-6.
    const Case cases[] = {
        {"first generation, unknown quality",
         1,
         {true, -1},
         {true, 3},
         "<Selectors><Selector><Key>selector-quality</Key><Value>quality-normal</Value></Selector></"
         "Selectors>"},
        {"first generation, best",
         1,
         {false, 2},
         {true, 3},
         "<Selectors><Selector><Key>selector-quality</Key><Value>quality-best</Value></Selector></"
         "Selectors>"},
        {"second generation, neither valid", 2, {false, 1}, {false, 1}, "<Selectors><ext/></Selectors>"},
        {"second generation, both",
         2,
         {true, 0},
         {true, 5},
         "<Selectors><Selector><Key>selector-quality</Key><Value>quality-fast</Value></Selector><Selector>"
         "<Key>selector-inkdensity-profile</Key><Value>profile-6</Value></Selector><ext/></Selectors>"},
        {"second generation, unknown values", 2, {true, -1}, {true, -1}, "<Selectors><ext/></Selectors>"},
    };
    const std::string pl = WsNamespaceUris::kPaperList;
    // The attribute order is part of the match and differs from the job requests: here the schema
    // location comes first and the element's own namespace last.
    const std::string root = "<pl:ColorPipelineResourceRequest xsi:schemaLocation=\"" + pl +
                             " ../Schemas/PaperListStatus.xsd\" xmlns:xsi=\"" + kXsi + "\" xmlns:pl=\"" + pl +
                             "\"><PaperId>P7</PaperId><ColorResourceKey><ResourceType>icc</ResourceType>"
                             "<ColorModel>rgb</ColorModel>";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ColorPipelineResourceRequestData data;
        data.paperId = "P7";
        data.resourceType = "icc";
        data.colorModel = "rgb";
        data.qualitySelector = c.quality;
        data.inkDensitySelector = c.density;
        std::string out;
        ASSERT_EQ(c.generation == 1 ? session_.buildColorPipelineResourceRequestV1(data, out)
                                    : session_.buildColorPipelineResourceRequest(data, out),
                  0);
        // Root, selectors and end tags are joined into one string, so nothing may stand between
        // them.
        EXPECT_NE(out.find(root + c.selectors + "</ColorResourceKey></pl:ColorPipelineResourceRequest>"),
                  std::string::npos)
            << out;
        // Neither generation's builder may leave a prefix of the generated classes in the text.
        EXPECT_EQ(out.find("<qmowsns"), std::string::npos) << out;
        EXPECT_EQ(out.find("qmows2ns:"), std::string::npos) << out;
    }
}

TEST_F(WsRequestBuilderTest, ExportRequest) {
    std::string out;
    ASSERT_EQ(session_.buildExportPaperPresetRequest("PaperId-9", out), 0);
    const std::string v2 = WsNamespaceUris::kQmows2;
    // The spaces around the equals sign after xmlns:xsi belong to the expected text, and so do the
    // prefixed child elements, unlike in the other requests.
    EXPECT_NE(out.find("<tlws:ExportPaperPresetRequest xmlns:tlws=\"" + v2 + "\" xmlns:xsi = \"" + kXsi +
                       "\" xsi:schemaLocation=\"" + v2 +
                       " PaperListStatus.xsd\"><tlws:PaperId>PaperId-9</tlws:PaperId>"
                       "</tlws:ExportPaperPresetRequest>"),
              std::string::npos)
        << out;
}

// Character data is never rewritten: every text that the markup rewrite
// looks for reads back exactly, in every request that carries client text.
TEST_F(WsRequestBuilderTest, ValuesThatLookLikeMarkupArriveIntact) {
    // Combines a closing quote, attribute fragments, both generated prefixes, request names and an
    // end tag. A replacement done on the whole document instead of on its markup would alter at
    // least one of them.
    const std::string hostile =
        "a\" xsi:type=\"b qmows2ns:c nil=\"true\" PaperId<&> JobReprintRequest ExportPaperPresetRequest "
        "<qmowsns21:x></qmowsns </MediaSource>";
    // Parses the document again and returns the text of the first element found with the given
    // name. The bracketed results separate a document that does not parse from one without the
    // element, so a failed comparison shows which it was.
    auto textOf = [](const std::string& document, const char* element) {
        tinyxml2::XMLDocument parsed;
        if (parsed.Parse(document.c_str()) != tinyxml2::XML_SUCCESS || parsed.RootElement() == nullptr) {
            return std::string("(no document)");
        }
        // Goes down to the first child, or else on to the next sibling, and does not climb back
        // up. With an element a holding b and followed by c, it visits a and b and then ends, so
        // an element looked for here must not come after a sibling with children.
        for (const tinyxml2::XMLElement* e = parsed.RootElement(); e != nullptr;) {
            if (std::string(e->Name()) == element) {
                // An element without text gives a null pointer, which is turned into an empty
                // string.
                return std::string(e->GetText() != nullptr ? e->GetText() : "");
            }
            const tinyxml2::XMLElement* child = e->FirstChildElement();
            e = child != nullptr ? child : e->NextSiblingElement();
        }
        return std::string("(no element)");
    };
    JobReprintRequestData reprint;
    reprint.comment = hostile;
    reprint.userName = hostile;
    std::string out;
    ASSERT_EQ(session_.buildJobReprintRequest(reprint, out), 0);
    EXPECT_EQ(textOf(out, "Comment"), hostile) << out;
    EXPECT_EQ(textOf(out, "UserName"), hostile) << out;
    // The comment also contains the request's name, but without the jq prefix. A count of one
    // shows that the prefix was added to the root only and not inside the text.
    EXPECT_EQ(occurrences(out, "<jq:JobReprintRequest "), 1u) << out;

    ASSERT_EQ(session_.buildExportPaperPresetRequest(hostile, out), 0);
    EXPECT_EQ(textOf(out, "tlws:PaperId"), hostile) << out;

    ColorPipelineResourceRequestData colour;
    colour.paperId = hostile;
    ASSERT_EQ(session_.buildColorPipelineResourceRequestV1(colour, out), 0);
    EXPECT_EQ(textOf(out, "PaperId"), hostile) << out;
    ASSERT_EQ(session_.buildColorPipelineResourceRequest(colour, out), 0);
    EXPECT_EQ(textOf(out, "PaperId"), hostile) << out;
}

TEST_F(WsRequestBuilderTest, ReprintCarriesEveryField) {
    const OptionalEnum<IMediaSystemTypes::InputId> tray(true, IMediaSystemTypes::InputIdTray1);
    JobReprintRequestData data;
    data.queueUuid = "Q";
    data.jobUuid = "J";
    data.copies = 3;
    // Only the source is given, so MediaDestination is expected to be missing from the sequence
    // below.
    data.mediaSource = &tray;
    data.jobToken = "T";
    data.userName = "U";
    data.projectId = "P";
    data.accountId = "A";
    data.comment = "C";
    data.billable = true;
    std::string out;
    ASSERT_EQ(session_.buildJobReprintRequest(data, out), 0);
    // Starts at the bracket that closes the root's start tag, so the attributes are left open but
    // every child and its order is fixed. NewUUID and ext have no value in the data and still
    // appear as empty elements.
    EXPECT_NE(out.find(">"
                       "<QueueUUID>Q</QueueUUID><JobUUID>J</JobUUID><Copies>3</Copies>"
                       "<MediaSource>Tray1</MediaSource><NewUUID/><ext/><JobToken>T</JobToken>"
                       "<UserName>U</UserName><ProjectId>P</ProjectId><AccountId>A</AccountId>"
                       "<Comment>C</Comment><Billable>true</Billable></jq:JobReprintRequest>"),
              std::string::npos)
        << out;
}

TEST_F(WsRequestBuilderTest, ResponseStatusReplies) {
    const std::string kError =
        "qmowsSession::deserializeResponse. Error when parsing the request XML document.";
    struct Case {
        const char* name;
        std::string reply;
        // Tells whether the document could be read, not whether the printer agreed: a status of
        // ERROR still comes with 0.
        int result;
        std::string status;
        std::string uri;
        std::string checksum;
        std::string line;
    };
    // The status comparison is case-sensitive: "Ok" becomes OK, while "ok" counts as ERROR. The
    // root's name does not matter, as the accepted rows use both Any and R.
    const Case cases[] = {
        {"ok", "<Any><ResponseStatus>Ok</ResponseStatus><URI>/x</URI></Any>", 0, "OK", "/x", "", ""},
        {"checksum", "<R><ResponseStatus>Ok</ResponseStatus><Checksum>AB12</Checksum></R>", 0, "OK", "",
         "AB12", ""},
        {"other case", "<R><ResponseStatus>ok</ResponseStatus></R>", 0, "ERROR", "", "", ""},
        {"not XML", "<R><ResponseStatus>Ok</R>", -1, "keep", "keep", "keep", kError},
        {"no root", "<?xml version=\"1.0\"?><!-- nothing -->", -1, "keep", "keep", "keep",
         kError + " No root node."},
        {"no status", "<R><URI>/x</URI></R>", -1, "keep", "keep", "keep",
         kError + " Expected 'ResponseStatus'."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Filled beforehand to show what is written. A readable reply replaces all three members,
        // so a missing Checksum turns "keep" into an empty string; an unreadable one leaves them
        // as they were.
        ResponseStatusData data{"keep", "keep", "keep"};
        LogCapture capture;
        EXPECT_EQ(session_.deserializeResponse(c.reply, data), c.result);
        EXPECT_EQ(data.status, c.status);
        EXPECT_EQ(data.uri, c.uri);
        EXPECT_EQ(data.checksum, c.checksum);
        const auto lines = capture.take();
        if (c.line.empty()) {
            // An ERROR status is an ordinary result here and must not be logged either.
            EXPECT_TRUE(lines.empty());
        } else {
            ASSERT_FALSE(lines.empty());
            EXPECT_EQ(lines[0].first, kLogError);
            // The general message is also the start of the two longer ones, so finding it would
            // not tell them apart; the comparison with the end of the line does.
            EXPECT_NE(lines[0].second.find(c.line), std::string::npos) << lines[0].second;
            // The longer texts end the line.
            EXPECT_EQ(lines[0].second.substr(lines[0].second.size() - c.line.size()), c.line);
        }
    }
}

}  // namespace
