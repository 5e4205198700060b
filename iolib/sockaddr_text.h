// Socket addresses to text and back, for every layout of address_family.h:
//   AF_INET   "a.b.c.d", "a.b.c.d:p" with a port that is not 0
//   AF_INET6  "fe80::1%4" (zone when the scope id is not 0), "[ff02::c]:3702"
//   33, 35    12 upper-case hexadecimal digits, no separators
//   36        the UUID in lower case, no braces
//
// Threads: any thread.
#ifndef ZVTL_IOLIB_SOCKADDR_TEXT_H
#define ZVTL_IOLIB_SOCKADDR_TEXT_H

#include <sys/socket.h>

#include <cstdint>

namespace iolib {

constexpr uint32_t sockaddr_text_size = 65;

// Zero-fills the buffer and parses the text as family code; the length of the
// socket address, 0 when the text is null, empty or does not parse, -1 for a
// null buffer or an IPv6 buffer below 28 bytes. Hardware addresses take pairs
// with or without ':' or '-'; a UUID may stand in braces.
int32_t parse_sockaddr(int32_t code, const char* text, void* buffer, uint32_t size);

// Six or eight pairs of hexadecimal digits, each optionally followed by one
// ':' or '-'; bytes receives 6 or 8 bytes. False for anything else.
bool parse_hardware_address(const char* text, uint8_t* bytes);

// The text in buffer, or null (reported) for an unknown layout.
const char* format_sockaddr(const sockaddr* address, char (&buffer)[sockaddr_text_size]);

}  // namespace iolib

#endif
