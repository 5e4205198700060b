// A counted network address: an IPv4 or IPv6 socket address, a host name, a
// hardware address, a print-server identifier or a WS-Discovery endpoint
// identifier (address_family.h). Its text and URL are made on first use and
// then kept; resolve turns it into an endpoint that can open streams.
//
//   iolib::ref<iolib::address> a(iolib::create_address(iolib::af_inet6, "fe80::1%4"));
//   a->url();  // "tcp://[fe80::1%254]"
//
// Threads: one thread at a time per address.
#ifndef ZVTL_IOLIB_ADDRESS_H
#define ZVTL_IOLIB_ADDRESS_H

#include <cstdint>

#include "iolib/refcount.h"

namespace iolib {

class endpoint;

class address : public refcount {
public:
    // Empty when it cannot be made (and then made again on the next call).
    virtual const char* url() = 0;
    virtual const char* text() = 0;
    virtual int32_t family() = 0;
    // An endpoint with one reference for the caller, or null. A filter of 0
    // takes any resolved family.
    virtual endpoint* resolve(int32_t filter) = 0;

protected:
    ~address() = default;
};

}  // namespace iolib

#endif
