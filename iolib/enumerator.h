// Discovery passes over the local networks. Each start begins a new pass
// (new sockets, new requests); first and device_walker hand out the devices
// of the current pass, waiting up to the time-out for late responses once the
// known ones are used up.
//
//   iolib::ref<iolib::enumerator> e =
//   iolib::ref<iolib::enumerator>::adopt(iolib::create_network_enumerator()); if (e->start() == iolib::S_OK)
//       for (iolib::device_walker w(e->first()); w.get(); w.advance()) ...
//
// Threads: one thread, the one that made the enumerator, uses it and all of
// its enumerations and devices.
#ifndef ZVTL_IOLIB_ENUMERATOR_H
#define ZVTL_IOLIB_ENUMERATOR_H

#include <cstdint>

#include "iolib/device.h"
#include "iolib/hresult.h"
#include "iolib/refcount.h"

namespace iolib {

class enumerator : public refcount {
public:
    virtual uint32_t get_timeout() = 0;
    // Microseconds; also for the current pass. Returns the value.
    virtual uint32_t set_timeout(uint32_t timeout_us) = 0;
    virtual HRESULT start() = 0;
    // The first device of the current pass, or null; no reference of its own.
    virtual device* first() = 0;
    // An eventfd whose signal ends every wait for responses at once (the
    // caller keeps it open); -1 for none.
    virtual void set_cancel_event(int event_fd) = 0;
    // Whether the current pass refused a response for want of room.
    virtual bool responses_dropped() = 0;

protected:
    virtual ~enumerator() = default;
};

// A network enumerator with a time-out of 1000000 µs, holding one reference
// for the caller.
enumerator* create_network_enumerator();

}  // namespace iolib

#endif
