/*
 * Decides with plain text checks, before a request is made, whether a path or URL stays on the
 * printer, and prepares client values for use inside one. The path checks build on each other: a
 * sub-path is tested as a path with "/" put in front, and paths and whole URLs share one scan for
 * blanks and control characters. The same-origin test instead splits both URLs into scheme, host
 * and port and compares the parts. No state is kept between calls.
 */
#include "printer/core/WsPathRules.h"

#include <cctype>

namespace {

// The unsigned loop variable keeps bytes from 0x80 up out of the "<= 0x20" range, so UTF-8 text
// passes.
bool hasControlOrBlank(const std::string& text) {
    for (unsigned char c : text) {
        if (c <= 0x20 || c == 0x7f) {
            return true;
        }
    }
    return false;
}

}  // namespace

bool WsPathRules::isPrinterPath(const std::string& path) {
    if (path.empty() || path[0] != '/' || hasControlOrBlank(path)) {
        return false;
    }
    // Without a "?", find returns npos and substr yields the whole path. "/a?u=//b" passes,
    // "/a//b" does not.
    const std::string beforeQuery = path.substr(0, path.find('?'));
    return beforeQuery.find('@') == std::string::npos && beforeQuery.find("//") == std::string::npos;
}

bool WsPathRules::isPrinterSubPath(const std::string& subPath) {
    return subPath.empty() || (subPath[0] != '/' && isPrinterPath("/" + subPath));
}

bool WsPathRules::isPrinterUrl(const std::string& url, const std::string& printerAddress) {
    size_t host = 0;
    if (url.compare(0, 7, "http://") == 0) {
        host = 7;
    } else if (url.compare(0, 8, "https://") == 0) {
        host = 8;
    } else {
        return false;
    }
    // The host comparison is case-sensitive and matches only a prefix; the code after it must
    // still check what follows.
    if (printerAddress.empty() || hasControlOrBlank(url) || url.find('@') != std::string::npos ||
        url.compare(host, printerAddress.size(), printerAddress) != 0) {
        return false;
    }
    size_t p = host + printerAddress.size();
    if (p < url.size() && url[p] == ':') {
        const size_t digits = ++p;
        while (p < url.size() && url[p] >= '0' && url[p] <= '9') {
            ++p;
        }
        if (p == digits || p - digits > 5) {
            return false;
        }
    }
    return p == url.size() || url[p] == '/';
}

std::string WsPathRules::encodeQueryValue(const std::string& value) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(value.size());
    for (unsigned char c : value) {
        const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                                c == '-' || c == '.' || c == '_' || c == '~';
        if (unreserved) {
            out += static_cast<char>(c);
        } else {
            // The byte 0xE9 becomes "%E9". "%" is itself encoded, so encoding a value twice
            // changes it.
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 0x0f];
        }
    }
    return out;
}

bool WsPathRules::uuidText(const std::string& text, std::string& out) {
    std::string bare = text;
    if (bare.size() >= 2 && bare.front() == '{' && bare.back() == '}') {
        bare = bare.substr(1, bare.size() - 2);
    }
    if (bare.size() != 36) {
        return false;
    }
    for (size_t i = 0; i < bare.size(); ++i) {
        // The groups 8-4-4-4-12 put hyphens at 8, 13, 18 and 23; the length check above makes
        // these indexes valid.
        const bool hyphen = i == 8 || i == 13 || i == 18 || i == 23;
        const unsigned char c = static_cast<unsigned char>(bare[i]);
        if (hyphen ? c != '-' : std::isxdigit(c) == 0) {
            return false;
        }
    }
    out = bare;
    return true;
}

namespace {

struct Origin {
    std::string scheme;
    std::string host;
    std::string port;
};

bool originOf(const std::string& url, Origin& out) {
    const size_t separator = url.find("://");
    if (separator == std::string::npos) {
        return false;
    }
    std::string scheme = url.substr(0, separator);
    for (char& c : scheme) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    if (scheme != "http" && scheme != "https") {
        return false;
    }
    const size_t begin = separator + 3;
    const size_t end = url.find_first_of("/?#", begin);
    std::string authority = url.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
    std::string port = scheme == "https" ? "443" : "80";
    const size_t colon = authority.rfind(':');
    // A "]" after the last colon means the colon belongs to a bracketed IPv6 address: "[fe80::1]"
    // keeps the default port, "[fe80::1]:8080" gives 8080.
    if (colon != std::string::npos && authority.find(']', colon) == std::string::npos) {
        port = authority.substr(colon + 1);
        authority.resize(colon);
    }
    for (char& c : authority) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    out = Origin{scheme, authority, port};
    return !authority.empty();
}

}  // namespace

bool WsPathRules::isSameOrigin(const std::string& url, const std::string& baseUrl) {
    Origin a;
    Origin b;
    return originOf(url, a) && originOf(baseUrl, b) && a.scheme == b.scheme && a.host == b.host &&
           a.port == b.port;
}
