// First-contact polls served by an in-memory printer through the session's
// connector (ReplyPeer): HTTPS is refused and the session falls back to HTTP
// on 8080, and every connection of the poll (the Discovery, the wake request
// on port 80, the power queries of a wake-up, the trees, the signed
// identification) comes from the connector, in the order the poll asks.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "WS/documents/SignatureVerifier.h"
#include "WS/documents/WSSession.h"
#include "WS/retrieval/WSRetrieval.h"
#include "WS/transport/ConnectionCache.h"
#include "printer/core/RegistrySettings.h"
#include "printer/root/Printer.h"
#include "support/LogCapture.h"
#include "support/ReplyPeer.h"
#include "support/TempRegistry.h"
#include "support/TestSigningKey.h"

namespace {

using WebServiceHost::qmowsRetrieval;
using WebServiceHost::qmowsSession;

const std::string kNonce = "a5a5a5a5a5a5a5a5a5a5a5a5a5a5a5a5";

bool fixedRandom(unsigned char* bytes, size_t n) {
    std::memset(bytes, 0xa5, n);
    return true;
}

std::string reply(const std::string& body, const std::string& status = "200 OK") {
    return "HTTP/1.1 " + status +
           "\r\nContent-Type: text/xml\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

// A Discovery listing the identification and its signed form, both at
// modification number.
std::string discovery(const std::string& powerMode, int number = 1) {
    std::string trees;
    for (const char* name : {"Identification", "SignV1"}) {
        trees += std::string("<tlws:Tree><tlws:Name>") + name + "</tlws:Name><tlws:URI>/ws/" + name +
                 "</tlws:URI><tlws:ModificationNumber>" + std::to_string(number) +
                 "</tlws:ModificationNumber></tlws:Tree>";
    }
    return "<tlws:Discovery xmlns:tlws='urn:any'><tlws:SchemaVersion><tlws:Major>2</tlws:Major><tlws:Minor>7"
           "</tlws:Minor></tlws:SchemaVersion><tlws:PowerState><tlws:PowerMode>" +
           powerMode + "</tlws:PowerMode></tlws:PowerState><tlws:Trees>" + trees +
           "</tlws:Trees></tlws:Discovery>";
}

class InMemoryPollTest : public TempRegistry {
protected:
    void SetUp() override {
        TempRegistry::SetUp();
        ASSERT_TRUE(key_.usable());
        SignatureVerifier::forgetKeyForTesting();
        ASSERT_TRUE(writeRegistryValue(registryKeyPath(), "SignatureKeyV1", key_.publicKeyBase64()));
    }
    void TearDown() override {
        SignatureVerifier::forgetKeyForTesting();
        TempRegistry::TearDown();
    }

    std::string signedIdentification(const std::string& model = "Z9") const {
        const std::string payload = "<!--\nCODE[" + kNonce +
                                    "]\n--><tlws:Identification xmlns:tlws='urn:any'><tlws:Fields>"
                                    "<tlws:ModelName>" +
                                    model + "</tlws:ModelName></tlws:Fields></tlws:Identification>";
        return "<tlws:SignV1 "
               "xmlns:tlws='urn:any'><tlws:Version>1</tlws:Version><tlws:Response><tlws:Payload>" +
               TestSigningKey::base64(payload) + "</tlws:Payload><tlws:Signature>" +
               key_.signBase64(payload) + "</tlws:Signature></tlws:Response></tlws:SignV1>";
    }

    // A retrieval whose session connects through peer only.
    static void connect(qmowsRetrieval& retrieval, ReplyPeer& peer) {
        qmowsSession& session = retrieval.session();
        session.connections().setConnectorForTesting(peer.connector());
        session.setRandomSource(&fixedRandom);
        session.setWakeTiming(qmowsSession::WakeTiming{0, 2000, 0});
    }

    TestSigningKey key_;
};

TEST_F(InMemoryPollTest, EveryConnectionOfAFirstContactComesFromTheConnector) {
    const std::string accepted = reply("");
    struct Case {
        const char* name;
        std::vector<std::string> replies;
        std::vector<int> ports;
    };
    const std::vector<Case> cases = {
        {"awake",
         {reply(discovery("Online")), accepted, reply(signedIdentification())},
         {443, 8080, 80, 8080}},
        // The wake request refused, the power query finds the printer asleep,
        // the wake request is accepted, two power queries find it up and the
        // Discovery is read again.
        {"asleep",
         {reply(discovery("Online")), reply("", "503 Service Unavailable"), reply(discovery("PowerSave")),
          accepted, reply(discovery("Online")), reply(discovery("Online")), reply(discovery("Online")),
          reply(signedIdentification())},
         {443, 8080, 80, 8080, 80, 8080, 8080, 8080, 8080}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ReplyPeer peer(c.replies);
        qmowsRetrieval retrieval("127.0.0.1", 2000000, 8080, false);
        connect(retrieval, peer);
        Tolvane::Printer printer("P", &retrieval, retrieval.getGetters());
        retrieval.update(true);
        EXPECT_EQ(peer.served(), c.replies.size());
        EXPECT_EQ(peer.ports(), c.ports);
        EXPECT_EQ(peer.hosts(), std::vector<std::string>(c.ports.size(), "127.0.0.1"));
        EXPECT_EQ(printer.getModelName(), "Z9");
    }
}

// A reply declaring more than the reply limit fails that poll's read (the
// runtime would allocate its declared length first); the model keeps what
// it had and the next poll reads normally.
TEST_F(InMemoryPollTest, AReplyOverTheLimitFailsAloneAndTheNextPollReads) {
    const std::string overLimit =
        "HTTP/1.1 200 OK\r\nContent-Type: text/xml\r\nContent-Length: 200777777799\r\n\r\n<tlws:SignV1/>";
    ReplyPeer peer({reply(discovery("Online", 1)), reply(""), reply(signedIdentification("Z9")),
                    reply(discovery("Online", 2)), overLimit, reply(discovery("Online", 3)),
                    reply(signedIdentification("Z10"))});
    qmowsRetrieval retrieval("127.0.0.1", 2000000, 8080, false);
    connect(retrieval, peer);
    Tolvane::Printer printer("P", &retrieval, retrieval.getGetters());
    retrieval.update(true);
    EXPECT_EQ(printer.getModelName(), "Z9");
    LogCapture capture;
    retrieval.update(false);
    LogCapture::flushPending();
    EXPECT_TRUE(capture.contains("soap_get_element failed to get tree SignedIdentification"));
    EXPECT_EQ(printer.getModelName(), "Z9");
    retrieval.update(false);
    EXPECT_EQ(printer.getModelName(), "Z10");
    EXPECT_EQ(peer.served(), 7u);
}

}  // namespace
