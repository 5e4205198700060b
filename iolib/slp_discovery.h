// The discovery protocol of IPv4: one SLP version 1 Attribute Request for the
// printers' service type "service:x-zvnp-discover:" to 224.0.1.60:427 on each
// local IPv4 address, and each printer's Attribute Reply, parsed in place in
// a fixed buffer, as one discovery_response.
//
// Every prepare_request draws a new transaction id from a generator of this
// class's own (seeded from the operating system, never the C library's), so
// that the client's rand() sequence stays its own.
//
// Threads: the discovery thread alone.
#ifndef ZVTL_IOLIB_SLP_DISCOVERY_H
#define ZVTL_IOLIB_SLP_DISCOVERY_H

#include <netinet/in.h>

#include <memory>

#include "iolib/discovery.h"
#include "iolib/message_buffer.h"

namespace iolib {
namespace core {

class slp_discovery : public discovery {
public:
    static constexpr uint32_t response_capacity = 1400;

    bool prepare_request() override;
    SOCKET send_request(const sockaddr* local, firewall* firewall, int32_t hop_limit) override;
    bool read_response(SOCKET socket, sockaddr_storage* sender, discovery_response* response,
                       std::list<std::string>* texts) override;

    // The same reading for a datagram already received (after
    // prepare_request): data is copied, cut at response_capacity.
    bool read_datagram(const char* data, uint32_t length, discovery_response* response);

    const message_buffer& request() const { return request_; }
    uint16_t transaction_id() const { return transaction_id_; }

private:
    // Parses the length bytes received into response_.
    bool parse_received(uint32_t length, discovery_response* response);

    message_buffer request_;
    std::unique_ptr<char[]> response_;  // response_capacity bytes plus a NUL
    sockaddr_in destination_{};
    uint16_t transaction_id_ = 0;
};

}  // namespace core
}  // namespace iolib

#endif
