/*
 * Turns an address text into a numeric address and later into the peer name net-snmp opens.
 * Literals are tried first, so that only a real name costs a resolver call. Every early return
 * without success leaves the object not valid, with an empty address.
 */
#include "legacy/UdpAddress.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <memory>

namespace Snmp_pp {

namespace {

struct AddrInfoDeleter {
    void operator()(addrinfo* info) const { freeaddrinfo(info); }
};

// NI_NUMERICHOST prevents a reverse lookup. A failure gives an empty text, which the constructor
// takes as not valid.
std::string numeric(const sockaddr* address, socklen_t length) {
    char host[NI_MAXHOST];
    if (getnameinfo(address, length, host, sizeof host, nullptr, 0, NI_NUMERICHOST) != 0) {
        return std::string();
    }
    return host;
}

}  // namespace

UdpAddress::UdpAddress(const std::string& text) {
    if (text.empty()) {
        return;
    }
    in_addr v4;
    in6_addr v6;
    if (inet_pton(AF_INET, text.c_str(), &v4) == 1) {
        ip_ = text;
        valid_ = true;
        return;
    }
    if (inet_pton(AF_INET6, text.c_str(), &v6) == 1) {
        char buffer[INET6_ADDRSTRLEN];
        // Writes the literal in its usual short form: "0:0:0:0:0:0:0:1" becomes "::1".
        ip_ = inet_ntop(AF_INET6, &v6, buffer, sizeof buffer) != nullptr ? buffer : text;
        valid_ = true;
        ipv6_ = true;
        return;
    }
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    // Naming one socket type keeps the resolver from listing each address once per type.
    hints.ai_socktype = SOCK_DGRAM;
    addrinfo* found = nullptr;
    if (getaddrinfo(text.c_str(), nullptr, &hints, &found) != 0 || found == nullptr) {
        return;
    }
    std::unique_ptr<addrinfo, AddrInfoDeleter> list(found);
    const addrinfo* chosen = nullptr;
    // IPv4 gets a full pass first, so an IPv6 entry ahead of it in the list does not win.
    for (const addrinfo* it = list.get(); it != nullptr && chosen == nullptr; it = it->ai_next) {
        if (it->ai_family == AF_INET) {
            chosen = it;
        }
    }
    for (const addrinfo* it = list.get(); it != nullptr && chosen == nullptr; it = it->ai_next) {
        if (it->ai_family == AF_INET6) {
            chosen = it;
        }
    }
    if (chosen == nullptr) {
        return;
    }
    ip_ = numeric(chosen->ai_addr, chosen->ai_addrlen);
    valid_ = !ip_.empty();
    ipv6_ = valid_ && chosen->ai_family == AF_INET6;
}

// The brackets separate the colons of an IPv6 address from the one before the port.
std::string UdpAddress::peerName() const {
    if (ipv6_) {
        return "udp6:[" + ip_ + "]:" + std::to_string(port_);
    }
    return "udp:" + ip_ + ":" + std::to_string(port_);
}

}  // namespace Snmp_pp
