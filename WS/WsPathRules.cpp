/*
 * Decides by plain text scans whether a path or URL belongs to the printer, and prepares values
 * for use in URLs. Sub-paths are checked by completing them to a full path, and path and URL
 * checks share the same scan for blanks and control characters. Nothing is resolved or decoded.
 */
#include "WS/WsPathRules.h"

#include <cctype>

namespace {

bool hasControlOrBlank(const std::string& text) {
    // The byte must be unsigned: as a negative char, any byte from 0x80 up would count as a
    // control character.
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
    // The "@" and "//" tests stop at the first "?", so "/a?u=b//c" passes while "/a//c" does not.
    // Without a query, substr takes the whole path.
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
            // A blank, byte 0x20, becomes "%20": the high half picks the first digit and the low
            // half the second.
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 0x0f];
        }
    }
    return out;
}

// Accepts 8-4-4-4-12 hexadecimal digits, with or without braces, and returns them without braces
// in their original case. On failure out keeps its old value.
bool WsPathRules::uuidText(const std::string& text, std::string& out) {
    std::string bare = text;
    if (bare.size() >= 2 && bare.front() == '{' && bare.back() == '}') {
        bare = bare.substr(1, bare.size() - 2);
    }
    if (bare.size() != 36) {
        return false;
    }
    for (size_t i = 0; i < bare.size(); ++i) {
        const bool hyphen = i == 8 || i == 13 || i == 18 || i == 23;
        const unsigned char c = static_cast<unsigned char>(bare[i]);
        if (hyphen ? c != '-' : std::isxdigit(c) == 0) {
            return false;
        }
    }
    out = bare;
    return true;
}
