// A stream over a connected UDP socket: one send is one datagram of at most
// 65507 bytes (IPv4) or 65527 bytes (IPv6), one recv reads one datagram.
//
// Threads: as basic_stream.h.
#ifndef ZVTL_IOLIB_DATAGRAM_SOCKET_STREAM_H
#define ZVTL_IOLIB_DATAGRAM_SOCKET_STREAM_H

#include "iolib/socket_stream.h"

namespace iolib {
namespace impl {

class unreliable_stream {};

class datagram_socket_stream : public socket_stream, public unreliable_stream {
public:
    datagram_socket_stream(const void* socket_address, uint32_t length)
        : socket_stream(socket_address, length) {}

protected:
    HRESULT open_(uint32_t timeout, uint32_t* send_chunk, uint32_t* receive_chunk, bool* chunked) override;
};

}  // namespace impl
}  // namespace iolib

#endif
