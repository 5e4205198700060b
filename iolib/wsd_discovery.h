// The discovery protocol of IPv6 (it serves IPv4 as well): on each local
// address a WS-Discovery Probe for "zvd:zvDevice wsdp:Device
// wprt:PrintDeviceType" and the same request in the printers' legacy form
// (ProbeRequest, empty header), multicast to [ff02::c]:3702 or
// 239.255.255.250:3702. Each ProbeMatch answer is read with xmlreader into
// one discovery_response whose texts go into the caller's texts list.
//
// Threads: the discovery thread alone.
#ifndef ZVTL_IOLIB_WSD_DISCOVERY_H
#define ZVTL_IOLIB_WSD_DISCOVERY_H

#include <netinet/in.h>

#include <memory>

#include "iolib/discovery.h"
#include "iolib/message_buffer.h"

namespace iolib {
namespace core {

class wsd_discovery : public discovery {
public:
    static constexpr uint32_t response_capacity = 4096;

    bool prepare_request() override;
    SOCKET send_request(const sockaddr* local, firewall* firewall, int32_t hop_limit) override;
    bool read_response(SOCKET socket, sockaddr_storage* sender, discovery_response* response,
                       std::list<std::string>* texts) override;

    // The same reading for a datagram already received (after
    // prepare_request): data is copied, cut at response_capacity.
    bool read_datagram(const char* data, uint32_t length, discovery_response* response,
                       std::list<std::string>* texts);

    const message_buffer& request() const { return request_; }
    const message_buffer& legacy_request() const { return legacy_request_; }
    const unsigned char (&message_id() const)[16] { return message_id_; }

private:
    // Parses the received bytes in response_.
    bool parse_received(uint32_t received, discovery_response* response, std::list<std::string>* texts);

    message_buffer request_;
    message_buffer legacy_request_;
    std::unique_ptr<char[]> response_;
    sockaddr_in destination4_{};  // family 0 when it could not be made
    sockaddr_in6 destination6_{};
    unsigned char message_id_[16] = {};
};

}  // namespace core
}  // namespace iolib

#endif
