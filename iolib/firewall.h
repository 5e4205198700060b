// The host firewall as the discovery sees it: whether it is on, and the
// settings that let unicast answers to multicast requests in, each remembered
// so that restore puts it back. Protocols are IPPROTO_TCP (6), IPPROTO_UDP
// (17) or 256 for any; reserved pointers must be null.
//
// This library never reads or changes the host's firewall: create_firewall
// has none to offer and returns null, and the discovery then runs without
// firewall handling. The interface stays for callers and for tests, which
// hand a recording firewall to the discovery sockets.
//
// Threads: a firewall is used by the thread that made it.
#ifndef ZVTL_IOLIB_FIREWALL_H
#define ZVTL_IOLIB_FIREWALL_H

#include <sys/socket.h>

#include <cstdint>

namespace iolib {
namespace core {

class firewall {
public:
    virtual bool is_enabled() = 0;
    virtual bool is_port_open(void* reserved, const sockaddr* address, int32_t protocol, bool* open) = 0;
    virtual bool authorize_application(const char* name, bool enable) = 0;
    virtual bool allow_unicast_replies(const char* name, const sockaddr* local, int32_t protocol,
                                       bool enable) = 0;
    virtual bool set_port_open(const char* name, void* reserved, const sockaddr* address, int32_t protocol,
                               bool open) = 0;
    virtual bool restore() = 0;
    virtual ~firewall() = default;
};

class basic_firewall : public firewall {};

// Owned by the caller, or null: there is no firewall this library may touch.
firewall* create_firewall();

}  // namespace core
}  // namespace iolib

#endif
