// The signed identification against the fake printer: a reply signed with a
// key made at test time (stored as the "SignatureKeyV1" setting) for a nonce
// fixed through the random source. Every refusal is an assertion and null;
// requests are never sent without a nonce or a key.
#include <gtest/gtest.h>

#include <cstring>
#include <regex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "WS/documents/SignatureVerifier.h"
#include "WS/documents/WSSession.h"
#include "soap10H.h"
#include "soap20H.h"
#include "support/TestSigningKey.h"
#include "ws/support/WsTestSupport.h"

using WebServiceHost::qmowsSession;

namespace {

// 16 bytes of 0xa5: the nonce every fixed request carries.
const std::string kNonce = "a5a5a5a5a5a5a5a5a5a5a5a5a5a5a5a5";
const std::string kPath = "/s/Identification";
// The session appends a semicolon and the nonce to the path. Refusals made after sending name this
// longer path; those made before sending name kPath alone.
const std::string kRequestPath = kPath + ";" + kNonce;
// An expected assertion text is this prefix, the refusal, " at " and the path, for example: Error:
// getSignedTree<Identification> missing Version at /s/Identification followed by the nonce part.
const std::string kPrefix = "Error: getSignedTree<Identification> ";

// Fills every byte asked for and reports success, which makes the request path predictable enough
// to script. A source returning false is treated as having no nonce.
bool fixedRandom(unsigned char* bytes, size_t n) {
    std::memset(bytes, 0xa5, n);
    return true;
}

// The nonce comment sits between the XML declaration and the root element and is part of the text
// that gets signed, so the signature covers the nonce together with the model name.
std::string identification2(const std::string& comment) {
    return "<?xml version=\"1.0\"?>" + comment +
           "<tlws:Identification xmlns:tlws=\"urn:any\"><tlws:Fields><tlws:ModelName>Z9</tlws:ModelName>"
           "</tlws:Fields></tlws:Identification>";
}

// The long comment form, with line breaks around the CODE entry. The one-line form is built
// separately, and both have to be recognised.
std::string comment(const std::string& nonce) {
    return "<!--\nCODE[" + nonce + "]\n-->";
}

// A second-generation signed reply; members given as null are left out.
std::string signV1(const char* version, const std::string* payload, const std::string* signature,
                   const char* error = nullptr, bool response = true) {
    std::string text = "<tlws:SignV1 xmlns:tlws='urn:any'>";
    if (version != nullptr) {
        text += std::string("<tlws:Version>") + version + "</tlws:Version>";
    }
    // Present in each reply built here, so the accepted cases also show that an extra element does
    // not disturb reading.
    text += "<tlws:Debug>ignored</tlws:Debug>";
    // Leaving out the whole Response is a different case from a Response with a missing member:
    // the first is refused as "missing response", the second by the member's name.
    if (response) {
        text += "<tlws:Response>";
        if (payload != nullptr) {
            text += "<tlws:Payload>" + *payload + "</tlws:Payload>";
        }
        if (signature != nullptr) {
            text += "<tlws:Signature>" + *signature + "</tlws:Signature>";
        }
        text += "</tlws:Response>";
    }
    // Added independently of Response, so an error can be combined with an otherwise good payload
    // and signature.
    if (error != nullptr) {
        text += std::string("<tlws:Error>") + error + "</tlws:Error>";
    }
    return text + "</tlws:SignV1>";
}

// Wraps XML as a scripted reply body. Line breaks, quotes and backslashes are escaped because they
// would end or corrupt the JSON string; other control characters pass unchanged, so the XML given
// here must not contain them.
std::string jsonBody(const std::string& xml) {
    std::string escaped;
    for (char c : xml) {
        // A line break is replaced entirely by its two-character escape, hence the continue; a
        // quote or backslash below keeps its own character after the added backslash.
        if (c == '\r' || c == '\n') {
            escaped += c == '\r' ? "\\r" : "\\n";
            continue;
        }
        if (c == '"' || c == '\\') {
            escaped += '\\';
        }
        escaped += c;
    }
    return "{\"body\": \"" + escaped + "\"}";
}

class WSSignedTreeTest : public FakePrinterTest {
protected:
    // The base fixture goes first, then the cached key is dropped and the new public key stored.
    // The verifier keeps a decoded key for the whole process, so without the reset it could go on
    // checking with the key of an earlier test.
    void SetUp() override {
        FakePrinterTest::SetUp();
        // A fatal failure in SetUp keeps the test body from running, so no test goes on with a key
        // that cannot sign.
        ASSERT_TRUE(key_.usable());
        SignatureVerifier::forgetKeyForTesting();
        ASSERT_TRUE(writeRegistryValue(registryKeyPath(), "SignatureKeyV1", key_.publicKeyBase64()));
    }
    // Drops the cached key so that it does not outlive this test's setting and reach whichever
    // test runs next in the process.
    void TearDown() override {
        SignatureVerifier::forgetKeyForTesting();
        FakePrinterTest::TearDown();
    }

    // Serves reply on the fixed nonce's path and asks for the signed tree.
    struct Outcome {
        bool document = false;
        // Stays 0 when the reply is refused, otherwise holds the gSOAP type number of the
        // document's generation.
        int type = 0;
        std::string modelName;  // of the identification, read while it lives
        std::vector<std::string> asserts;
        // Paths in the order they arrived; a retry would show up as a second entry.
        std::vector<std::string> requested;
        std::vector<LogCapture::Line> lines;
    };
    // Runs one complete exchange with its own printer script and session. Everything a test needs
    // is copied into Outcome before the session goes out of scope, so no caller holds a pointer
    // into the document.
    Outcome fetch(const std::string& replyStep) {
        // The route includes the fixed nonce, so the reply is only served if the session really
        // put that nonce into its path.
        startPrinter(script(route("GET " + kRequestPath, replyStep)));
        qmowsSession session(address(), 2000000, 8080);
        session.setRandomSource(fixedRandom);
        Outcome out;
        {
            LogCapture capture;
            void* document = session.getSignedTree(kPath, out.type);
            out.document = document != nullptr;
            // The document comes back as an untyped pointer, so the type number has to choose the
            // cast; the two generations are unrelated classes. A refusal leaves type 0, which
            // matches neither branch, and the null pointer is not touched.
            if (out.type == SOAP_TYPE_soap20_qmows2ns__Identification) {
                const auto* identification = static_cast<soap20::qmows2ns__Identification*>(document);
                if (identification->Fields != nullptr && identification->Fields->ModelName != nullptr) {
                    out.modelName = *identification->Fields->ModelName;
                }
            } else if (out.type == SOAP_TYPE_soap10_qmowsns16__Identification) {
                const auto* identification = static_cast<soap10::qmowsns16__Identification*>(document);
                if (identification->Fields != nullptr && identification->Fields->ModelName != nullptr) {
                    out.modelName = *identification->Fields->ModelName;
                }
            }
            LogCapture::flushPending();
            out.lines = capture.take();
        }
        for (const auto& line : out.lines) {
            // One assertion produces several log lines, and only its echo carries this mark, so
            // each assertion is counted once.
            if (line.second.find("(ASSERT) ") != std::string::npos) {
                out.asserts.push_back(line.second);
            }
        }
        for (const auto& request : printer_.requests()) {
            out.requested.push_back(request.path);
        }
        return out;
    }

    // A member of the fixture, so each test gets its own: the private half signs the replies, and
    // the public half is what SetUp stores as the setting.
    TestSigningKey key_;
};

TEST_F(WSSignedTreeTest, SignedReplies) {
    const std::string good = identification2(comment(kNonce));
    const std::string goodPayload = TestSigningKey::base64(good);
    // The signature is made over the plain XML, not over its Base64 form. That is why the same
    // signature still fits the payload with line breaks.
    const std::string goodSignature = key_.signBase64(good);
    const std::string shortForm = identification2("<!--CODE[" + kNonce + "]-->");
    const std::string shortPayload = TestSigningKey::base64(shortForm);
    const std::string shortSignature = key_.signBase64(shortForm);
    const std::string otherNonce = identification2(comment("0123456789abcdef0123456789abcdef"));
    const std::string otherPayload = TestSigningKey::base64(otherNonce);
    // A well-formed signature made with the same key over a different text. It is right for
    // otherPayload, where only the nonce is wrong, and does not fit goodPayload.
    const std::string otherSignature = key_.signBase64(otherNonce);
    std::string flipped = good;
    // Turns Z9 into Y9 and leaves the nonce comment alone, so the nonce check passes and the
    // signature check has to catch the change.
    flipped[flipped.find("Z9")] = 'Y';
    const std::string flippedPayload = TestSigningKey::base64(flipped);
    // Carries the right nonce and will be properly signed, so it passes both checks and is refused
    // only when the content turns out not to be an identification.
    const std::string notIdentification =
        comment(kNonce) +
        "<tlws:DeviceStatus xmlns:tlws=\"urn:any\"><tlws:StatusOverview/></tlws:DeviceStatus>";
    const std::string notIdentificationPayload = TestSigningKey::base64(notIdentification);
    const std::string notIdentificationSignature = key_.signBase64(notIdentification);
    // A correctly signed document of 10000 nested elements. It gets as far as the parser, which
    // has to end with an ordinary refusal however deep the nesting goes.
    std::string deep = comment(kNonce);
    for (int i = 0; i < 10000; ++i) {
        deep += "<a>";
    }
    for (int i = 0; i < 10000; ++i) {
        deep += "</a>";
    }
    const std::string deepPayload = TestSigningKey::base64(deep);
    const std::string deepSignature = key_.signBase64(deep);
    // Contains characters outside the Base64 alphabet. The expected refusal is about the nonce,
    // which shows that this check comes before the signature is looked at.
    const std::string badBase64 = "@@not*base64@@";
    // The break goes in after 40 characters, which is between two Base64 groups of four; the
    // decoder has to skip it.
    const std::string wrapped = goodPayload.substr(0, 40) + "\r\n" + goodPayload.substr(40);

    struct Case {
        const char* name;
        std::string reply;
        const char* refusal;  // null: accepted
    };
    // Rows with two possible complaints fix the order of the checks: a reported error wins over a
    // good payload and signature, and a wrong nonce is named although its signature is valid.
    const Case cases[] = {
        {"valid", signV1("1", &goodPayload, &goodSignature), nullptr},
        {"payload with line breaks", signV1("1", &wrapped, &goodSignature), nullptr},
        {"nonce in the short comment form", signV1("1", &shortPayload, &shortSignature), nullptr},
        {"error", signV1("1", &goodPayload, &goodSignature, "busy"), "failed with 'busy'"},
        {"version 2", signV1("2", &goodPayload, &goodSignature), "unsupported version 2"},
        {"no version", signV1(nullptr, &goodPayload, &goodSignature), "missing Version"},
        {"no response", signV1("1", nullptr, nullptr, nullptr, false), "missing response"},
        {"no payload", signV1("1", nullptr, &goodSignature), "missing Payload"},
        {"no signature", signV1("1", &goodPayload, nullptr), "missing Signature"},
        {"other nonce", signV1("1", &otherPayload, &otherSignature), "wrong or missing nonce"},
        {"bad Base64", signV1("1", &badBase64, &goodSignature), "wrong or missing nonce"},
        {"payload byte changed", signV1("1", &flippedPayload, &goodSignature), "invalid signature"},
        {"signature of another key", signV1("1", &goodPayload, &otherSignature), "invalid signature"},
        {"signed other document", signV1("1", &notIdentificationPayload, &notIdentificationSignature),
         "parsing failed response"},
        {"signed 10000-deep document", signV1("1", &deepPayload, &deepSignature), "parsing failed response"},
        {"another reply", "<tlws:Identification xmlns:tlws='urn:any'/>", "unexpected response"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome out = fetch(jsonBody(c.reply));
        // Holds for accepted and refused replies alike: exactly one request goes out, and a
        // refusal does not lead to a second one.
        EXPECT_EQ(out.requested, std::vector<std::string>{kRequestPath});
        if (c.refusal == nullptr) {
            EXPECT_TRUE(out.document);
            EXPECT_EQ(out.type, SOAP_TYPE_soap20_qmows2ns__Identification);
            EXPECT_EQ(out.modelName, "Z9");
            EXPECT_TRUE(out.asserts.empty());
            continue;
        }
        EXPECT_FALSE(out.document);
        EXPECT_EQ(out.type, 0);
        // Fatal on failure, because the comparison below reads the first entry.
        ASSERT_EQ(out.asserts.size(), 1u);
        const std::string expected = kPrefix + c.refusal + " at " + kRequestPath;
        // Only the end of the line is compared, since the logger puts text of its own in front of
        // the message.
        EXPECT_EQ(out.asserts[0].substr(out.asserts[0].size() - expected.size()), expected) << out.asserts[0];
    }
}

TEST_F(WSSignedTreeTest, FirstGenerationReply) {
    // First-generation markup qualifies only the root element; Fields and ModelName have no
    // prefix. The nonce comment opens the document, without an XML declaration before it.
    const std::string payload =
        comment(kNonce) +
        "<i:Identification xmlns:i='urn:one'><Fields><ModelName>Z1</ModelName></Fields>"
        "</i:Identification>";
    // The envelope follows the same older form as the payload, with only SignV1 prefixed. The
    // outcome must be the soap10 type, not the soap20 one.
    const std::string reply = "<s:SignV1 xmlns:s='urn:one'><Version>1</Version><Response><Payload>" +
                              TestSigningKey::base64(payload) + "</Payload><Signature>" +
                              key_.signBase64(payload) + "</Signature></Response></s:SignV1>";
    const Outcome out = fetch(jsonBody(reply));
    EXPECT_TRUE(out.document);
    EXPECT_EQ(out.type, SOAP_TYPE_soap10_qmowsns16__Identification);
    EXPECT_EQ(out.modelName, "Z1");
    EXPECT_TRUE(out.asserts.empty());
}

TEST_F(WSSignedTreeTest, HugePayloadFailsAsARequest) {
    // The printer builds the body from a pattern: a unit of 4 characters repeated 2621440 times
    // makes a payload of 10485760 characters, without the test holding it as one string.
    const std::string step =
        R"({"repeat": {"prefix": "<tlws:SignV1 xmlns:tlws='urn:any'><tlws:Version>1</tlws:Version><tlws:Response><tlws:Payload>", "unit": "QUFB", "count": 2621440, "suffix": "</tlws:Payload><tlws:Signature>AA==</tlws:Signature></tlws:Response></tlws:SignV1>"}})";
    const Outcome out = fetch(step);
    EXPECT_FALSE(out.document);
    // The failure is reported by the underlying tree request, before the signed reply is examined,
    // so none of the signature refusals may appear as well.
    EXPECT_FALSE(linesWith(out.lines, "Error trying to get URI: " + kRequestPath).empty());
    EXPECT_TRUE(out.asserts.empty()) << "the tree request logged the failure";
}

TEST_F(WSSignedTreeTest, NothingIsSentWithoutANonceOrAKey) {
    // A reply is ready on the fixed nonce's path, yet the request list must stay empty for every
    // row.
    startPrinter(script(route("GET " + kRequestPath, R"({"body": "<x/>"})")));
    struct Case {
        const char* name;
        bool random;
        bool key;
        const char* refusal;
    };
    // The loop compares the row names to choose between the two variants of each failure, so
    // renaming a row changes what it tests.
    const Case cases[] = {
        {"no random source", false, true, "no random source"},
        {"a failing random source", false, true, "no random source"},
        {"no key", true, false, "no verification key"},
        {"undecodable key", true, false, "no verification key"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The key is decoded once and then kept, so it has to be forgotten in each round or the
        // setting written below would not be read.
        SignatureVerifier::forgetKeyForTesting();
        const std::string name = c.name;
        ASSERT_TRUE(
            writeRegistryValue(registryKeyPath(), "SignatureKeyV1",
                               !c.key ? (name == "no key" ? "" : "bm90IGEga2V5") : key_.publicKeyBase64()));
        qmowsSession session(address(), 2000000, 8080);
        if (!c.random) {
            if (name == "no random source") {
                // A null source and one that returns false must end in the same refusal.
                session.setRandomSource(nullptr);
            } else {
                session.setRandomSource([](unsigned char*, size_t) { return false; });
            }
        } else {
            session.setRandomSource(fixedRandom);
        }
        LogCapture capture;
        // Starts at -1, so the 0 checked below shows that the call resets the type even when it
        // gives up before sending.
        int type = -1;
        EXPECT_EQ(session.getSignedTree(kPath, type), nullptr);
        EXPECT_EQ(type, 0);
        LogCapture::flushPending();
        // The message ends in the bare path, because it is raised before a nonce has been added to
        // it.
        EXPECT_EQ(capture.count(kPrefix + c.refusal + " at " + kPath), 3u)
            << "TLAssert, its echo and the record";
        EXPECT_TRUE(printer_.requests().empty());
    }
}

TEST_F(WSSignedTreeTest, RealNoncesAreFreshLowerCaseHex) {
    // No fall-back listener: one request per call.
    startPrinter(script("", "on", "off"));
    qmowsSession session(address(), 2000000, 8080);
    int type = 0;
    session.getSignedTree(kPath, type);
    // The same session asks twice, so a nonce kept per session would show up as a repeat. The
    // results are ignored: the script has no reply for these paths, and only the recorded requests
    // matter.
    session.getSignedTree(kPath, type);
    const auto requests = printer_.requests();
    ASSERT_EQ(requests.size(), 2u);
    std::set<std::string> nonces;
    for (const auto& request : requests) {
        const std::string path = request.path;
        // Checks the first 18 characters, 17 of path and the semicolon; what follows from position
        // 18 is taken as the nonce.
        ASSERT_EQ(path.compare(0, kPath.size() + 1, kPath + ";"), 0) << path;
        const std::string nonce = path.substr(kPath.size() + 1);
        EXPECT_TRUE(std::regex_match(nonce, std::regex("[0-9a-f]{32}"))) << nonce;
        nonces.insert(nonce);
    }
    // A set drops duplicates, so its size is 2 only if the two nonces differ.
    EXPECT_EQ(nonces.size(), 2u);
}

// SetUp has dropped the cached key, so both threads may find it missing and start decoding at
// once. Each writes to its own vector, and both are read only after the joins.
TEST_F(WSSignedTreeTest, TwoThreadsReachTheKeyFirstTogether) {
    std::vector<unsigned char> first;
    std::vector<unsigned char> second;
    std::thread a([&] { first = SignatureVerifier::getSignatureKey("1"); });
    std::thread b([&] { second = SignatureVerifier::getSignatureKey("1"); });
    a.join();
    b.join();
    // Needed beside the comparison, because two empty results would also be equal.
    EXPECT_FALSE(first.empty());
    EXPECT_EQ(first, second);
    // A version with no stored key gives an empty result, which callers have to treat as having no
    // key.
    EXPECT_TRUE(SignatureVerifier::getSignatureKey("2").empty());
    // Decoded once: a later change of the setting is not read.
    ASSERT_TRUE(writeRegistryValue(registryKeyPath(), "SignatureKeyV1", ""));
    EXPECT_EQ(SignatureVerifier::getSignatureKey("1"), first);
}

}  // namespace
