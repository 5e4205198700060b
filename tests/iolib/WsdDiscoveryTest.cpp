/*
 * Checks the WS-Discovery requests that wsd_discovery builds and how it reads the answers to them.
 * A test calls prepare_request first, because that gives the object the message id an answer may
 * have to relate to. The answer helper then wraps a match in an envelope, and readAnswer passes it
 * through a loopback datagram into read_response. What comes back is the verdict, the filled
 * response and the last report logged during that read.
 */
#include "iolib/wsd_discovery.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "iolib/wsd_namespaces.h"
#include "platform/UuidText.h"
#include "support/IolibLogCapture.h"
#include "support/LoopbackDatagram.h"

namespace {

namespace ns = iolib::core::wsd_ns;

// Each prepare_request replaces the id, so a test has to read it after the call whose answers it
// wants to build.
std::string messageId(const iolib::core::wsd_discovery& wsd) {
    return UuidText::format(wsd.message_id());
}

// A ProbeMatches answer around the given body of one ProbeMatch.
std::string answer(const std::string& header, const std::string& match,
                   const std::string& outer = "ProbeMatches") {
    // The prefixes s, a, d, z and p are bound on the envelope, so the header and match texts can
    // use them without declaring them. The outer name goes into both the opening and the closing
    // tag, which lets a caller build the ProbeMatchMessage form as well.
    return std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>") + "<s:Envelope xmlns:s=\"" + ns::soap +
           "\" xmlns:a=\"" + ns::addressing + "\" xmlns:d=\"" + ns::discovery + "\" xmlns:z=\"" +
           ns::maker_dictionary + "\" xmlns:p=\"" + ns::maker_pwg + "\"><s:Header>" + header +
           "</s:Header><s:Body><d:" + outer + "><d:ProbeMatch>" + match + "</d:ProbeMatch></d:" + outer +
           "></s:Body></s:Envelope>";
}

// The response exposes its texts as plain char pointers, so the list handed to the same
// read_response call is kept beside it and lives equally long.
struct Parsed {
    bool accepted = false;
    iolib::core::discovery_response response;
    std::list<std::string> texts;
    std::string lastReport;
};

// The log capture exists only during this call, so lastReport belongs to this one answer and stays
// empty when nothing was reported. If the datagram cannot be sent, the test is marked failed and
// the result stays unaccepted.
Parsed readAnswer(iolib::core::wsd_discovery& wsd, const std::string& bytes) {
    LoopbackDatagram loop;
    IolibLogCapture log;
    Parsed out;
    if (!loop.send(bytes)) {
        ADD_FAILURE() << "cannot send the answer";
        return out;
    }
    sockaddr_storage sender{};
    out.accepted = wsd.read_response(loop.receiver(), &sender, &out.response, &out.texts);
    const auto reports = log.all();
    if (!reports.empty()) {
        out.lastReport = reports.back().text;
    }
    return out;
}

// Building a std::string from a null pointer is undefined, so a missing field becomes a visible
// word that a failed comparison can print.
std::string text(const char* field) {
    return field != nullptr ? field : "<null>";
}

TEST(WsdDiscoveryTest, ProbeAndLegacyRequestAreTheGoldenTexts) {
    iolib::core::wsd_discovery wsd;
    ASSERT_TRUE(wsd.prepare_request());
    const std::string id = messageId(wsd);
    const std::string start =
        std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n") +
        "<soap:Envelope xmlns:soap=\"http://www.w3.org/2003/05/soap-envelope\" >\n" +
        "<soap:Header xmlns:addr=\"http://schemas.xmlsoap.org/ws/2004/08/addressing\" >\n";
    const std::string header =
        "<addr:Action>http://schemas.xmlsoap.org/ws/2005/04/discovery/Probe</addr:Action>\n"
        "<addr:MessageID>uuid:" +
        id +
        "</addr:MessageID>\n"
        "<addr:To>urn:schemas-xmlsoap-org:ws:2005:04:discovery</addr:To>\n";
    // The element name opens and closes the same element, so one text serves both requests. The
    // legacy request is start followed directly by this body: it carries no Action, MessageID or
    // To.
    const auto body = [](const std::string& element) {
        return "</soap:Header>\n<soap:Body>\n<disc:" + element +
               " xmlns:disc=\"http://schemas.xmlsoap.org/ws/2005/04/discovery\" >\n"
               "<disc:Types xmlns:wsdp=\"http://schemas.xmlsoap.org/ws/2006/02/devprof\" "
               "xmlns:wprt=\"http://schemas.microsoft.com/windows/2006/08/wdp/print\" xmlns:zvd=\"" +
               std::string(ns::maker_discovery) +
               "\" >zvd:zvDevice wsdp:Device wprt:PrintDeviceType</disc:Types>\n</disc:" + element +
               ">\n</soap:Body>\n</soap:Envelope>\n";
    };
    // Taking the length from the buffer, not from a terminating NUL, makes the comparison cover
    // the recorded length too.
    const std::string probe(wsd.request().bytes.get(), wsd.request().length);
    EXPECT_EQ(probe, start + header + body("Probe"));
    // Three line ends come from start, three from header and seven from body, which makes 13.
    EXPECT_EQ(std::count(probe.begin(), probe.end(), '\n'), 13);
    EXPECT_EQ(std::string(wsd.legacy_request().bytes.get(), wsd.legacy_request().length),
              start + body("ProbeRequest"));
    // The text form of a UUID has 32 hexadecimal digits and 4 hyphens.
    EXPECT_EQ(id.size(), 36u);

    ASSERT_TRUE(wsd.prepare_request());
    EXPECT_NE(messageId(wsd), id) << "each start needs a new message id";
}

TEST(WsdDiscoveryTest, AnswersAreRefusedWithTheirWord) {
    iolib::core::wsd_discovery wsd;
    ASSERT_TRUE(wsd.prepare_request());
    const std::string own = "<a:RelatesTo>uuid:" + messageId(wsd) + "</a:RelatesTo>";
    const std::string fault = std::string("<s:Fault xmlns:s=\"") + ns::soap + "\"/>";
    // A null report marks an accepted row; the loop then checks the host name instead of the last
    // report.
    struct Case {
        const char* what;
        std::string bytes;
        bool accepted;
        const char* report;
    };
    // RelatesTo may be absent, but one that is present has to name this request's id. The fault
    // row also carries a usable match and the right id, so its refusal can only come from the
    // fault.
    const Case cases[] = {
        {"own RelatesTo", answer(own, "<z:Hostname>h</z:Hostname>"), true, nullptr},
        {"no RelatesTo", answer("", "<z:Hostname>h</z:Hostname>"), true, nullptr},
        {"fault with a match", answer(own, fault + "<z:Hostname>h</z:Hostname>"), false,
         "unexpected WSD response - invalid"},
        {"no match", std::string("<e:Envelope xmlns:e=\"") + ns::soap + "\"><e:Body/></e:Envelope>", false,
         "unexpected WSD response - invalid"},
        {"other uuid", answer("<a:RelatesTo>uuid:00000000-1111-2222-3333-444444444444</a:RelatesTo>", ""),
         false, "unexpected WSD response - uuid"},
        {"RelatesTo not a uuid", answer("<a:RelatesTo>uuid:nonsense</a:RelatesTo>", ""), false,
         "unexpected WSD response - uuid"},
        {"not XML", "\x01\x02<<<", false, "unexpected WSD response - invalid"},
        {"empty", "", false, "unexpected WSD response - invalid"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Parsed parsed = readAnswer(wsd, c.bytes);
        EXPECT_EQ(parsed.accepted, c.accepted);
        if (c.report != nullptr) {
            EXPECT_EQ(parsed.lastReport, c.report);
        } else {
            EXPECT_EQ(text(parsed.response.host_name), "h");
        }
    }
}

// A document type declaration ends the read: no entity is expanded, nothing
// is fetched, and the parser prints nothing.
TEST(WsdDiscoveryTest, DocumentTypeDeclarationIsRefusedSilently) {
    iolib::core::wsd_discovery wsd;
    ASSERT_TRUE(wsd.prepare_request());
    const std::string doc = answer("", "<z:Hostname>&big;</z:Hostname>");
    const size_t body = doc.find("<s:Envelope");
    // A document type declaration has to stand between the XML declaration and the root element,
    // so the text is cut at the envelope and rejoined around it. Expanded, big would be 8 times
    // 16, or 128, letters.
    const std::string withDtd =
        doc.substr(0, body) +
        "<!DOCTYPE s:Envelope [<!ENTITY a \"aaaaaaaaaaaaaaaa\"><!ENTITY big \"&a;&a;&a;&a;&a;&a;&a;&a;\">"
        "<!ENTITY ext SYSTEM \"http://192.0.2.9/x\">]>" +
        doc.substr(body);
    // The mismatched end tag is an ordinary syntax error, so the silence is checked for a second
    // kind of refusal.
    const std::string broken = "<?xml version=\"1.0\"?><a><b></a>";

    // Output still buffered from earlier must leave before the switch, or it would be counted as
    // the parser's.
    fflush(stderr);
    char path[] = "/tmp/zvtl-wsd-stderr-XXXXXX";
    const int capture = mkstemp(path);
    ASSERT_GE(capture, 0);
    // Swapping descriptor 2 itself catches output whichever way a library writes to it. No fatal
    // assertion stands between here and the second dup2, since an early return would leave stderr
    // pointing at the temporary file.
    const int saved = dup(2);
    dup2(capture, 2);
    const Parsed parsed = readAnswer(wsd, withDtd);
    const Parsed broke = readAnswer(wsd, broken);
    fflush(stderr);
    dup2(saved, 2);
    close(saved);
    // The offset of the end is the number of bytes captured; it has to be taken while the
    // descriptor is still open.
    const off_t written = lseek(capture, 0, SEEK_END);
    close(capture);
    unlink(path);

    EXPECT_FALSE(parsed.accepted);
    EXPECT_EQ(parsed.lastReport, "unexpected WSD response - invalid");
    EXPECT_FALSE(broke.accepted);
    EXPECT_EQ(written, 0) << "the XML parser wrote to stderr";
}

TEST(WsdDiscoveryTest, MatchFillsTheResponse) {
    iolib::core::wsd_discovery wsd;
    ASSERT_TRUE(wsd.prepare_request());
    const std::string uuid = "01234567-89ab-cdef-0123-456789abcdef";
    const std::string match =
        "<a:EndpointReference><a:Address>urn:uuid:" + uuid + "</a:Address></a:EndpointReference>" +
        "<d:XAddrs>http://192.0.2.9/ignored</d:XAddrs>" +
        "<z:Hostname>plotter2</z:Hostname><z:UUID><!-- first text counts -->uuid:" + uuid + "</z:UUID>" +
        "<z:HardwareAddress>00:11:22:33:44:55</z:HardwareAddress>" +
        "<z:IPv6Address>fd00:db8::a</z:IPv6Address><z:IPv6Address>fd00:db8::b</z:IPv6Address>" +
        "<z:IPv6Address><![CDATA[fd00:db8::c]]></z:IPv6Address><z:IPv6Address>fd00:db8::d</z:IPv6Address>" +
        "<p:DeviceId>MFG:ZV;MDL:ZV-2;</p:DeviceId>";
    const Parsed parsed = readAnswer(wsd, answer("", match));
    ASSERT_TRUE(parsed.accepted);
    const auto& r = parsed.response;
    // The "urn:uuid:" in front of the address is removed, and print_server_id is the last group of
    // the uuid, the 12 digits after its final hyphen.
    EXPECT_EQ(text(r.wsd_endpoint_id), uuid);
    EXPECT_EQ(text(r.print_server_id), "456789abcdef");
    EXPECT_EQ(text(r.host_name), "plotter2");
    EXPECT_EQ(text(r.hardware_address), "00:11:22:33:44:55");
    EXPECT_EQ(text(r.ipv6[0]), "fd00:db8::a");
    EXPECT_EQ(text(r.ipv6[1]), "fd00:db8::b");
    // The third address came in a CDATA section, which counts as text like the plain ones; the
    // slots follow document order.
    EXPECT_EQ(text(r.ipv6[2]), "fd00:db8::c");
    EXPECT_EQ(r.ipv4, nullptr) << "transport addresses are read only without address elements";
    EXPECT_EQ(text(r.device_ids[0]), "MFG:ZV;MDL:ZV-2;");
    EXPECT_EQ(r.device_id_count, 1u);
    EXPECT_EQ(r.product, nullptr);

    // The older wrapper name is accepted too. Here the address stands directly in the match and
    // not inside an EndpointReference, so it gives no endpoint id.
    const Parsed legacy =
        readAnswer(wsd, answer("", "<a:Address>urn:uuid:" + uuid + "</a:Address><z:Hostname>old</z:Hostname>",
                               "ProbeMatchMessage"));
    ASSERT_TRUE(legacy.accepted);
    EXPECT_EQ(legacy.response.wsd_endpoint_id, nullptr);
    EXPECT_EQ(text(legacy.response.host_name), "old");
}

TEST(WsdDiscoveryTest, TransportAddressesGiveAddressesWhenNoAddressElementCame) {
    iolib::core::wsd_discovery wsd;
    ASSERT_TRUE(wsd.prepare_request());
    struct Case {
        const char* xaddrs;
        const char* ipv4;
        const char* ipv6;
    };
    const Case cases[] = {
        {"http://[fd00:db8::2]:80/a http://192.168.1.20/b", "192.168.1.20", "fd00:db8::2"},
        {"http://8.8.8.8/", nullptr, nullptr},
        {"http://192.0.2.44", "192.0.2.44", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xaddrs);
        const Parsed parsed =
            readAnswer(wsd, answer("", std::string("<d:XAddrs>") + c.xaddrs + "</d:XAddrs>"));
        ASSERT_TRUE(parsed.accepted);
        // Passing both sides through text makes an expected null equal to a null field.
        EXPECT_EQ(text(parsed.response.ipv4), text(c.ipv4));
        EXPECT_EQ(text(parsed.response.ipv6[0]), text(c.ipv6));
        EXPECT_EQ(parsed.response.ipv6[1], nullptr);
    }
}

TEST(WsdDiscoveryTest, DeviceIdWithAnElementChildIsCountedWithoutText) {
    iolib::core::wsd_discovery wsd;
    ASSERT_TRUE(wsd.prepare_request());
    // The text belongs to the inner element, so the id is counted but its slot stays null. Code
    // that walks device_ids up to device_id_count therefore has to check each pointer.
    const Parsed parsed = readAnswer(wsd, answer("", "<p:DeviceID><p:Inner>MDL:X;</p:Inner></p:DeviceID>"));
    ASSERT_TRUE(parsed.accepted);
    EXPECT_EQ(parsed.response.device_id_count, 1u);
    EXPECT_EQ(parsed.response.device_ids[0], nullptr);
}

TEST(WsdDiscoveryTest, RequestsGoOnlyToTheFamiliesItServes) {
    IolibLogCapture log;
    iolib::core::wsd_discovery wsd;
    ASSERT_TRUE(wsd.prepare_request());
    sockaddr local{};
    // AF_UNIX has the value 1 on Linux, which is the '1' in the expected report.
    local.sa_family = AF_UNIX;
    EXPECT_EQ(wsd.send_request(&local, nullptr, 0), iolib::INVALID_SOCKET);
    EXPECT_TRUE(log.has("unsupported transport protocol '1' for WSD discovery")) << log.dump();
}

}  // namespace
