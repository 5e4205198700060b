// A counted endpoint of an address, from which streams are opened.
//
// Threads: one thread at a time per endpoint.
#ifndef ZVTL_IOLIB_ENDPOINT_H
#define ZVTL_IOLIB_ENDPOINT_H

#include <cstdint>

#include "iolib/refcount.h"

namespace iolib {

class address;
class stream;

using event_callback = void (*)(void* context);

class endpoint : public refcount {
public:
    // The endpoint's address with one reference for the caller, or null.
    virtual iolib::address* address() = 0;
    // A closed stream to the endpoint's address on port, with one reference
    // for the caller, or null. Bit 0 of flags (or port 161) asks for a
    // datagram stream.
    virtual stream* open_stream(uint16_t port, uint32_t flags) = 0;
    // No event service exists: always null, with a report.
    virtual refcount* subscribe_events(int32_t service, event_callback callback) = 0;

protected:
    ~endpoint() = default;
};

}  // namespace iolib

#endif
