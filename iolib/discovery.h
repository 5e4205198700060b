// The interface through which the network enumeration drives one discovery
// protocol (SLP on IPv4, WS-Discovery on IPv6), and the record in which a
// protocol hands over one printer's response.
//
//   prepare_request   once per start of an enumeration, before any socket
//   send_request      one datagram socket per local address; the caller owns it
//   read_response     when such a socket is readable
//
// Threads: one thread at a time (the discovery thread).
#ifndef ZVTL_IOLIB_DISCOVERY_H
#define ZVTL_IOLIB_DISCOVERY_H

#include <sys/socket.h>

#include <cstdint>
#include <list>
#include <string>

#include "iolib/firewall.h"
#include "iolib/hresult.h"
#include "iolib/socket_client.h"

namespace iolib {
namespace core {

// One printer's response. A null pointer means absent; for the host name,
// the address texts, the hardware address and the print-server identifier
// an empty text counts as absent too. The texts live until the next
// read_response on the same protocol object or until its texts list is
// cleared.
struct discovery_response {
    const char* product = nullptr;
    const char* host_name = nullptr;
    const char* ipv4 = nullptr;
    const char* ipv6[3] = {nullptr, nullptr, nullptr};
    const char* hardware_address = nullptr;
    const char* print_server_id = nullptr;
    const char* wsd_endpoint_id = nullptr;
    const char* device_ids[3] = {nullptr, nullptr, nullptr};  // IEEE 1284, one per print-server port
    uint32_t device_id_count = 0;                             // at most 3

    // The first of host name, IPv4 address, first IPv6 address, endpoint,
    // hardware address and print-server identifier that is present, or "".
    const char* first_present() const {
        for (const char* text :
             {host_name, ipv4, ipv6[0], wsd_endpoint_id, hardware_address, print_server_id}) {
            if (text != nullptr && *text != '\0') {
                return text;
            }
        }
        return "";
    }
};

class discovery : private socket_client {
public:
    virtual ~discovery() = default;
    // Builds the request and its multicast destinations; false fails the start.
    virtual bool prepare_request() = 0;
    // A socket bound to local that has sent the request, or INVALID_SOCKET.
    // hop_limit 0 asks for the protocol's default, 4. The firewall is null
    // or the one through which the socket's port is to be opened.
    virtual SOCKET send_request(const sockaddr* local, firewall* firewall, int32_t hop_limit) = 0;
    // Reads one datagram and its sender (128 bytes). True only for a
    // printer's response, whose record is then cleared and filled.
    virtual bool read_response(SOCKET socket, sockaddr_storage* sender, discovery_response* response,
                               std::list<std::string>* texts) = 0;
};

}  // namespace core
}  // namespace iolib

#endif
