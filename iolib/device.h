// A printer found by a discovery pass: its addresses (the datagram's sender
// first), the identity texts of its IEEE 1284 device id, a display name and
// the IPv4 text of its response. A reference to a device keeps its whole
// enumeration alive, with every device and socket of that pass.
//
// Threads: the thread that made the enumerator.
#ifndef ZVTL_IOLIB_DEVICE_H
#define ZVTL_IOLIB_DEVICE_H

#include <cstdint>

#include "iolib/address.h"
#include "iolib/address_texts.h"
#include "iolib/refcount.h"

namespace iolib {

class device : public refcount {
public:
    virtual const char* display_name() = 0;
    // Identity texts of the device id; null when it has no such key.
    virtual const char* manufacturer() = 0;
    virtual const char* model() = 0;
    virtual const char* serial_number() = 0;
    virtual const char* firmware() = 0;
    virtual const char* command_set() = 0;
    // The response's IPv4 text, empty when it had none.
    virtual const char* ip_text() = 0;
    // One reference for the caller, or null.
    virtual address* address_at(uint32_t index) = 0;
    virtual address* address_by_family(const int32_t& family) = 0;
    // Writes the text of the last address of each of the three families into
    // texts and leaves the others as they were.
    virtual void fill_address_texts(address_texts& texts) = 0;
    virtual uint32_t address_count() = 0;
    // The numeric text of the datagram's sender (with the zone of an IPv6
    // one), empty when it had none: the only address to check the printer at.
    virtual const char* sender_text() = 0;

protected:
    virtual ~device() = default;
};

}  // namespace iolib

#endif
