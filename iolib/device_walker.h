// Walks the devices of an enumeration, holding one reference to the current
// device (and so to its enumeration). Advancing past the last known device
// waits up to the enumeration's time-out for further responses.
//
// Threads: the thread that made the enumerator.
#ifndef ZVTL_IOLIB_DEVICE_WALKER_H
#define ZVTL_IOLIB_DEVICE_WALKER_H

#include "iolib/device.h"
#include "iolib/netdevice_enumerated.h"

namespace iolib {

class device_walker {
public:
    // A device of an enumeration of this library (enumerator::first), or null.
    explicit device_walker(device* start) : current_(start) {}

    device* get() const { return current_.get(); }
    void advance() {
        auto* at = static_cast<impl::netdevice_enumerated*>(current_.get());
        if (at != nullptr) {
            current_ = ref<device>(at->enumeration().advance(at));
        }
    }

private:
    ref<device> current_;
};

}  // namespace iolib

#endif
