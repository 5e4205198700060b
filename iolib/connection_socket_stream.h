// A stream over a TCP connection: non-blocking connect within the open
// timeout, sends and receives of up to the socket buffer sizes per call, and
// a close that sends FIN (or, forced, resets the connection).
//
// Threads: as basic_stream.h.
#ifndef ZVTL_IOLIB_CONNECTION_SOCKET_STREAM_H
#define ZVTL_IOLIB_CONNECTION_SOCKET_STREAM_H

#include "iolib/socket_stream.h"

namespace iolib {
namespace impl {

class connection_socket_stream : public socket_stream {
public:
    connection_socket_stream(const void* socket_address, uint32_t length)
        : socket_stream(socket_address, length) {}

protected:
    HRESULT open_(uint32_t timeout, uint32_t* send_chunk, uint32_t* receive_chunk, bool* chunked) override;
    HRESULT close_(bool force, uint32_t timeout) override;
};

}  // namespace impl
}  // namespace iolib

#endif
