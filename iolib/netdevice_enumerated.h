// A device made from one accepted discovery response: the sender's address,
// then the response's host name, IPv4 and IPv6 texts, print-server and
// WS-Discovery identifiers and hardware address (duplicates that differ only
// in case left out), the identity texts cut from its first device id and a
// display name. It counts on its enumeration and links to the next device of
// the chain, which the enumeration owns.
//
// Threads: the thread that made the enumerator.
#ifndef ZVTL_IOLIB_NETDEVICE_ENUMERATED_H
#define ZVTL_IOLIB_NETDEVICE_ENUMERATED_H

#include <sys/socket.h>

#include <string>
#include <vector>

#include "iolib/basic_enumeration.h"
#include "iolib/device.h"
#include "iolib/discovery.h"

namespace iolib {
namespace impl {

class netdevice_enumerated : public aggregated<device, basic_enumeration> {
public:
    // The response and the sender (may be null) are read only here.
    netdevice_enumerated(basic_enumeration& owner, const core::discovery_response& response,
                         const sockaddr* sender);
    ~netdevice_enumerated() override = default;

    const char* display_name() override { return display_name_.c_str(); }
    const char* manufacturer() override { return manufacturer_; }
    const char* model() override { return model_; }
    const char* serial_number() override { return serial_number_; }
    const char* firmware() override { return firmware_; }
    const char* command_set() override { return command_set_; }
    const char* ip_text() override { return ip_text_.c_str(); }
    address* address_at(uint32_t index) override;
    address* address_by_family(const int32_t& family) override;
    void fill_address_texts(address_texts& texts) override;
    uint32_t address_count() override { return static_cast<uint32_t>(addresses_.size()); }
    const char* sender_text() override { return sender_text_.c_str(); }

    // A null address, the same object or one of the same family whose text
    // differs at most in case is not added.
    void add_address(address* added);
    // Takes the text over as the device id and points the identity texts into it.
    void parse_device_id(std::string& text);

    basic_enumeration& enumeration() const { return owner(); }
    netdevice_enumerated* next = nullptr;  // not owned: the enumeration frees the chain

private:
    void make_display_name(const core::discovery_response& response);

    const char* manufacturer_ = nullptr;
    const char* model_ = nullptr;
    const char* serial_number_ = nullptr;
    const char* firmware_ = nullptr;
    const char* command_set_ = nullptr;
    std::vector<ref<address>> addresses_;
    std::string device_id_;
    std::string display_name_;
    std::string ip_text_;
    std::string sender_text_;
};

}  // namespace impl
}  // namespace iolib

#endif
