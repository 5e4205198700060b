// The endpoint of an IPv4 or IPv6 address (or of a host name that did not
// resolve to one): it opens TCP and UDP streams to the address.
//
// Threads: one thread at a time per endpoint.
#ifndef ZVTL_IOLIB_INET_ENDPOINT_H
#define ZVTL_IOLIB_INET_ENDPOINT_H

#include "iolib/basic_endpoint.h"
#include "iolib/inet_address.h"

namespace iolib {
namespace impl {

class inet_endpoint : public basic_endpoint {
public:
    explicit inet_endpoint(inet_address* address)
        : basic_endpoint(address), socket_address_(address->socket_address()) {}

    stream* open_stream(uint16_t port, uint32_t flags) override;
    refcount* subscribe_events(int32_t service, event_callback callback) override;

private:
    const sockaddr* socket_address_;  // inside the address, which this endpoint keeps alive
};

}  // namespace impl
}  // namespace iolib

#endif
