// The address objects of the I/O library: a socket address of any family of
// address_family.h, or a host name kept as its text. Each one holds a
// socket-user reference for its life.
//
// Threads: one thread at a time per address.
#ifndef ZVTL_IOLIB_INET_ADDRESS_H
#define ZVTL_IOLIB_INET_ADDRESS_H

#include <sys/socket.h>

#include "iolib/address_family.h"
#include "iolib/basic_address.h"
#include "iolib/socket_client.h"

namespace iolib {
namespace impl {

class inet_address : public basic_address, private core::socket_client {
public:
    // A host name: its text is the given text.
    inet_address(int32_t family, const char* text);
    // A copy of at most 128 bytes of a socket address; the text is made on use.
    inet_address(int32_t family, const void* socket_address, uint32_t length);

    const sockaddr* socket_address() const { return reinterpret_cast<const sockaddr*>(storage_); }

protected:
    HRESULT do_resolve(int32_t family, const char* text, int32_t filter, ref<endpoint>& out) override;
    bool make_text(int32_t family, const char* url, std::string& out) override;

private:
    alignas(sockaddr_storage) unsigned char storage_[sockaddr_buffer_size] = {};
};

}  // namespace impl

// New addresses with count 0, or null (reported). Families af_inet, af_inet6,
// af_ethernet, af_wsd_uuid and af_varnok parse the text; af_hostname keeps it.
address* create_address(int32_t family, const char* text);
// By the socket address's family code: AF_INET, AF_INET6, 33, 35 or 36.
address* create_address(const sockaddr* socket_address);

}  // namespace iolib

#endif
