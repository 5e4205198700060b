// The datagram sockets of the discovery protocols: bound to one local address
// on a port of the kernel's choice, set up to send multicast from that
// address with a hop limit, and, through a firewall when one is given, let
// the unicast answers in. The socket joins no multicast group.
//
// Threads: the discovery thread.
#ifndef ZVTL_IOLIB_DISCOVERY_SOCKET_H
#define ZVTL_IOLIB_DISCOVERY_SOCKET_H

#include <sys/socket.h>

#include <cstdint>

#include "iolib/firewall.h"
#include "iolib/hresult.h"

namespace iolib {

// The socket (the caller owns it), or INVALID_SOCKET with a report; nothing
// stays open on failure, also when the socket cannot be bound to the local
// address. On IPv6 the multicast options are best effort: a
// socket whose interface refuses them is returned all the same.
SOCKET open_discovery_socket(const sockaddr* local, int32_t hops, int32_t receive_buffer,
                             core::firewall* firewall, const char* rule_name);

// Reads one datagram of at most capacity bytes into buffer, and its sender
// with the port cleared. The length read, or -1 with a report naming the
// protocol when nothing could be read or the sender is neither IPv4 nor IPv6.
ssize_t receive_discovery_datagram(SOCKET socket, char* buffer, uint32_t capacity, sockaddr_storage* sender,
                                   const char* protocol);

}  // namespace iolib

#endif
