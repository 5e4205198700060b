// Address families of the I/O library and the socket-address layouts they use.
//
// af_inet and af_inet6 carry the kernel's sockaddr_in and sockaddr_in6. Three
// families carry layouts of this library's own in the same 128-byte storage,
// under family codes that never reach the kernel:
//   af_ethernet (code 33), af_varnok (code 35): uint16 code, then 6 (or 8)
//     address bytes, the rest zero; 14 bytes.
//   af_wsd_uuid (code 36): uint16 code, six zero bytes, then the 16 UUID
//     bytes in libuuid's layout; 28 bytes.
//
// Threads: any thread.
#ifndef ZVTL_IOLIB_ADDRESS_FAMILY_H
#define ZVTL_IOLIB_ADDRESS_FAMILY_H

#include <cstdint>

namespace iolib {

constexpr int32_t af_invalid = -1;
constexpr int32_t af_any = 0;
constexpr int32_t af_file = 1;
constexpr int32_t af_inet = 2;
constexpr int32_t af_inet6 = 3;
constexpr int32_t af_hostname = 4;
constexpr int32_t af_ethernet = 5;
constexpr int32_t af_wsd_uuid = 6;
constexpr int32_t af_varnok = 7;
constexpr int32_t af_localqueue = 8;
constexpr int32_t af_localport = 9;
constexpr int32_t af_remotequeue = 10;
constexpr int32_t af_deviceid = 11;
constexpr int32_t af_usb_device = 12;

// Socket-address family codes of the library's own layouts.
constexpr uint16_t sockaddr_ethernet = 33;
constexpr uint16_t sockaddr_varnok = 35;
constexpr uint16_t sockaddr_wsd_uuid = 36;

constexpr uint32_t hardware_sockaddr_length = 14;
constexpr uint32_t wsd_uuid_sockaddr_length = 28;
constexpr uint32_t wsd_uuid_offset = 8;
constexpr uint32_t sockaddr_buffer_size = 128;

// "af_inet", ...; "af_<unknown>" for any other value.
const char* family_name(int32_t family);

}  // namespace iolib

#endif
