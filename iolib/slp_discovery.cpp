/*
 * Builds one SLP attribute request, sends it over UDP from a given local IPv4 address and turns
 * replies into discovery_response values. prepare_request has to run first: it sets the id, the
 * request bytes, the reply buffer and the destination that the other methods use, and send_request
 * can then be repeated for further local addresses. read_response and read_datagram both fill
 * response_ and end in parse_received, which checks the header before parse_attributes cuts up the
 * list. The text pointers in a result point into response_, so they hold only until the next read
 * or prepare_request.
 */
#include "iolib/slp_discovery.h"

#include <arpa/inet.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <random>

#include "iolib/address_family.h"
#include "iolib/discovery_socket.h"
#include "iolib/log.h"
#include "platform/UniqueFd.h"

namespace iolib {
namespace core {

namespace {

const char kCategory[] = "discovery";
const char kServiceType[] = "service:x-zvnp-discover:";
// 16 bytes of header, the 24 characters of the service type and 4 bytes that stay zero. A longer
// service type needs a larger value here, as prepare_request copies it into a buffer of this size.
constexpr uint32_t kRequestLength = 44;
constexpr uint32_t kHeaderLength = 16;

// Big-endian, whatever the host order: bytes 0x01 0xAB give 427. The unsigned type matters, since
// a signed char above 0x7F would spread its sign bits over the result.
uint16_t read16(const unsigned char* bytes) {
    return static_cast<uint16_t>((bytes[0] << 8) | bytes[1]);
}

void write16(char* bytes, uint16_t value) {
    bytes[0] = static_cast<char>(value >> 8);
    bytes[1] = static_cast<char>(value & 0xFF);
}

uint16_t next_transaction_id() {
    thread_local std::mt19937 generator{std::random_device{}()};
    uint16_t id = 0;
    // 0 is drawn again because parse_received accepts a reply with id 0 whatever was sent, so 0
    // has to stay distinct from a real id.
    while (id == 0) {
        id = static_cast<uint16_t>(generator() & 0xFFFFu);
    }
    return id;
}

// Cuts leading zeros of each dot-separated part, at most two per part and
// never a part's last character: "010.000.001.005" becomes "10.0.1.5".
void normalise_ipv4(char* text) {
    char* out = text;
    const char* in = text;
    while (*in != '\0') {
        int cut = 0;
        // Looking at in[1] keeps the last character of a part: "000" loses two zeros and keeps the
        // third. The limit of two means "0001" becomes "01". Since out never gets ahead of in, the
        // text can be rewritten in place.
        while (cut < 2 && in[0] == '0' && in[1] != '\0' && in[1] != '.') {
            ++in;
            ++cut;
        }
        while (*in != '\0' && *in != '.') {
            *out++ = *in++;
        }
        if (*in == '.') {
            *out++ = *in++;
        }
    }
    *out = '\0';
}

// Parses "(tag=value),(tag=value)..." in place; a tag or value that runs to the end
// of the list ends there.
void parse_attributes(char* list, char* end, discovery_response& response) {
    // Filled through the same table as the response fields, but converted only after the loop, so
    // the tag may stand anywhere in the list.
    const char* num_port = nullptr;
    char* at = list;
    while (at < end) {
        char* open = static_cast<char*>(std::memchr(at, '(', static_cast<size_t>(end - at)));
        if (open == nullptr) {
            break;
        }
        char* tag = open + 1;
        // Each search is bounded by end, not by a NUL, so it stays inside the list. A "(" without
        // a later "=" ends the parsing and keeps the values found so far.
        char* equals = static_cast<char*>(std::memchr(tag, '=', static_cast<size_t>(end - tag)));
        if (equals == nullptr) {
            break;
        }
        *equals = '\0';
        char* value = equals + 1;
        char* close = static_cast<char*>(std::memchr(value, ')', static_cast<size_t>(end - value)));
        const bool last = close == nullptr;
        // The terminator then goes to *end, one past the list, so the caller must own that byte;
        // parse_received does, through the spare byte of response_.
        if (last) {
            close = end;
        }
        *close = '\0';

        struct Row {
            const char* tag;
            const char** field;
        };
        const Row rows[] = {
            {"x-zv-prod_id", &response.product},
            {"x-zv-hn", &response.host_name},
            {"x-zv-ip", &response.ipv4},
            {"x-zv-mac", &response.hardware_address},
            {"x-zv-guid", &response.print_server_id},
            {"x-zv-p1", &response.device_ids[0]},
            {"x-zv-p2", &response.device_ids[1]},
            {"x-zv-p3", &response.device_ids[2]},
            {"x-zv-num_port", &num_port},
        };
        // Tags must match exactly, including case. An unknown tag is skipped, and a repeated one
        // replaces the earlier value.
        for (const Row& row : rows) {
            if (std::strcmp(tag, row.tag) == 0) {
                *row.field = value;
                break;
            }
        }
        if (last) {
            break;
        }
        at = close + 1;
    }
    // Clamped to 1..3, the size of the id table above: a missing, zero or non-numeric value gives
    // 1, and "7" gives 3. The count comes from this tag alone, so an id within it may still be
    // null.
    const int count = num_port != nullptr ? std::atoi(num_port) : 0;
    response.device_id_count = static_cast<uint32_t>(count < 1 ? 1 : (count > 3 ? 3 : count));
    if (response.ipv4 != nullptr) {
        // The cast is valid because the value points into the writable list, and the result is
        // never longer than the input.
        normalise_ipv4(const_cast<char*>(response.ipv4));
    }
}

}  // namespace

// Each call replaces the id, so a late reply to an earlier request is refused unless it carries id
// 0 or happens to match.
bool slp_discovery::prepare_request() {
    transaction_id_ = next_transaction_id();

    message_buffer request;
    request.bytes = std::make_unique<char[]>(kRequestLength + 1);
    request.length = kRequestLength;
    char* bytes = request.bytes.get();
    // Zeroing supplies every field not written below, among them bytes 12 and 13 and the four
    // after the service type.
    std::memset(bytes, 0, kRequestLength + 1);
    bytes[0] = 1;  // version
    bytes[1] = 6;  // attribute request
    write16(bytes + 2, kRequestLength);
    bytes[6] = 'e';
    bytes[7] = 'n';
    write16(bytes + 8, 3);  // US-ASCII
    write16(bytes + 10, transaction_id_);
    // The -1 leaves out the literal's NUL, so the length sent is 24 and the text fills bytes 16 to
    // 39.
    write16(bytes + 14, sizeof(kServiceType) - 1);
    std::memcpy(bytes + 16, kServiceType, sizeof(kServiceType) - 1);
    request_ = std::move(request);

    // The extra byte takes the NUL that parse_received writes when a datagram fills the whole
    // capacity.
    response_ = std::make_unique<char[]>(response_capacity + 1);

    destination_ = sockaddr_in{};
    destination_.sin_family = AF_INET;
    destination_.sin_port = htons(427);
    destination_.sin_addr.s_addr = inet_addr("224.0.1.60");
    return true;
}

SOCKET slp_discovery::send_request(const sockaddr* local, firewall* firewall, int32_t hop_limit) {
    if (local == nullptr || local->sa_family != AF_INET) {
        log(3, kCategory, "unsupported transport protocol '%d' for %s discovery",
            local != nullptr ? local->sa_family : -1, "SLP");
        return INVALID_SOCKET;
    }
    UniqueFd fd(open_discovery_socket(local, hop_limit == 0 ? 4 : hop_limit, 358400, firewall,
                                      "ZV SLP Printer Discovery"));
    // request_.bytes is null until prepare_request has run. A send that takes fewer bytes than the
    // request counts as a failure too, and fd closes the socket on that path.
    if (fd.get() == INVALID_SOCKET || request_.bytes == nullptr ||
        ::sendto(fd.get(), request_.bytes.get(), request_.length, MSG_NOSIGNAL,
                 reinterpret_cast<const sockaddr*>(&destination_),
                 sizeof(destination_)) != static_cast<ssize_t>(request_.length)) {
        log(3, kCategory, "cannot send %s discovery request", "SLP");
        return INVALID_SOCKET;
    }
    // The caller owns the socket from here and must close it.
    return fd.release();
}

bool slp_discovery::read_response(SOCKET socket, sockaddr_storage* sender, discovery_response* response,
                                  std::list<std::string>* /*texts*/) {
    if (response_ == nullptr || sender == nullptr || response == nullptr) {
        log(3, kCategory, "cannot read %s response", "SLP");
        return false;
    }
    const ssize_t received =
        receive_discovery_datagram(socket, response_.get(), response_capacity, sender, "SLP");
    if (received < 0) {
        return false;
    }
    return parse_received(static_cast<uint32_t>(received), response);
}

bool slp_discovery::read_datagram(const char* data, uint32_t length, discovery_response* response) {
    if (response_ == nullptr || response == nullptr) {
        log(3, kCategory, "cannot read %s response", "SLP");
        return false;
    }
    // A receive keeps no more than the buffer holds.
    length = std::min(length, response_capacity);
    std::memcpy(response_.get(), data, length);
    return parse_received(length, response);
}

// Expects length to be at most response_capacity, which both callers ensure. The length test comes
// first because the later ones read fixed offsets up to byte 15. A refused reply leaves *response
// unchanged.
bool slp_discovery::parse_received(uint32_t length, discovery_response* response) {
    response_[length] = '\0';
    const auto* bytes = reinterpret_cast<const unsigned char*>(response_.get());

    const char* refused = nullptr;
    uint32_t list_length = 0;
    if (length < kHeaderLength) {
        refused = "invalid";
    } else if (bytes[0] != 1) {
        refused = "version";
    } else if (bytes[1] != 7) {
        refused = "function";
    } else if (read16(bytes + 10) != 0 && read16(bytes + 10) != transaction_id_) {
        refused = "transaction id";
    } else if (read16(bytes + 8) != 3 && read16(bytes + 8) != 106) {
        refused = "encoding";
    } else if (read16(bytes + 12) != 0) {
        refused = "error";
    } else {
        list_length = read16(bytes + 14);
        // The list must lie within the received bytes: a datagram of 100 bytes allows a list of at
        // most 84. Without this test the NUL below could land outside the buffer.
        if (kHeaderLength + list_length > length) {
            refused = "invalid";
        }
    }
    if (refused != nullptr) {
        log(3, kCategory, "unexpected %s response - %s", "SLP", refused);
        return false;
    }

    *response = discovery_response{};
    char* list = response_.get() + kHeaderLength;
    // The list ends where the next byte (or the buffer's spare byte) is cut.
    list[list_length] = '\0';
    parse_attributes(list, list + list_length, *response);

    log(4, kCategory, "%s printer found: '%s' at '%s'", "SLP",
        response->product != nullptr ? response->product
                                     : (response->device_ids[0] != nullptr ? response->device_ids[0] : ""),
        response->first_present());
    return true;
}

}  // namespace core
}  // namespace iolib
