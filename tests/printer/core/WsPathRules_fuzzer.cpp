// Paths, sub-paths and URLs as a printer's reply may hold them, and query
// values as a client may pass them. What the rules accept must, once made a
// URL, reach the printer and no one else, as the transport that sends it
// parses it: the web-service session sends a path, a sub-path or a URL only
// when the whole URL passes isPrinterUrl too, and the gSOAP runtime's
// endpoint parser (which picks the host and port it connects to) must find
// the printer's host, port and scheme there and no user information; the
// REST client sends a path behind its base URL with libcurl, whose own
// parser must find the same. Encoded query values hold only unreserved
// bytes and %XX and decode back.
#include <curl/curl.h>
#include <stdsoap2.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "platform/HexDigit.h"
#include "printer/core/WsPathRules.h"

namespace {

const char* const kHost = "192.0.2.10";

[[noreturn]] void fail(const char* what, const std::string& text) {
    std::fprintf(stderr, "%s: \"%s\"\n", what, text.c_str());
    std::abort();
}

// One runtime context for the whole run; only its endpoint fields are used.
struct soap* context() {
    static struct soap* const soap = soap_new();
    return soap;
}

// As the web-service session sends url (one it accepts): on kHost with
// scheme and port as given. The session speaks TLS when the endpoint starts
// with "https:" and connects to the host and port the runtime parsed.
void checkSessionUrl(const std::string& url, const std::string& scheme, long port) {
    if (!WsPathRules::isPrinterUrl(url, kHost)) {
        // Refused before anything is sent.
        return;
    }
    struct soap* soap = context();
    soap->userid = nullptr;
    soap->passwd = nullptr;
    soap_set_endpoint(soap, url.c_str());
    if (soap->userid != nullptr || soap->passwd != nullptr) {
        fail("user information in", url);
    }
    const bool tls = std::strncmp(url.c_str(), "https:", 6) == 0;
    if (tls != (scheme == "https")) {
        fail("another scheme in", url);
    }
    if (std::string(soap->host) != kHost) {
        fail("another host in", url);
    }
    if (soap->port != port) {
        fail("another port in", url);
    }
}

std::string part(CURLU* url, CURLUPart which) {
    char* text = nullptr;
    if (curl_url_get(url, which, &text, 0) != CURLUE_OK || text == nullptr) {
        return std::string();
    }
    std::string out(text);
    curl_free(text);
    return out;
}

// As the REST client sends url: on kHost with scheme and port as given; a
// missing port is the scheme's default.
void checkRestUrl(const std::string& url, const std::string& scheme, const std::string& port) {
    std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> parsed(curl_url(), &curl_url_cleanup);
    if (curl_url_set(parsed.get(), CURLUPART_URL, url.c_str(), 0) != CURLUE_OK) {
        // A URL libcurl refuses is never sent.
        return;
    }
    char* user = nullptr;
    if (curl_url_get(parsed.get(), CURLUPART_USER, &user, 0) == CURLUE_OK) {
        curl_free(user);
        fail("user information in", url);
    }
    if (part(parsed.get(), CURLUPART_SCHEME) != scheme) {
        fail("another scheme in", url);
    }
    if (part(parsed.get(), CURLUPART_HOST) != kHost) {
        fail("another host in", url);
    }
    char* portText = nullptr;
    if (curl_url_get(parsed.get(), CURLUPART_PORT, &portText, CURLU_DEFAULT_PORT) != CURLUE_OK) {
        fail("no port in", url);
    }
    const std::string actual(portText);
    curl_free(portText);
    if (actual != port) {
        fail("another port in", url);
    }
}

void checkQueryValue(const std::string& value) {
    const std::string encoded = WsPathRules::encodeQueryValue(value);
    std::string decoded;
    for (size_t i = 0; i < encoded.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(encoded[i]);
        if (c == '%') {
            const int high = i + 2 < encoded.size() ? HexDigit::value(encoded[i + 1]) : -1;
            const int low = i + 2 < encoded.size() ? HexDigit::value(encoded[i + 2]) : -1;
            if (high < 0 || low < 0) {
                fail("a bare % in", encoded);
            }
            decoded.push_back(static_cast<char>(high * 16 + low));
            i += 2;
        } else if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                   c == '.' || c == '_' || c == '~') {
            decoded.push_back(static_cast<char>(c));
        } else {
            fail("a reserved byte in", encoded);
        }
    }
    if (decoded != value) {
        fail("does not decode back", encoded);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::quietLogs();
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (WsPathRules::isPrinterPath(text)) {
        checkSessionUrl(std::string("http://") + kHost + ":8080" + text, "http", 8080);
        checkSessionUrl(std::string("https://") + kHost + text, "https", 443);
        checkRestUrl(std::string("http://") + kHost + ":8080" + text, "http", "8080");
        checkRestUrl(std::string("https://") + kHost + text, "https", "443");
    }
    if (WsPathRules::isPrinterSubPath(text)) {
        checkSessionUrl(std::string("https://") + kHost + ":443/" + text, "https", 443);
    }
    if (WsPathRules::isPrinterUrl(text, kHost)) {
        const std::string scheme = text.compare(0, 6, "https:") == 0 ? "https" : "http";
        long port = scheme == "https" ? 443 : 80;
        const size_t afterHost = text.find(kHost) + std::string(kHost).size();
        if (afterHost < text.size() && text[afterHost] == ':') {
            const size_t end = text.find('/', afterHost);
            port = std::strtol(
                text.substr(afterHost + 1, end == std::string::npos ? std::string::npos : end - afterHost - 1)
                    .c_str(),
                nullptr, 10);
        }
        checkSessionUrl(text, scheme, port);
    }
    checkQueryValue(text);
    std::string uuid;
    if (WsPathRules::uuidText(text, uuid) && WsPathRules::encodeQueryValue(uuid) != uuid) {
        fail("a job UUID that needs encoding", uuid);
    }
    return 0;
}
