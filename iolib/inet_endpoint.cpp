/*
 * Opens streams by copying the endpoint's socket address, setting the port in the copy and handing
 * the copy with its size to create_socket_stream. The address family picks the IPv4 or IPv6 form;
 * another family yields a null stream. Event subscriptions report through log and return null.
 */
#include "iolib/inet_endpoint.h"

#include <netinet/in.h>

#include <cstring>

#include "iolib/log.h"
#include "iolib/socket_stream.h"

namespace iolib {
namespace impl {

stream* inet_endpoint::open_stream(uint16_t port, uint32_t flags) {
    // Port 161 gives a datagram stream whatever the flags; for another port bit 0 decides, so
    // flags 2 with port 9100 gives none.
    const bool datagram = (flags & 1u) != 0 || port == 161;
    if (socket_address_->sa_family == AF_INET) {
        sockaddr_in peer{};
        // The port goes into a copy, because the stored address belongs to the address object and
        // serves later streams with other ports.
        std::memcpy(&peer, socket_address_, sizeof(peer));
        peer.sin_port = htons(port);
        return create_socket_stream(&peer, sizeof(peer), datagram);
    }
    if (socket_address_->sa_family == AF_INET6) {
        sockaddr_in6 peer{};
        std::memcpy(&peer, socket_address_, sizeof(peer));
        peer.sin6_port = htons(port);
        return create_socket_stream(&peer, sizeof(peer), datagram);
    }
    return nullptr;
}

refcount* inet_endpoint::subscribe_events(int32_t service, event_callback callback) {
    if (callback == nullptr) {
        log(3, "endpoint", "invalid argument - '%s' -> %p", "callback", static_cast<void*>(nullptr));
    } else if (service != 161 && service != 8080) {
        log(3, "endpoint", "unsupported %s event service '%d'", "inet", service);
    } else {
        log(1, "endpoint", "not implemented %s event service '%d'", "inet", service);
        log(3, "endpoint", "cannot create %s events subscription for service '%d'", "inet", service);
    }
    return nullptr;
}

}  // namespace impl
}  // namespace iolib
