// For the discovery fuzz targets: the I/O library's reports formatted and
// dropped, and a response made a discovered device as an enumeration makes
// it, with its address texts filled.
//
// Threads: one input at a time on one thread.
#ifndef ZVTL_TESTS_FUZZ_DISCOVEREDDEVICE_H
#define ZVTL_TESTS_FUZZ_DISCOVEREDDEVICE_H

#include <cstdarg>
#include <cstdint>

#include "iolib/address_texts.h"
#include "iolib/basic_enumeration.h"
#include "iolib/discovery.h"
#include "iolib/log.h"
#include "iolib/netdevice_enumerated.h"

namespace fuzz {

inline void quietIolib() {
    iolib::log_level = 4;
    iolib::log_sink = [](int32_t, const char*, const char*, va_list) {};
}

inline void makeDevice(const iolib::core::discovery_response& response, const sockaddr* sender) {
    class StillEnumeration : public iolib::impl::basic_enumeration {
    public:
        StillEnumeration() : basic_enumeration(0) {}
        iolib::HRESULT start() override { return iolib::S_OK; }
    };
    StillEnumeration owner;
    owner.addref();
    iolib::impl::netdevice_enumerated device(owner, response, sender);
    iolib::address_texts texts{};
    device.fill_address_texts(texts);
}

}  // namespace fuzz

#endif
