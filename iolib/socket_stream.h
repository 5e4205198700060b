// Streams over sockets: the peer's address, waits with poll, send with
// MSG_NOSIGNAL (a closed peer never raises SIGPIPE) and recv. A stream holds
// a socket-user reference for its life and is closed when destroyed.
//
//   iolib::ref<iolib::stream> s = iolib::ref<iolib::stream>::adopt(
//       iolib::create_socket_stream(&peer, sizeof(peer), false));
//   if (s && s->open(1000000) == iolib::S_OK) s->send("x", 1, nullptr, 1000000);
//
// Threads: as basic_stream.h.
#ifndef ZVTL_IOLIB_SOCKET_STREAM_H
#define ZVTL_IOLIB_SOCKET_STREAM_H

#include <sys/socket.h>

#include "iolib/address_family.h"
#include "iolib/basic_stream.h"
#include "iolib/socket_client.h"

namespace iolib {
namespace impl {

class socket_stream : public basic_stream, private core::socket_client {
protected:
    socket_stream(const void* socket_address, uint32_t length);
    ~socket_stream() override;

    HRESULT close_(bool force, uint32_t timeout) override;
    // Shuts both directions down, which wakes a waiting send or recv.
    void interrupt_() override;
    HRESULT write_(const void* buffer, uint32_t length, uint32_t* written, uint32_t timeout) override;
    HRESULT read_(void* buffer, uint32_t length, uint32_t* read, uint32_t timeout) override;
    HRESULT ioctl_(uint32_t code, const void* in, uint32_t in_length, void* out, uint32_t out_length,
                   uint32_t* returned, uint32_t timeout) override;

    const sockaddr* peer() const { return reinterpret_cast<const sockaddr*>(peer_); }
    socklen_t peer_length() const { return static_cast<socklen_t>(peer_length_); }

private:
    alignas(sockaddr_storage) unsigned char peer_[sockaddr_buffer_size] = {};
    int32_t peer_length_ = 0;
};

}  // namespace impl

// A closed stream on a copy of the socket address with one reference for the
// caller, or null for a null address or a length of 0 or above 128. datagram
// selects a connected UDP socket, otherwise a TCP connection.
stream* create_socket_stream(const void* socket_address, uint32_t length, bool datagram);

}  // namespace iolib

#endif
