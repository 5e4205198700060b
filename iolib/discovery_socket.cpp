/*
 * Prepares the sockets that discovery requests leave from and reads the answers that come back to
 * them. open_discovery_socket checks the family, creates the socket, sets its options, binds it
 * and then deals with the firewall; a UniqueFd holds the descriptor until the final release, so
 * each early return closes it. receive_discovery_datagram takes one waiting datagram from such a
 * socket and normalizes its sender. Both log the reason before they report a failure.
 */
#include "iolib/discovery_socket.h"

#include <netinet/in.h>

#include <cstring>

#include "iolib/address_family.h"
#include "iolib/log.h"
#include "platform/UniqueFd.h"

namespace iolib {

namespace {

const char kCategory[] = "discovery";

bool set_option(SOCKET fd, int level, int name, int value) {
    return ::setsockopt(fd, level, name, &value, sizeof(value)) == 0;
}

// Binds to a copy of the address with port 0, which lets the kernel pick the port. The same IPv4
// address then names the interface for outgoing multicast, since binding alone does not choose it.
bool setup_inet(SOCKET fd, const sockaddr* local) {
    sockaddr_in bound{};
    std::memcpy(&bound, local, sizeof(bound));
    bound.sin_port = 0;
    return ::bind(fd, reinterpret_cast<const sockaddr*>(&bound), sizeof(bound)) == 0 &&
           ::setsockopt(fd, IPPROTO_IP, IP_MULTICAST_IF, &bound.sin_addr, sizeof(bound.sin_addr)) == 0;
}

bool bind_inet6(SOCKET fd, const sockaddr* local) {
    sockaddr_in6 bound{};
    std::memcpy(&bound, local, sizeof(bound));
    bound.sin6_port = 0;
    return ::bind(fd, reinterpret_cast<const sockaddr*>(&bound), sizeof(bound)) == 0;
}

// IPv6 selects the multicast interface by index rather than by address, and the scope id carries
// that index. An address without a scope has 0 here, which leaves the choice to the system.
bool setup_inet6(SOCKET fd, const sockaddr* local, int32_t hops) {
    sockaddr_in6 bound{};
    std::memcpy(&bound, local, sizeof(bound));
    const auto index = static_cast<int>(bound.sin6_scope_id);
    return set_option(fd, IPPROTO_IPV6, IPV6_MULTICAST_IF, index) &&
           set_option(fd, IPPROTO_IPV6, IPV6_MULTICAST_HOPS, hops);
}

}  // namespace

SOCKET open_discovery_socket(const sockaddr* local, int32_t hops, int32_t receive_buffer,
                             core::firewall* firewall, const char* rule_name) {
    if (local == nullptr) {
        log(2, kCategory, "unsupported sockaddr af '%d'", -1);
        return INVALID_SOCKET;
    }
    const int family = local->sa_family;
    if (family != AF_INET && family != AF_INET6) {
        log(2, kCategory, "unsupported sockaddr af '%d'", family);
        return INVALID_SOCKET;
    }
    UniqueFd fd(::socket(family, SOCK_DGRAM | SOCK_CLOEXEC, IPPROTO_UDP));
    if (fd.get() == INVALID_SOCKET) {
        log(2, kCategory, "cannot create bc/mc socket");
        return INVALID_SOCKET;
    }
    if (!set_option(fd.get(), SOL_SOCKET, SO_REUSEADDR, 1) ||
        !set_option(fd.get(), SOL_SOCKET, SO_RCVBUF, receive_buffer)) {
        log(3, kCategory, "cannot set socket options");
        return INVALID_SOCKET;
    }
    if (family == AF_INET) {
        // Unlike on IPv6, a refused multicast option is fatal here, because setup_inet reports the
        // bind and the interface choice as one result.
        if (!setup_inet(fd.get(), local) || !set_option(fd.get(), IPPROTO_IP, IP_MULTICAST_TTL, hops)) {
            log(3, kCategory, "cannot set socket options");
            return INVALID_SOCKET;
        }
    } else if (!bind_inet6(fd.get(), local)) {
        // An address the socket cannot be bound to (a tentative one, say)
        // would send from another address of the host.
        log(3, kCategory, "cannot set socket options");
        return INVALID_SOCKET;
    } else if (!setup_inet6(fd.get(), local, hops)) {
        log(3, kCategory, "cannot set socket options");
    }

    // The general rule for unicast replies is tried first; the single port is opened only if the
    // firewall refuses that rule.
    if (firewall == nullptr || firewall->allow_unicast_replies(rule_name, local, IPPROTO_UDP, true)) {
        return fd.release();
    }
    // The port was bound as 0, so the number the kernel chose has to be read back before a rule
    // can name it.
    sockaddr_storage bound{};
    socklen_t length = sizeof(bound);
    if (::getsockname(fd.get(), reinterpret_cast<sockaddr*>(&bound), &length) != 0) {
        log(2, kCategory, "cannot get local sock address");
        return INVALID_SOCKET;
    }
    if (!firewall->set_port_open(rule_name, nullptr, reinterpret_cast<const sockaddr*>(&bound), IPPROTO_UDP,
                                 true)) {
        log(2, kCategory, "cannot open firewall");
        return INVALID_SOCKET;
    }
    return fd.release();
}

ssize_t receive_discovery_datagram(SOCKET socket, char* buffer, uint32_t capacity, sockaddr_storage* sender,
                                   const char* protocol) {
    socklen_t sender_length = sockaddr_buffer_size;
    // MSG_DONTWAIT makes an empty socket fail at once instead of blocking the thread, so call this
    // after the socket was reported readable. A datagram longer than capacity is cut to it, and
    // the rest is lost.
    const ssize_t received = ::recvfrom(socket, buffer, capacity, MSG_DONTWAIT,
                                        reinterpret_cast<sockaddr*>(sender), &sender_length);
    // Only negative values are failures: an empty datagram goes on and returns 0.
    if (received < 0) {
        log(3, kCategory, "cannot read %s response", protocol);
        return -1;
    }
    if (sender->ss_family == AF_INET) {
        reinterpret_cast<sockaddr_in*>(sender)->sin_port = 0;
    } else if (sender->ss_family == AF_INET6) {
        reinterpret_cast<sockaddr_in6*>(sender)->sin6_port = 0;
    } else {
        log(2, kCategory, "unexpected transport protocol '%d' for %s response", sender->ss_family, protocol);
        return -1;
    }
    return received;
}

}  // namespace iolib
