// The identification reader against the fake printer and a real
// identification: the interface version's parts, the six feature
// dictionaries with their keys and defaults in both generations, missing
// parts, the notification of a later read, and the signed request path the
// walk builds from the SignV1 node.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "WS/documents/SignatureVerifier.h"
#include "support/TestSigningKey.h"
#include "ws/support/WsRetrievalTestSupport.h"

namespace {

using FeatureMap = IIdentification::FeatureMap;

// Serves scripted Identification documents from the fake printer, has the retrieval read them, and
// checks what lands in identification_ and in the log. field, entry and dictionary build
// second-generation XML, and a local helper does so for the first generation. The unsigned tests
// call the reader directly, while the signed ones run a whole update, which finds the SignV1 node
// in the discovery reply and requests the identification below it. Within a test the reads share
// one identification_, so a value planted beforehand tells a field that was kept from one that was
// written.
std::string field(const std::string& name, const std::string& value) {
    return "<tlws:" + name + ">" + value + "</tlws:" + name + ">";
}

// An empty name leaves the Name element out altogether, which gives the nameless entry that the
// reader must skip. extra is raw XML placed after the name, such as kSupported.
std::string entry(const std::string& kind, const std::string& name, const std::string& extra = "") {
    return "<tlws:" + kind + ">" + (name.empty() ? "" : field("Name", name)) + extra + "</tlws:" + kind + ">";
}

std::string dictionary(const std::string& name, const std::string& entries) {
    return "<tlws:" + name + ">" + entries + "</tlws:" + name + ">";
}

// Strings at namespace scope are built in the order they are defined in a file, so these two must
// stay above kAllDictionaries, which copies them.
const std::string kSupported = field("Supported", "true");
const std::string kUnsupported = field("Supported", "false");

// Five dictionaries that fill six features, as ExternalLicenses feeds both licenses and
// licenses-expiration. They hold the edge cases: Lic-A twice with 30 and 99 seconds, Lic-B without
// seconds, a licence without a name, and the render mode Bar without Supported.
const std::string kAllDictionaries =
    dictionary("ExternalLicenses", entry("License", "Lic-A", field("RemainingSeconds", "30")) +
                                       entry("License", "Lic-B") + entry("License", "") +
                                       entry("License", "Lic-A", field("RemainingSeconds", "99"))) +
    dictionary("Interpreters", entry("Interpreter", "tiff") + entry("Interpreter", "Foo")) +
    dictionary("RenderModes", entry("RenderMode", "color-print", kSupported) +
                                  entry("RenderMode", "monochrome-print", kUnsupported) +
                                  entry("RenderMode", "Bar")) +
    dictionary("MarketSegments", entry("MarketSegment", "print-quality-orvane", kSupported)) +
    dictionary("DocumentFormats", entry("DocumentFormat", "drp", field("Version", "3")));

// Gives the expected map of a feature whose values are plain booleans; licenses-expiration holds
// numbers and is built by hand.
FeatureMap bools(const std::vector<std::pair<std::string, bool>>& entries) {
    FeatureMap map;
    for (const auto& e : entries) {
        map.emplace(e.first, Versatype(e.second));
    }
    return map;
}

class WSRetrievalIdentificationTest : public RetrievalTest {
protected:
    // A missing feature fails the test here but still returns the map, so a comparison with an
    // empty map alone cannot hide that the feature was never set.
    FeatureMap feature(const std::string& name) {
        FeatureMap map;
        EXPECT_TRUE(identification_.getFeature(name, map)) << name;
        return map;
    }
    bool hasFeature(const std::string& name) {
        FeatureMap map;
        return identification_.getFeature(name, map);
    }
};

// Only counts, so a test can tell one notification from none or from two.
class CountingSubscriber : public IIdentification::IStatusSubscriber {
public:
    void onStatusChange(IIdentification*) override { ++calls; }
    int calls = 0;
};

TEST_F(WSRetrievalIdentificationTest, InterfaceVersionNeedsThreeNumbers) {
    // One good version and six variants: two parts, an empty third part, four parts, a letter as a
    // part, a third part of 2^32, which is one past the 32-bit range, and letters after the third
    // number. Entry i is served at /v followed by i and belongs to entry i of expected.
    const std::vector<std::string> versions = {"2.5.13",         "2.5",      "2.5.", "1.2.3.4", "2.x.3",
                                               "2.5.4294967296", "2.5.13abc"};
    std::string routes;
    for (size_t i = 0; i < versions.size(); ++i) {
        routes += (i > 0 ? "," : "") +
                  bodies("GET /v" + std::to_string(i),
                         {identification2(field("InterfaceVersion", versions[i]), kAllDictionaries)});
    }
    startPrinter(script(routes + "," + bodies("GET /none", {identification2(field("ModelName", "M"), "-")})));
    qmowsRetrieval& retrieval = makeRetrieval(0x8);
    struct Expected {
        uint32_t a, b, c;
    };
    // 9.9.9 means the version was refused and nothing was written. 2.5.13abc is taken as 2, 5, 13:
    // text after the third number is ignored, but a fourth part makes the whole version invalid.
    const Expected expected[] = {{2, 5, 13}, {9, 9, 9}, {9, 9, 9}, {9, 9, 9},
                                 {9, 9, 9},  {9, 9, 9}, {2, 5, 13}};
    for (size_t i = 0; i < versions.size(); ++i) {
        // Planted again before each read; otherwise a refused version would show the numbers of
        // the read before it.
        identification_.setVersion(9, 9, 9);
        // A version that cannot be read does not fail the document: the result is 0 for all of
        // them.
        EXPECT_EQ(retrieval.updateIdentification("/v" + std::to_string(i), false), 0);
        uint32_t a = 0, b = 0, c = 0;
        identification_.getVersion(a, b, c);
        EXPECT_EQ(std::vector<uint32_t>({a, b, c}),
                  std::vector<uint32_t>({expected[i].a, expected[i].b, expected[i].c}))
            << versions[i];
    }
    identification_.setVersion(9, 9, 9);
    EXPECT_EQ(retrieval.updateIdentification("/none", false), 0);
    uint32_t a = 0, b = 0, c = 0;
    identification_.getVersion(a, b, c);
    EXPECT_EQ(std::vector<uint32_t>({a, b, c}), std::vector<uint32_t>({9, 9, 9})) << "no InterfaceVersion";
}

TEST_F(WSRetrievalIdentificationTest, FieldsAndFeaturesOfTheSecondGeneration) {
    // PrinterWidth carries nested Value and Unit elements, and Unknown is a field with a child of
    // its own that must not disturb the others.
    const std::string fields =
        field("ModelName", "Z9") + field("PrinterName", "P1") + field("DeviceRegion", "emea") +
        field("PrinterWidth", "<tlws:Value>2.5</tlws:Value><tlws:Unit>cm</tlws:Unit>") +
        field("FwReleaseName", "R7") + field("Unknown", "<tlws:Deep>x</tlws:Deep>");
    startPrinter(script(bodies("GET /id", {identification2(fields, kAllDictionaries)})));
    qmowsRetrieval& retrieval = makeRetrieval(0x8);
    // Planted to show that a text field absent from the document is overwritten with an empty
    // string and not left alone.
    identification_.setSerialNumber("old");
    LogCapture capture;
    EXPECT_EQ(retrieval.updateIdentification("/id", false), 0);
    // This line tells which generation's reader took the document; the first-generation test looks
    // for its counterpart.
    EXPECT_EQ(capture.count("using SOAP_TYPE_soap20__qmows2ns__Identification"), 1u);
    EXPECT_EQ(identification_.getModelName(), "Z9");
    EXPECT_EQ(identification_.getPrinterName(), "P1");
    EXPECT_EQ(identification_.getDeviceRegion(), "emea");
    EXPECT_EQ(identification_.getReleaseName(), "R7");
    EXPECT_EQ(identification_.getSerialNumber(), "") << "a missing field is stored empty";
    Length width;
    ASSERT_TRUE(identification_.getMachineWidth(width));
    // 2.5 cm is 25 mm, or 25000 micrometres.
    EXPECT_DOUBLE_EQ(width.value, 25000.0);

    FeatureMap expirations;
    // The first Lic-A wins, so its 30 seconds stay and the later 99 are dropped. The braces make
    // the number a uint32_t, so the map is compared with a value of that type and not a plain int.
    expirations.emplace("Lic-A", Versatype(uint32_t{30}));
    EXPECT_EQ(feature("licenses"), bools({{"Lic-A", true}, {"Lic-B", true}}))
        << "an entry without a name is skipped; the first of a key stays";
    EXPECT_EQ(feature("licenses-expiration"), expirations) << "only licences with RemainingSeconds";
    // An interpreter is true by being listed, and so are licences and document formats, whose
    // entries here have no Supported. Names pass through unchanged, even one like Foo.
    EXPECT_EQ(feature("interpreters"), bools({{"tiff", true}, {"Foo", true}}));
    EXPECT_EQ(feature("rendermodes"),
              bools({{"color-print", true}, {"monochrome-print", false}, {"Bar", false}}))
        << "without Supported: false";
    EXPECT_EQ(feature("market-segments"), bools({{"print-quality-orvane", true}}));
    EXPECT_EQ(feature("document-formats"), bools({{"drp", true}}));
}

TEST_F(WSRetrievalIdentificationTest, MissingPartsOfTheDocument) {
    const std::string onlyLicences = dictionary("ExternalLicenses", "");
    startPrinter(script(bodies("GET /nofields", {identification2("-", kAllDictionaries)}) + "," +
                        bodies("GET /nodicts", {identification2(field("ModelName", "M2"), onlyLicences)}) +
                        "," + bodies("GET /nothing", {identification2("-", "-")})));
    qmowsRetrieval& retrieval = makeRetrieval(0x8);
    // Planted values for the three rules below: without a Fields element the model name stays,
    // without render modes the old ones stay, and without PrinterWidth the width stays.
    identification_.setModelName("kept");
    identification_.setFeature("rendermodes", bools({{"old", true}}));
    identification_.setMachineWidth(Length(25400.0, 7.0));

    LogCapture capture;
    EXPECT_EQ(retrieval.updateIdentification("/nofields", false), 0);
    EXPECT_EQ(assertions(capture, "Error: attribute Fields not set in identification!"), 1u);
    // Without Fields nothing is written to the text fields. That differs from a Fields element
    // that merely lacks one of them, which empties it.
    EXPECT_EQ(identification_.getModelName(), "kept");
    EXPECT_EQ(feature("interpreters"), bools({{"tiff", true}, {"Foo", true}}))
        << "features are still written";

    // Planted again because the read before this one replaced it with the render modes of
    // kAllDictionaries.
    identification_.setFeature("rendermodes", bools({{"old", true}}));
    EXPECT_EQ(retrieval.updateIdentification("/nodicts", false), 0);
    LogCapture::flushPending();
    const auto lines = capture.take();
    // The message holds a run of 101 blanks, which has to match exactly; the first-generation
    // reader's version has 41.
    const std::string renderModes = "Identification WS is not reporting render modes." +
                                    std::string(101, ' ') +
                                    "Returning true for all render modes so clients allow all of them";
    size_t renderModeAsserts = 0, interpreterAsserts = 0, documentAsserts = 0;
    for (const auto& line : lines) {
        // Only lines marked as assertions are tallied, so another log line with the same text
        // cannot raise a count to 2.
        if (line.second.find("(ASSERT)") == std::string::npos) {
            continue;
        }
        // The comparison gives true or false, which adds 1 or 0 to the tally.
        renderModeAsserts += line.second.find(renderModes) != std::string::npos;
        interpreterAsserts +=
            line.second.find(
                "Error: attribute Interpreters in FeatureDictionaries not set in identification!") !=
            std::string::npos;
        documentAsserts +=
            line.second.find(
                "Error: attribute DocumentFormats in FeatureDictionaries not set in identification!") !=
            std::string::npos;
    }
    EXPECT_EQ(renderModeAsserts, 1u);
    EXPECT_EQ(interpreterAsserts, 1u);
    EXPECT_EQ(documentAsserts, 1u);
    EXPECT_EQ(feature("rendermodes"), bools({{"old", true}})) << "an earlier read's render modes are kept";
    // A missing MarketSegments is handled differently from missing render modes: the defaults
    // replace the single orvane entry left by the first read.
    EXPECT_EQ(feature("market-segments"),
              bools({{"print-quality-sulvet", false}, {"print-quality-orvane", true}}));
    EXPECT_EQ(feature("licenses"), FeatureMap());
    EXPECT_EQ(feature("licenses-expiration"), FeatureMap()) << "both licence features, empty";
    Length width;
    ASSERT_TRUE(identification_.getMachineWidth(width));
    EXPECT_DOUBLE_EQ(width.value, 7.0) << "no PrinterWidth: the width stays";

    EXPECT_EQ(retrieval.updateIdentification("/nothing", false), 0);
    EXPECT_EQ(
        assertions(capture,
                   "Error: attribute ExternalLicenses in FeatureDictionaries not set in identification!"),
        1u);
}

// Three ways to have no identification: a well-formed reply of another type, an HTTP error, and a
// null root handed straight to the second-generation reader. All return 5, but each logs its own
// message, which is what tells them apart.
TEST_F(WSRetrievalIdentificationTest, UnusableRepliesGiveFive) {
    startPrinter(
        script(bodies("GET /other", {discovery2({})}) + "," + route("GET /missing", R"({"status": 404})")));
    qmowsRetrieval& retrieval = makeRetrieval(0x8);
    LogCapture capture;
    EXPECT_EQ(retrieval.updateIdentification("/other", false), 5);
    EXPECT_EQ(capture.count("Unexpected Identification object"), 1u);
    EXPECT_EQ(retrieval.updateIdentification("/missing", false), 5);
    EXPECT_EQ(capture.count("Invalid or unknown Identification object"), 1u);
    EXPECT_EQ(retrieval.updateIdentification_20(nullptr, false), 5);
    EXPECT_EQ(assertions(capture, "Error: WS didn't return an identification object!"), 1u);
}

// The second argument decides, not a comparison of values: the same document is served both times,
// and the read with true still notifies once and logs the change.
TEST_F(WSRetrievalIdentificationTest, OnlyALaterReadNotifiesAndSaysChanged) {
    startPrinter(script(bodies("GET /id", {identification2(field("PrinterName", "P1"), kAllDictionaries)})));
    qmowsRetrieval& retrieval = makeRetrieval(0x8);
    CountingSubscriber subscriber;
    ASSERT_TRUE(identification_.subscribe(&subscriber, Distance(5000, 9600u)));
    LogCapture capture;
    EXPECT_EQ(retrieval.updateIdentification("/id", false), 0);
    EXPECT_EQ(subscriber.calls, 0);
    EXPECT_EQ(capture.count("Identification changed! (printer "), 0u);
    EXPECT_EQ(retrieval.updateIdentification("/id", true), 0);
    EXPECT_EQ(subscriber.calls, 1);
    EXPECT_EQ(capture.count("Identification changed! (printer "), 1u);
    // The subscriber is a local and dies before the fixture's identification_, so it must be
    // removed first.
    identification_.unsubscribe(&subscriber);
}

TEST_F(WSRetrievalIdentificationTest, FirstGenerationKeys) {
    // First-generation elements have no prefix inside the root, so the tlws helpers above cannot
    // be used for them.
    auto g1 = [](const std::string& name, const std::string& value) {
        return "<" + name + ">" + value + "</" + name + ">";
    };
    // First-generation names are translated to the keys of the second: TrueBlackPrint becomes
    // trueblack-print and OrvaneQuality becomes print-quality-orvane. Sepia is in no translation
    // and shows the fallback.
    const std::string full =
        "<qmowsns16:Identification xmlns:qmowsns16='urn:g1'><Fields>" + g1("ModelName", "G1") +
        g1("DeviceRegion", "apj") + g1("InterfaceVersion", "1.2.3") + "</Fields><FeatureDictionaries>" +
        g1("ExternalLicenses", g1("License", g1("Name", "L1") + g1("RemainingSeconds", "5"))) +
        g1("Interpreters", g1("Interpreter", g1("Name", "pcl3gui"))) +
        g1("RenderModes", g1("RenderMode", g1("Name", "TrueBlackPrint") + g1("Supported", "true")) +
                              g1("RenderMode", g1("Name", "Sepia") + g1("Supported", "true"))) +
        g1("MarketSegments",
           g1("MarketSegment", g1("Name", "OrvaneQuality") + g1("Supported", "true")) +
               g1("MarketSegment", g1("Name", "SulvetQuality") + g1("Supported", "false"))) +
        g1("DocumentFormats", g1("DocumentFormat", g1("Name", "cals"))) + "</FeatureDictionaries>" +
        "</qmowsns16:Identification>";
    const std::string bare = "<qmowsns16:Identification xmlns:qmowsns16='urn:g1'><Fields>" +
                             g1("ModelName", "G2") +
                             "</Fields><FeatureDictionaries/></qmowsns16:Identification>";
    startPrinter(script(bodies("GET /id1", {full}) + "," + bodies("GET /id2", {bare})));
    qmowsRetrieval& retrieval = makeRetrieval(0x8);
    LogCapture capture;
    EXPECT_EQ(retrieval.updateIdentification("/id1", false), 0);
    EXPECT_EQ(capture.count("using SOAP_TYPE_soap10__qmowsns16__Identification"), 1u);
    EXPECT_EQ(identification_.getModelName(), "G1");
    EXPECT_EQ(identification_.getDeviceRegion(), "apj");
    uint32_t a = 0, b = 0, c = 0;
    identification_.getVersion(a, b, c);
    EXPECT_EQ(std::vector<uint32_t>({a, b, c}), std::vector<uint32_t>({1, 2, 3}));
    EXPECT_EQ(feature("interpreters"), bools({{"pcl3gui", true}}));
    // An unknown render mode is not dropped: Sepia is stored under unknown-print with its
    // Supported value, along with one assertion.
    EXPECT_EQ(feature("rendermodes"), bools({{"trueblack-print", true}, {"unknown-print", true}}));
    EXPECT_EQ(feature("market-segments"),
              bools({{"print-quality-orvane", true}, {"print-quality-sulvet", false}}));
    EXPECT_EQ(feature("document-formats"), bools({{"cals", true}}));
    EXPECT_EQ(assertions(capture,
                         "Error: getRenderModeFeatureNameAsString in the Web Service system, not valid "
                         "render mode"),
              1u);

    EXPECT_EQ(retrieval.updateIdentification("/id2", false), 0);
    const std::string renderModes = "Identification WS is not reporting render modes." +
                                    std::string(41, ' ') +
                                    "Returning true for all render modes so clients allow all of them";
    EXPECT_EQ(assertions(capture, renderModes), 1u);
    // The second document has no render modes, so those of the first read are still there, as in
    // the second generation.
    EXPECT_EQ(feature("rendermodes"), bools({{"trueblack-print", true}, {"unknown-print", true}}));
}

// The signed identification through the walk.
const std::string kNonce = "a5a5a5a5a5a5a5a5a5a5a5a5a5a5a5a5";

// Stands in for the session's random source and reports success. Filling the buffer with 0xa5
// makes the nonce come out as kNonce, so the request path can be scripted in advance.
bool fixedRandom(unsigned char* bytes, size_t n) {
    std::memset(bytes, 0xa5, n);
    return true;
}

class WSRetrievalSignedIdentificationTest : public RetrievalTest {
protected:
    // The verifier's remembered key is dropped before this test's public key is written to the
    // registry, so a key left by another test cannot be used. A failed assertion here keeps the
    // test body from running.
    void SetUp() override {
        RetrievalTest::SetUp();
        ASSERT_TRUE(key_.usable());
        SignatureVerifier::forgetKeyForTesting();
        ASSERT_TRUE(writeRegistryValue(registryKeyPath(), "SignatureKeyV1", key_.publicKeyBase64()));
    }
    // Forgets the key again, so that the next test does not verify against this one's.
    void TearDown() override {
        RetrievalTest::TearDown();
        SignatureVerifier::forgetKeyForTesting();
    }

    // The signature is made over the document itself and not over its base64 text; the payload is
    // the encoded form of the same bytes.
    std::string signedReply(const std::string& document) {
        const std::string payload = TestSigningKey::base64(document);
        return "<tlws:SignV1 "
               "xmlns:tlws='urn:any'><tlws:Version>1</tlws:Version><tlws:Response><tlws:Payload>" +
               payload + "</tlws:Payload><tlws:Signature>" + key_.signBase64(document) +
               "</tlws:Signature></tlws:Response></tlws:SignV1>";
    }

    TestSigningKey key_;
};

TEST_F(WSRetrievalSignedIdentificationTest, SignV1PathWithOrWithoutItsSlash) {
    // The comment ahead of the root repeats the nonce of the request inside the signed text, so
    // signature and nonce cover the same document.
    const std::string document = "<?xml version=\"1.0\"?><!--\nCODE[" + kNonce + "]\n-->" +
                                 identification2(field("ModelName", "Signed"), "-");
    // Both spellings of the node's path must give one slash before Identification: /s and /s/ both
    // lead to /s/Identification.
    for (const std::string sign : {"/s", "/s/"}) {
        startPrinter(
            script(bodies(kDiscoveryRoute, {discovery2({{"SignV1", sign, 1}, {"Identification", "/i", 3}})}) +
                   "," + bodies("GET /s/Identification;" + kNonce, {signedReply(document)})));
        // Marks where this round starts, so only its own requests are compared. The exact list
        // also shows that the unsigned path /i is not requested.
        const size_t mark = requestCount();
        qmowsRetrieval& retrieval = makeRetrieval(0x208, true);
        // Has to be set before the update, which draws the nonce for its request.
        retrieval.session().setRandomSource(fixedRandom);
        EXPECT_TRUE(retrieval.update(true)) << sign;
        EXPECT_EQ(requestsFrom(mark),
                  (std::vector<std::string>{kDiscoveryGet, "GET /s/Identification;" + kNonce}))
            << sign;
        EXPECT_EQ(identification_.getModelName(), "Signed");
        printer_.stop();
    }
}

TEST_F(WSRetrievalSignedIdentificationTest, NoSignNodeAndRefusedReplies) {
    // The first discovery reply has no SignV1 node; the later ones do, but the signed reply then
    // comes as an empty SignV1 element that cannot be used.
    startPrinter(
        script(bodies(kDiscoveryRoute, {discovery2({{"Identification", "/i", 3}}),
                                        discovery2({{"SignV1", "/s", 1}, {"Identification", "/i", 3}})}) +
               "," + bodies("GET /s/Identification;" + kNonce, {"<tlws:SignV1 xmlns:tlws='urn:any'/>"})));
    qmowsRetrieval& retrieval = makeRetrieval(0x208, true);
    retrieval.session().setRandomSource(fixedRandom);
    LogCapture capture;
    // Without the node the update fails after the discovery request; it does not fall back to
    // reading /i unsigned.
    EXPECT_FALSE(retrieval.update(true));
    EXPECT_EQ(assertions(capture, "Error: no Sign tree found"), 1u);
    EXPECT_EQ(requestsFrom(), std::vector<std::string>{kDiscoveryGet}) << "nothing is read without the node";

    for (int poll = 0; poll < 2; ++poll) {
        const size_t mark = requestCount();
        // The update itself succeeds although the identification was refused. Its revision stays 3
        // in both polls, so the repeated request shows that a refused reply does not count as
        // read.
        EXPECT_TRUE(retrieval.update(false));
        EXPECT_EQ(requestsFrom(mark),
                  (std::vector<std::string>{kDiscoveryGet, "GET /s/Identification;" + kNonce}))
            << "a refused reply is asked for again";
    }
    EXPECT_EQ(capture.count("Invalid or unknown Identification object"), 2u);
}

}  // namespace

// A model name read from the printer reaches the "Model Name:" line with its
// control characters written as "\xNN", and the model keeps it as read.
TEST_F(WSRetrievalIdentificationTest, ControlCharactersOfTheModelNameAreEscapedInTheLog) {
    struct Case {
        const char* title;
        std::string xml;  // the ModelName element's content
        std::string raw;
        std::string logged;
    };
    // The controls are written as character references because an XML parser turns a literal
    // carriage return into a line feed. Two literals are split or escaped for C++: a hex escape
    // takes all hex digits after it, so B must not follow \x7F directly, and the c after \xBC is
    // written as \x63. The UTF-8 case must come through unescaped.
    const std::vector<Case> cases = {
        {"line feed", "X&#10;(Core  )(10.9.9.9) Error: forged line",
         "X\n(Core  )(10.9.9.9) Error: forged line", "X\\x0A(Core  )(10.9.9.9) Error: forged line"},
        {"carriage return", "A&#13;B", "A\rB", "A\\x0DB"},
        {"escape", "&#27;[31mRed&#27;[0m", "\x1B[31mRed\x1B[0m", "\\x1B[31mRed\\x1B[0m"},
        {"tab", "A&#9;B", "A\tB", "A\\x09B"},
        {"delete", "A&#127;B",
         "A\x7F"
         "B",
         "A\\x7FB"},
        {"plain UTF-8", "Dr\xC3\xBC\x63ker \xE2\x82\xAC", "Dr\xC3\xBC\x63ker \xE2\x82\xAC",
         "Dr\xC3\xBC\x63ker \xE2\x82\xAC"},
    };
    std::string routes;
    for (size_t i = 0; i < cases.size(); ++i) {
        routes += (i > 0 ? "," : "") + bodies("GET /m" + std::to_string(i),
                                              {identification2(field("ModelName", cases[i].xml), "-")});
    }
    startPrinter(script(routes));
    qmowsRetrieval& retrieval = makeRetrieval(0x8);
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        // A new capture for each case, so exactly one Model Name line can be expected.
        LogCapture capture;
        EXPECT_EQ(retrieval.updateIdentification("/m" + std::to_string(i), true), 0) << c.title;
        EXPECT_EQ(identification_.getModelName(), c.raw) << c.title;
        std::vector<std::string> modelLines;
        for (const std::string& text : capture.texts()) {
            if (text.find("Model Name:") != std::string::npos) {
                modelLines.push_back(text);
            }
            // Checks all the captured lines, not just the model's, since the name could show up
            // elsewhere. A tab is not in this set; the exact comparison below covers it.
            EXPECT_EQ(text.find_first_of("\n\r\x1B\x7F"), std::string::npos) << c.title << ": " << text;
        }
        // Fatal, because the next check indexes the first element.
        ASSERT_EQ(modelLines.size(), 1u) << c.title;
        const std::string tail = "Model Name:    " + c.logged;
        // Compares from the label to the end of the line, so nothing may follow the name; for the
        // line feed case, the text after \x0A must stay on this same line.
        EXPECT_EQ(modelLines[0].substr(modelLines[0].find("Model Name:")), tail) << c.title;
    }
}
