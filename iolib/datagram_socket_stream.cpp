/*
 * Opens a UDP socket and connects it to the peer, which exchanges no packets but fixes the
 * destination and keeps out datagrams from other senders. The handle is published last, so it
 * stays -1 on failure.
 */
#include "iolib/datagram_socket_stream.h"

#include <netinet/in.h>

#include "platform/UniqueFd.h"

namespace iolib {
namespace impl {

namespace {

// The largest UDP payload: 65535 less the IP and UDP headers.
constexpr uint32_t kLargestMessage4 = 65507;
// The IPv6 length field leaves out the fixed header, so just the 8 UDP bytes come off: 65535 - 8 =
// 65527.
constexpr uint32_t kLargestMessage6 = 65527;

}  // namespace

HRESULT datagram_socket_stream::open_(uint32_t /*timeout*/, uint32_t* send_chunk, uint32_t* receive_chunk,
                                      bool* chunked) {
    set_handle(-1);
    UniqueFd fd(::socket(peer()->sa_family, SOCK_DGRAM | SOCK_CLOEXEC, IPPROTO_UDP));
    if (fd.get() == INVALID_SOCKET || ::connect(fd.get(), peer(), peer_length()) != 0) {
        return E_FAIL;
    }
    const uint32_t largest = peer()->sa_family == AF_INET6 ? kLargestMessage6 : kLargestMessage4;
    *send_chunk = largest;
    *receive_chunk = largest;
    *chunked = false;
    set_handle(fd.release());
    return S_OK;
}

}  // namespace impl
}  // namespace iolib
