// TLS: the printer's certificate is verified against the configured CA,
// including its address; a failure is never retried without verification.
#include <gtest/gtest.h>

#include <string>

#include "WS/documents/WSSession.h"
#include "WS/transport/SoapSession.h"
#include "stdsoap2.h"
#include "ws/support/WsTestSupport.h"

using WebServiceHost::qmowsSession;

namespace {

// Drives a session against the fake printer under different certificates, CA settings and listener
// states, and judges the outcome from the returned tree, the printer's handshake counts and
// recorded requests, and the captured log. Where a CA setting is needed it is written before the
// session is built, and the printer is started before the first request. A tree request may move
// on to plain HTTP after a failed HTTPS try, while http_get in an HTTPS state just fails; the
// tests pin both. The last two work on SoapSession directly, below that fall-back logic.
class WSSessionTlsTest : public FakePrinterTest {};

TEST_F(WSSessionTlsTest, CertificateMustChainToTheCaAndNameTheAddress) {
    struct Case {
        const char* name;
        const char* cert;
        // When set, the CAFile setting is pointed at the rogue CA, so even the "server"
        // certificate has to be refused.
        bool trustRogueCa;
        bool accepted;
    };
    // The row that changes the CA comes last because nothing in the loop sets CAFile back; a row
    // placed after it would also run against the rogue CA.
    const Case cases[] = {
        {"trusted test CA", "server", false, true},
        {"untrusted issuer", "rogue", false, false},
        {"other address", "other", false, false},
        {"other CA configured", "server", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.trustRogueCa) {
            ASSERT_TRUE(writeRegistryValue(registryKeyPath(), "CAFile", printer_.rogueCaFile()));
        }
        // No HTTP listener: a refused certificate ends the request.
        startPrinter(script(route(kDiscoveryRoute, R"({"file": "discovery2.xml"})"), "on", "off"), c.cert);
        LogCapture capture;
        qmowsSession session(address(), 2000000, 8080);
        int type = 0;
        void* root = session.getTree(kDiscoveryPath, type, "Discovery");
        EXPECT_EQ(root != nullptr, c.accepted);
        // The counts are absolute, not differences from the row before: the first row expects 1
        // and the next 0, so this relies on startPrinter beginning with fresh counters.
        EXPECT_EQ(printer_.handshakes("ok"), c.accepted ? 1u : 0u);
        if (!c.accepted) {
            // The printer notes the failed handshake on its own side, possibly after the client
            // has returned, so the test waits for it instead of reading the count once.
            EXPECT_TRUE(waitForHandshakes("fail", 1));
            EXPECT_TRUE(printer_.requests().empty());  // nothing went out unverified
            EXPECT_TRUE(capture.contains(". Soap error =  (soap ssl error = 30). Let's try HTTP:8080"));
            EXPECT_EQ(session.getTreeErrorClass(), -8);  // the HTTP try's failure
            // Plain requests refuse the same certificate.
            std::string body, contentType;
            // A refused certificate gives -3 here, while an unusable CA setting gives -1 in a
            // later test, so callers can tell the two apart.
            EXPECT_EQ(session.http_get("/QMOWebServices/TL/Discovery.xml", body, contentType), -3);
            EXPECT_TRUE(printer_.requests().empty());
        }
    }
}

// The fall-back after a refused certificate stays (the printer must still be
// reached), but it is said plainly, once, as a warning.
TEST_F(WSSessionTlsTest, ARefusedCertificateFallsBackToHttpWithAWarning) {
    struct Case {
        const char* name;
        const char* cert;
        const char* https;
        // True only where the certificate itself was refused. A missing or resetting listener also
        // leads to HTTP, but without this warning.
        bool warned;
    };
    // The HTTP listener argument is left at its default in this test, so the fall-back succeeds in
    // all four rows and only the warning differs.
    const Case cases[] = {
        {"untrusted issuer", "rogue", "on", true},
        {"other address", "other", "on", true},
        {"no HTTPS listener", "server", "off", false},
        {"handshake reset", "server", "reset", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        startPrinter(script(route(kDiscoveryRoute, R"({"file": "discovery2.xml"})"), c.https), c.cert);
        LogCapture capture;
        qmowsSession session(address(), 2000000, 8080);
        int type = 0;
        // Fatal on failure, because the state, log and listener checks below only mean something
        // once the fall-back has delivered a tree.
        ASSERT_NE(session.getTree(kDiscoveryPath, type, "Discovery"), nullptr);
        EXPECT_EQ(session.getProtocolState(), qmowsSession::HttpFallback);
        const auto lines = capture.take();
        const auto warned = linesWith(lines, "WARNING the printer's certificate was refused (");
        ASSERT_EQ(warned.size(), c.warned ? 2u : 0u);  // the line and its "(WARNING)" echo
        if (c.warned) {
            EXPECT_EQ(warned[0].first, kLogWarning);
            EXPECT_NE(warned[0].second.find(
                          "): the session now speaks plain HTTP, unencrypted and unauthenticated, "
                          "to http://" +
                          address() + ":8080" + kDiscoveryPath),
                      std::string::npos)
                << warned[0].second;
        }
        // Also covers the refused rows: no request may have reached the HTTPS listener before the
        // session changed over.
        for (const auto& request : printer_.requests()) {
            EXPECT_EQ(request.listener, "http");
        }
        // Later requests stay on HTTP without a further warning.
        EXPECT_NE(session.getTree(kDiscoveryPath, type, "Discovery"), nullptr);
        // The earlier take() emptied the capture, so only lines from the second request are looked
        // at; otherwise the first warning would still be found here.
        EXPECT_TRUE(linesWith(capture.take(), "certificate was refused").empty());
    }
}

TEST_F(WSSessionTlsTest, UnusableCaSettingNeverSpeaksHttps) {
    // Names a file that does not exist, so TLS set-up fails before any connection is opened.
    ASSERT_TRUE(writeRegistryValue(registryKeyPath(), "CAFile", printer_.dir() + "/missing.pem"));
    startPrinter(script(route(kDiscoveryRoute, R"({"file": "discovery2.xml"})")));
    LogCapture capture;
    qmowsSession session(address(), 2000000, 8080);
    int type = 0;
    // The tree request logs the set-up failure and falls back to HTTP.
    EXPECT_NE(session.getTree(kDiscoveryPath, type, "Discovery"), nullptr);
    EXPECT_EQ(session.getProtocolState(), qmowsSession::HttpFallback);
    EXPECT_TRUE(capture.contains("Could not configure SOAP with SSL. error = 30"));
    EXPECT_TRUE(capture.contains("qmowsSession::configSoapSSL : soap_ssl_client_context failed, error = 30"));
    // Zero of both kinds shows that HTTPS was given up before a handshake, rather than tried
    // without a CA.
    EXPECT_EQ(printer_.handshakes("ok") + printer_.handshakes("fail"), 0u);
    EXPECT_FALSE(session.isTlsConfigured());

    // A plain request in an HTTPS state asserts and sends nothing.
    qmowsSession fresh(address(), 2000000, 8080);
    // Drops what the tree request and the new session have logged, so the checks below can only
    // match the plain request.
    capture.take();
    std::string body, contentType;
    EXPECT_EQ(fresh.http_get("/QMOWebServices/TL/Discovery.xml", body, contentType), -1);
    // Pushes out log lines still held back, so that the assertion's echo is in the capture before
    // it is searched.
    LogCapture::flushPending();
    EXPECT_TRUE(capture.contains("TLAssert, ASSERTION FAILED: "));
    EXPECT_TRUE(capture.contains("(ASSERT) "));
    EXPECT_TRUE(capture.contains("qmowsSession::http_get, FATAL error trying to configure SOAP with SSL"));
    EXPECT_EQ(printer_.requests().size(), 1u);  // only the tree request's HTTP try
}

// The second call also returns 0, but it only logs that TLS is already set up, so callers may
// repeat the call without treating it as an error.
TEST_F(WSSessionTlsTest, ConfiguringTwiceKeepsTheContext) {
    LogCapture capture;
    SoapSession context(1000000);
    EXPECT_FALSE(context.isSslConfigured());
    EXPECT_EQ(context.configSoapSSL(), 0);
    EXPECT_TRUE(context.isSslConfigured());
    EXPECT_EQ(context.configSoapSSL(), 0);
    EXPECT_TRUE(
        capture.contains("qmowsSession::configSoapSSL : Soap instance already configured to work with SSL."));
}

TEST_F(WSSessionTlsTest, AnHttpsTryWithoutTlsSetUpFailsLikeAFailedConnect) {
    startPrinter(script(route(kDiscoveryRoute, R"({"file": "discovery2.xml"})")));
    // configSoapSSL is deliberately not called on this context, so the https URL below meets a
    // soap instance without a TLS context.
    SoapSession context(2000000);
    const std::string url = "https://" + address() + kDiscoveryPath;
    EXPECT_NE(soap_GET(context.soap(), url.c_str(), nullptr), SOAP_OK);
    EXPECT_EQ(context.soap()->error, SOAP_SSL_ERROR);
    // Closes whatever the failed GET left open before the printer's counters are read.
    soap_closesock(context.soap());
    EXPECT_EQ(printer_.handshakes("ok") + printer_.handshakes("fail"), 0u);
}

}  // namespace
