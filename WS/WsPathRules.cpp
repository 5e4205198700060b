#include "WS/WsPathRules.h"

namespace {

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
    return !path.empty() && path[0] == '/' && path.compare(0, 2, "//") != 0 && !hasControlOrBlank(path);
}

bool WsPathRules::isPrinterSubPath(const std::string& subPath) {
    return subPath.empty() || (subPath[0] != '/' && isPrinterPath("/" + subPath));
}

bool WsPathRules::isPrinterUrl(const std::string& url) {
    return (url.compare(0, 7, "http://") == 0 || url.compare(0, 8, "https://") == 0) &&
           !hasControlOrBlank(url);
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
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 0x0f];
        }
    }
    return out;
}
