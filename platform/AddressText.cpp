/*
 * Converts between address texts and socket addresses, with an optional port and, for IPv6, a
 * numeric scope. The parsers cut the port and the scope off the text first and leave the rest to
 * inet_pton, so host names are refused. They fill the result only after every part has been
 * accepted. The formatters leave out a port or scope of 0, which the parsers read back as 0.
 */
#include "platform/AddressText.h"

#include <arpa/inet.h>

#include <cstdint>
#include <cstring>
#include <string>

namespace {

// Digits only, at most max; false for an empty or over-long text.
bool parseNumber(const std::string& text, uint64_t max, uint64_t& value) {
    // Ten digits are enough for the largest maximum used, 4294967295, and at most 9999999999 can
    // build up, far below the uint64_t limit. Leading zeros count towards the ten.
    if (text.empty() || text.size() > 10) {
        return false;
    }
    value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') {
            return false;
        }
        value = value * 10 + static_cast<uint64_t>(c - '0');
    }
    return value <= max;
}

// Accepts 0 to 65535; 65536 is refused, and port is then left as it was.
bool parsePort(const std::string& text, uint16_t& port) {
    uint64_t value = 0;
    if (!parseNumber(text, 0xFFFF, value)) {
        return false;
    }
    port = static_cast<uint16_t>(value);
    return true;
}

}  // namespace

bool AddressText::parse4(const char* text, sockaddr_in& out) {
    // Cleared before any check, so a caller that gets false finds an all-zero structure.
    std::memset(&out, 0, sizeof(out));
    if (text == nullptr) {
        return false;
    }
    std::string host(text);
    uint16_t port = 0;
    const size_t colon = host.find(':');
    if (colon != std::string::npos) {
        if (!parsePort(host.substr(colon + 1), port)) {
            return false;
        }
        host.resize(colon);
    }
    in_addr address{};
    if (::inet_pton(AF_INET, host.c_str(), &address) != 1) {
        return false;
    }
    out.sin_family = AF_INET;
    out.sin_port = htons(port);
    out.sin_addr = address;
    return true;
}

bool AddressText::parse6(const char* text, sockaddr_in6& out) {
    std::memset(&out, 0, sizeof(out));
    if (text == nullptr) {
        return false;
    }
    std::string host(text);
    uint16_t port = 0;
    // Only the bracketed form can carry a port, because a bare IPv6 text uses colons itself.
    // "[::1]" gives port 0 and "[::1]:161" gives 161, while "[::1]161" is refused.
    if (!host.empty() && host[0] == '[') {
        const size_t close = host.find(']');
        if (close == std::string::npos) {
            return false;
        }
        const std::string rest = host.substr(close + 1);
        if (!rest.empty() && (rest[0] != ':' || !parsePort(rest.substr(1), port))) {
            return false;
        }
        host = host.substr(1, close - 1);
    }
    uint32_t scope = 0;
    // Searched after the brackets are gone, so the scope belongs inside them: "[fe80::1%2]:161"
    // gives scope 2. An interface name such as "eth0" is not a number and is refused.
    const size_t percent = host.find('%');
    if (percent != std::string::npos) {
        uint64_t value = 0;
        if (!parseNumber(host.substr(percent + 1), 0xFFFFFFFFu, value)) {
            return false;
        }
        scope = static_cast<uint32_t>(value);
        host.resize(percent);
    }
    in6_addr address{};
    if (::inet_pton(AF_INET6, host.c_str(), &address) != 1) {
        return false;
    }
    out.sin6_family = AF_INET6;
    out.sin6_port = htons(port);
    out.sin6_addr = address;
    // The scope stays in host byte order, unlike the port.
    out.sin6_scope_id = scope;
    return true;
}

std::string AddressText::format4(const sockaddr_in& address) {
    char buffer[INET_ADDRSTRLEN] = {};
    if (::inet_ntop(AF_INET, &address.sin_addr, buffer, sizeof(buffer)) == nullptr) {
        return std::string();
    }
    std::string text(buffer);
    if (address.sin_port != 0) {
        text += ":" + std::to_string(ntohs(address.sin_port));
    }
    return text;
}

std::string AddressText::format6(const sockaddr_in6& address) {
    char buffer[INET6_ADDRSTRLEN] = {};
    if (::inet_ntop(AF_INET6, &address.sin6_addr, buffer, sizeof(buffer)) == nullptr) {
        return std::string();
    }
    std::string text(buffer);
    if (address.sin6_scope_id != 0) {
        text += "%" + std::to_string(address.sin6_scope_id);
    }
    // The scope has been added by now, so the brackets enclose it, in the order parse6 expects.
    if (address.sin6_port != 0) {
        text = "[" + text + "]:" + std::to_string(ntohs(address.sin6_port));
    }
    return text;
}
