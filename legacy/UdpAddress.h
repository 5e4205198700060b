// The UDP address of an SNMP agent: an IPv4 or IPv6 literal, or a host name
// resolved once, at construction, to its first IPv4 address (else its first
// IPv6 address). An empty or unresolvable text is not valid.
//
// Threads: a value type; construction may block on the resolver.
#ifndef ZVTL_LEGACY_UDPADDRESS_H
#define ZVTL_LEGACY_UDPADDRESS_H

#include <cstdint>
#include <string>

namespace Snmp_pp {

class UdpAddress {
public:
    explicit UdpAddress(const std::string& text);

    bool valid() const { return valid_; }
    bool is_ipv6() const { return ipv6_; }
    // The numeric address ("127.0.0.1", "::1"); empty when not valid.
    const std::string& ip() const { return ip_; }
    uint16_t get_port() const { return port_; }
    void set_port(uint16_t port) { port_ = port; }
    // net-snmp's peer name: "udp:HOST:PORT" or "udp6:[ADDR]:PORT".
    std::string peerName() const;

private:
    std::string ip_;
    uint16_t port_ = 0;
    bool valid_ = false;
    bool ipv6_ = false;
};

}  // namespace Snmp_pp

#endif
