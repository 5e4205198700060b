/*
 * Turns a discovery response into a device that outlives it. The constructor collects addresses
 * through add_address, which drops duplicates, then has parse_device_id cut the device id in
 * place, and last builds the display name from the results. The identity texts are pointers into
 * device_id_, so they hold only while that string stays unchanged. Lookups walk the addresses in
 * the order they were added and hand out an extra reference with the object.
 */
#include "iolib/netdevice_enumerated.h"

#include <strings.h>

#include <cstdio>
#include <cstring>

#include "iolib/address_family.h"
#include "iolib/inet_address.h"

namespace iolib {
namespace impl {

namespace {

bool present(const char* text) {
    return text != nullptr && *text != '\0';
}

}  // namespace

netdevice_enumerated::netdevice_enumerated(basic_enumeration& owner, const core::discovery_response& response,
                                           const sockaddr* sender)
    : aggregated<device, basic_enumeration>(owner) {
    // The sender goes first, so it takes index 0 when an address can be made from it. The same
    // address repeated in the response is then dropped as a duplicate.
    if (sender != nullptr) {
        ref<address> from(create_address(sender));
        if (from) {
            sender_text_ = from->text();
            add_address(from.get());
        }
    }
    // create_address may return null for a text it cannot use; add_address ignores that, so one
    // bad field does not stop the others.
    const auto add = [this](int32_t family, const char* text) {
        ref<address> made(create_address(family, text));
        add_address(made.get());
    };
    if (present(response.host_name)) {
        add(af_hostname, response.host_name);
    }
    if (present(response.ipv4)) {
        add(af_inet, response.ipv4);
        // This is the text as the response gave it, not the sender's, and it is kept even if no
        // address could be made from it.
        ip_text_ = response.ipv4;
    }
    for (const char* ipv6 : response.ipv6) {
        if (present(ipv6)) {
            add(af_inet6, ipv6);
        }
    }
    if (present(response.print_server_id)) {
        add(af_varnok, response.print_server_id);
    }
    if (response.wsd_endpoint_id != nullptr) {
        add(af_wsd_uuid, response.wsd_endpoint_id);
    }
    if (present(response.hardware_address)) {
        add(af_ethernet, response.hardware_address);
    }
    // At most three ids are looked at, and only the first that is not null is parsed; later ones
    // are ignored even if that one is empty.
    const uint32_t count = response.device_id_count > 3 ? 3 : response.device_id_count;
    for (uint32_t i = 0; i < count; ++i) {
        if (response.device_ids[i] != nullptr) {
            std::string text = response.device_ids[i];
            parse_device_id(text);
            break;
        }
    }
    // This must follow parse_device_id, which sets the model and serial number used in the name.
    make_display_name(response);
}

address* netdevice_enumerated::address_at(uint32_t index) {
    if (index >= addresses_.size()) {
        return nullptr;
    }
    // The caller receives its own reference and has to release it.
    addresses_[index]->addref();
    return addresses_[index].get();
}

// Returns the first match in the order added, so an IPv4 sender comes before the response's own
// IPv4 address.
address* netdevice_enumerated::address_by_family(const int32_t& family) {
    for (const auto& held : addresses_) {
        if (held->family() == family) {
            held->addref();
            return held.get();
        }
    }
    return nullptr;
}

// A later address of the same family overwrites an earlier one, so the last wins, unlike in
// address_by_family. Fields without a matching address are left as they were.
void netdevice_enumerated::fill_address_texts(address_texts& texts) {
    for (const auto& held : addresses_) {
        switch (held->family()) {
            case af_inet6:
                texts.ipv6 = held->text();
                break;
            case af_inet:
                texts.ipv4 = held->text();
                break;
            case af_hostname:
                texts.host_name = held->text();
                break;
            default:
                break;
        }
    }
}

void netdevice_enumerated::add_address(address* added) {
    if (added == nullptr) {
        return;
    }
    ref<address> keep(added);  // destroys a new address that is refused
    for (const auto& held : addresses_) {
        if (held.get() == added ||
            (held->family() == added->family() && ::strcasecmp(held->text(), added->text()) == 0)) {
            return;
        }
    }
    addresses_.push_back(keep);
}

// Splits the id at semicolons, and each field at its first colon, writing NULs over the separators
// so that the values need no copies. "MFG:AB ;DES:X1;SN:4:2" gives manufacturer "AB", serial
// number "4:2" and, for want of a model key, model "X1". Keys must match exactly, including case,
// and a repeated key takes its last value.
void netdevice_enumerated::parse_device_id(std::string& text) {
    device_id_.swap(text);
    // The old pointers lead into the text just swapped out, so they are cleared even when the new
    // id is empty.
    manufacturer_ = model_ = serial_number_ = firmware_ = command_set_ = nullptr;
    const char* description = nullptr;
    if (device_id_.empty()) {
        return;
    }
    char* at = &device_id_[0];
    char* const end = at + device_id_.size();
    struct key {
        const char* name;
        const char** field;
    };
    const key keys[] = {
        {"MFG", &manufacturer_},
        {"MANUFACTURER", &manufacturer_},
        {"MDL", &model_},
        {"MODEL", &model_},
        {"SN", &serial_number_},
        {"SERIALNUMBER", &serial_number_},
        {"SER", &serial_number_},
        {"SERN", &serial_number_},
        {"FW", &firmware_},
        {"FIRMWARE", &firmware_},
        {"FWVER", &firmware_},
        {"CMD", &command_set_},
        {"COMMAND SET", &command_set_},
    };
    while (at < end) {
        char* field_end = static_cast<char*>(std::memchr(at, ';', static_cast<size_t>(end - at)));
        if (field_end == nullptr) {
            field_end = end;
        }
        *field_end = '\0';
        // The NUL written at the field's end keeps this search from finding a colon in the next
        // field.
        char* colon = std::strchr(at, ':');
        if (colon != nullptr) {
            *colon = '\0';
            char* value = colon + 1;
            // Only trailing spaces are cut, and never past the start of the value; a value of
            // spaces alone becomes an empty text, not null.
            for (char* cut = field_end; cut > value && cut[-1] == ' ';) {
                *--cut = '\0';
            }
            bool known = false;
            for (const key& k : keys) {
                if (std::strcmp(at, k.name) == 0) {
                    *k.field = value;
                    known = true;
                    break;
                }
            }
            if (!known && model_ == nullptr &&
                (std::strcmp(at, "DES") == 0 || std::strcmp(at, "DESCRIPTION") == 0)) {
                description = value;
            }
        }
        at = field_end + 1;
    }
    // The model is checked again because its key may come after the description. An empty model
    // value is not null, so it still keeps the description out.
    if (model_ == nullptr && present(description)) {
        model_ = description;
    }
}

// Names the device by model, location and serial number, as far as they are known. The location is
// the first text present among host name, IPv4, first IPv6 and hardware address; the sender's
// address is not used.
void netdevice_enumerated::make_display_name(const core::discovery_response& response) {
    const char* where = nullptr;
    for (const char* text :
         {response.host_name, response.ipv4, response.ipv6[0], response.hardware_address}) {
        if (present(text)) {
            where = text;
            break;
        }
    }
    // The precisions keep the longest form within the buffer: 32 + 2 + 64 + 6 + 16 + 1 is 121
    // characters, plus the NUL.
    char buffer[128] = {};
    if (where != nullptr) {
        if (model_ != nullptr && serial_number_ != nullptr) {
            std::snprintf(buffer, sizeof(buffer), "%.32s (%.64s, s/n:%.16s)", model_, where, serial_number_);
        } else if (model_ != nullptr) {
            std::snprintf(buffer, sizeof(buffer), "%.32s (%.64s)", model_, where);
        } else if (serial_number_ != nullptr) {
            std::snprintf(buffer, sizeof(buffer), "%.64s (s/n:%.16s)", where, serial_number_);
        } else {
            std::snprintf(buffer, sizeof(buffer), "%.64s", where);
        }
    } else if (model_ != nullptr && serial_number_ != nullptr) {
        std::snprintf(buffer, sizeof(buffer), "%.32s (s/n:%.16s)", model_, serial_number_);
    } else if (model_ != nullptr) {
        std::snprintf(buffer, sizeof(buffer), "%.32s", model_);
    } else if (serial_number_ != nullptr) {
        std::snprintf(buffer, sizeof(buffer), "? (s/n:%.16s)", serial_number_);
    } else {
        std::snprintf(buffer, sizeof(buffer), "?");
    }
    display_name_ = buffer;
}

}  // namespace impl
}  // namespace iolib
