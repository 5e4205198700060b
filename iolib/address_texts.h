// The address texts of one discovered device: its IPv6, IPv4 and host-name
// texts, each empty when the device has none (device::fill_address_texts).
#ifndef ZVTL_IOLIB_ADDRESS_TEXTS_H
#define ZVTL_IOLIB_ADDRESS_TEXTS_H

#include <string>

namespace iolib {

struct address_texts {
    std::string ipv6;
    std::string ipv4;
    std::string host_name;
};

}  // namespace iolib

#endif
