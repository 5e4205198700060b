// The local unicast addresses of the network adapters that are up and running,
// except loopback and tunnels, in one allocation: a chain of addrinfo records
// (flags 0x400, family, address length, socket address, next), each followed
// by its socket address. Link-local addresses (169.254.0.0/16, fe80::/10) are
// left out; an IPv6 address carries its interface's index as scope id.
//
//   addrinfo* list = nullptr; uint32_t count = 0;
//   if (iolib::get_local_addresses(&list, &count) == 0) { ...; std::free(list); }
//
// Threads: any thread; the list is of the calling thread's network namespace.
#ifndef ZVTL_IOLIB_LOCAL_ADDRESSES_H
#define ZVTL_IOLIB_LOCAL_ADDRESSES_H

#include <netdb.h>

#include <cstdint>

namespace iolib {

// Frees what *list held (std::free), then fills *list and *count. 0 on
// success, also for an empty list (*list null, *count 0); -1 on failure.
// The caller frees the list with std::free.
int32_t get_local_addresses(addrinfo** list, uint32_t* count);

}  // namespace iolib

#endif
