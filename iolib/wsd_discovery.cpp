/*
 * Builds two WS-Discovery requests, sends them by multicast and turns each answer into a
 * discovery_response. prepare_request has to run first: it makes the message identifier, both
 * requests, the receive buffer and the destinations that the other methods use. send_request then
 * gives one socket per local address, and read_response or read_datagram puts an answer into the
 * shared buffer for parse_received. That method walks the XML against a table of wanted elements,
 * checks that the answer belongs to this request and tidies the texts. The response holds only
 * pointers into the caller's texts list, so the list must outlive it.
 */
#include "iolib/wsd_discovery.h"

#include <sys/socket.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "iolib/address_family.h"
#include "iolib/discovery_socket.h"
#include "iolib/log.h"
#include "iolib/sockaddr_text.h"
#include "iolib/wsd_namespaces.h"
#include "iolib/xmlreader.h"
#include "platform/UniqueFd.h"
#include "platform/UuidText.h"

namespace iolib {
namespace core {

namespace {

const char kCategory[] = "discovery";

// Header lines (or nothing), body element, body element again.
const char kMessage[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<soap:Envelope xmlns:soap=\"%s\" >\n"
    "<soap:Header xmlns:addr=\"%s\" >\n"
    "%s"
    "</soap:Header>\n"
    "<soap:Body>\n"
    "<disc:%s xmlns:disc=\"%s\" >\n"
    "<disc:Types xmlns:wsdp=\"%s\" xmlns:wprt=\"%s\" xmlns:zvd=\"%s\" >"
    "zvd:zvDevice wsdp:Device wprt:PrintDeviceType</disc:Types>\n"
    "</disc:%s>\n"
    "</soap:Body>\n"
    "</soap:Envelope>\n";

// The arguments follow the order of the %s marks in kMessage. The body name is passed twice
// because it stands in both the opening and the closing tag.
bool format_message(message_buffer& buffer, const std::string& header, const char* body) {
    return message_buffer::format(buffer, kMessage, wsd_ns::soap, wsd_ns::addressing, header.c_str(), body,
                                  wsd_ns::discovery, wsd_ns::devprof, wsd_ns::print, wsd_ns::maker_discovery,
                                  body);
}

// The last enumerator is the number of counters and sizes the array in parse_received, so new ones
// go before it.
enum counter { faults, legacy_answers, matches, ipv4_count, ipv6_count, device_id_count, counters };

// One wanted element: its name and namespace, the counter it raises and the response pointers its
// text may fill, taken in order.
struct row {
    const char* local_name;
    const char* namespace_uri;
    int count;       // counter, or -1
    int slot_count;  // 0 for none
    const char** slots[3];
};

// Cuts everything up to and including the first "uuid:", so "urn:uuid:12ab" becomes "12ab". Text
// without that mark stays whole.
void drop_through_uuid(std::string& text) {
    const size_t at = text.find("uuid:");
    if (at != std::string::npos) {
        text.erase(0, at + 5);
    }
}

// Addresses from the transport addresses "http://[fd00:db8::2]:80/a
// http://192.0.2.20/b": one IPv4 text longer than seven characters, up to
// three IPv6 texts longer than three. Cuts the candidates in place.
void take_transport_addresses(std::string& text, discovery_response& response) {
    static const char kDigits4[] = "0123456789.";
    static const char kDigits6[] = "0123456789ABCDEFabcdef:";
    uint32_t taken6 = 0;
    size_t from = 0;
    // The text is only overwritten with NULs and never resized, so the pointers stored in the
    // response stay valid while the search goes on.
    char* base = &text[0];
    for (;;) {
        const char* scheme = std::strstr(base + from, "://");
        if (scheme == nullptr) {
            return;
        }
        char* candidate = base + (scheme - base) + 3;
        if (*candidate == '[') {
            ++candidate;
        }
        const size_t len4 = std::strspn(candidate, kDigits4);
        const size_t len6 = std::strspn(candidate, kDigits6);
        size_t run = 0;
        if (len4 > len6) {
            run = len4;
            if (len4 > 7 && response.ipv4 == nullptr) {
                response.ipv4 = candidate;
            }
        } else {
            run = len6;
            if (len6 > 3 && taken6 < 3) {
                response.ipv6[taken6++] = candidate;
            }
        }
        char* after = candidate + run;
        if (*after == '\0') {
            return;
        }
        *after = '\0';
        // Goes on behind the NUL just written, because a search from the start would stop at it.
        from = static_cast<size_t>(after - base) + 1;
    }
}

}  // namespace

// Makes a fresh message identifier on each call, so answers that name an earlier one no longer
// match. Returns true when at least one of the two address families can be used.
bool wsd_discovery::prepare_request() {
    UuidText::generate(message_id_);
    const std::string id = UuidText::format(message_id_);
    const std::string header = std::string("<addr:Action>") + wsd_ns::discovery + "/Probe</addr:Action>\n" +
                               "<addr:MessageID>uuid:" + id + "</addr:MessageID>\n" + "<addr:To>" +
                               wsd_ns::to + "</addr:To>\n";
    // The legacy form has an empty header and thus carries no message identifier.
    if (!format_message(request_, header, "Probe") || !format_message(legacy_request_, "", "ProbeRequest")) {
        log(3, kCategory, "cannot format WSD request");
        return false;
    }
    // Both reading methods take a null buffer as the sign that no request was prepared.
    response_ = std::make_unique<char[]>(response_capacity);

    destination4_ = sockaddr_in{};
    if (parse_sockaddr(AF_INET, "239.255.255.250:3702", &destination4_, sizeof(destination4_)) <= 0) {
        log(3, kCategory, "cannot create WSD multicast IPv4 address");
        // Family 0 marks the destination as unusable for send_request; the other family can still
        // work.
        destination4_.sin_family = 0;
    }
    destination6_ = sockaddr_in6{};
    if (parse_sockaddr(AF_INET6, "[FF02::C]:3702", &destination6_, sizeof(destination6_)) <= 0) {
        log(3, kCategory, "cannot create WSD multicast IPv6 address");
        destination6_.sin6_family = 0;
    }
    return destination4_.sin_family != 0 || destination6_.sin6_family != 0;
}

// Sends both requests from one socket bound to the family of local, and returns that socket for
// reading the answers. The caller owns it from then on. INVALID_SOCKET means that nothing is left
// to read from.
SOCKET wsd_discovery::send_request(const sockaddr* local, firewall* firewall, int32_t hop_limit) {
    // A null local address becomes family -1 and ends in the unsupported branch.
    const int family = local != nullptr ? local->sa_family : -1;
    const sockaddr* destination = nullptr;
    socklen_t length = 0;
    bool available = false;
    if (family == AF_INET) {
        destination = reinterpret_cast<const sockaddr*>(&destination4_);
        length = sizeof(destination4_);
        available = destination4_.sin_family != 0;
    } else if (family == AF_INET6) {
        destination = reinterpret_cast<const sockaddr*>(&destination6_);
        length = sizeof(destination6_);
        available = destination6_.sin6_family != 0;
    } else {
        log(3, kCategory, "unsupported transport protocol '%d' for %s discovery", family, "WSD");
        return INVALID_SOCKET;
    }
    // The bytes are null until prepare_request has formatted the request.
    if (!available || request_.bytes == nullptr) {
        log(3, kCategory, "unavailable transport protocol '%d' for %s discovery", family, "WSD");
        return INVALID_SOCKET;
    }
    // A hop limit of 0 stands for the default of 4; other values are passed on as they are.
    UniqueFd fd(open_discovery_socket(local, hop_limit == 0 ? 4 : hop_limit, 1048576, firewall,
                                      "ZV WSD Printer Discovery"));
    // A datagram that goes out short counts as a failure. MSG_NOSIGNAL makes a broken socket
    // return an error instead of raising SIGPIPE.
    const auto send_whole = [&](const message_buffer& message) {
        return ::sendto(fd.get(), message.bytes.get(), message.length, MSG_NOSIGNAL, destination, length) ==
               static_cast<ssize_t>(message.length);
    };
    // The order matters: nothing is sent on an invalid descriptor, and the legacy request goes out
    // only after the first one did.
    if (fd.get() == INVALID_SOCKET || !send_whole(request_) || !send_whole(legacy_request_)) {
        log(3, kCategory, "cannot send %s discovery request", "WSD");
        return INVALID_SOCKET;
    }
    return fd.release();
}

bool wsd_discovery::read_response(SOCKET socket, sockaddr_storage* sender, discovery_response* response,
                                  std::list<std::string>* texts) {
    if (response_ == nullptr || sender == nullptr || response == nullptr || texts == nullptr) {
        log(3, kCategory, "cannot read %s response", "WSD");
        return false;
    }
    const ssize_t received =
        receive_discovery_datagram(socket, response_.get(), response_capacity, sender, "WSD");
    // Only a negative result stops here. An empty datagram goes on to parse_received and fails
    // there for want of a ProbeMatch.
    if (received < 0) {
        return false;
    }
    return parse_received(static_cast<uint32_t>(received), response, texts);
}

bool wsd_discovery::read_datagram(const char* data, uint32_t length, discovery_response* response,
                                  std::list<std::string>* texts) {
    if (response_ == nullptr || response == nullptr || texts == nullptr) {
        log(3, kCategory, "cannot read %s response", "WSD");
        return false;
    }
    // A receive keeps no more than the buffer holds.
    length = std::min(length, response_capacity);
    // No NUL is added; the parser is given the length instead.
    std::memcpy(response_.get(), data, length);
    return parse_received(length, response, texts);
}

// Works in three steps: it collects counts and texts from the XML, rejects answers that don't fit,
// then trims the texts kept. Texts are appended to the list, so one list can serve many answers.
// After a false result the response may be partly filled and its texts stay in the list.
bool wsd_discovery::parse_received(uint32_t received, discovery_response* response,
                                   std::list<std::string>* texts) {
    *response = discovery_response{};
    uint32_t counts[counters] = {};
    const char* relates_to = nullptr;
    const char* transport_addresses = nullptr;

    // DeviceId and DeviceID are two spellings of one element and share a counter and a slot. A row
    // with count -1 is stored but not counted, and one without slots is counted only.
    const row rows[] = {
        {"Fault", wsd_ns::soap, faults, 0, {}},
        {"RelatesTo", wsd_ns::addressing, -1, 1, {&relates_to}},
        {"ProbeMatchMessage", wsd_ns::discovery, legacy_answers, 0, {}},
        {"ProbeMatch", wsd_ns::discovery, matches, 0, {}},
        {"Address", wsd_ns::addressing, -1, 1, {&response->wsd_endpoint_id}},
        {"XAddrs", wsd_ns::discovery, -1, 1, {&transport_addresses}},
        {"HardwareAddress", wsd_ns::maker_dictionary, -1, 1, {&response->hardware_address}},
        {"UUID", wsd_ns::maker_dictionary, -1, 1, {&response->print_server_id}},
        {"IPv4Address", wsd_ns::maker_dictionary, ipv4_count, 1, {&response->ipv4}},
        {"IPv6Address",
         wsd_ns::maker_dictionary,
         ipv6_count,
         3,
         {&response->ipv6[0], &response->ipv6[1], &response->ipv6[2]}},
        {"Hostname", wsd_ns::maker_dictionary, -1, 1, {&response->host_name}},
        {"DeviceId", wsd_ns::maker_pwg, device_id_count, 1, {&response->device_ids[0]}},
        {"DeviceID", wsd_ns::maker_pwg, device_id_count, 1, {&response->device_ids[0]}},
    };

    {
        // The reader works on response_ in place, so the buffer must not change within this block.
        // If it can't be created, the counts stay zero and the answer is rejected below.
        xmlreader reader;
        if (reader.create(response_.get(), received)) {
            while (const int type = reader.read_node()) {
                if (type != xmlreader::element) {
                    continue;
                }
                const std::string name = reader.local_name();
                const row* match = nullptr;
                for (const row& candidate : rows) {
                    // Compares the namespace and not the prefix, as a sender may choose any prefix
                    // for it.
                    if (name == candidate.local_name &&
                        std::strcmp(reader.namespace_uri(), candidate.namespace_uri) == 0) {
                        match = &candidate;
                        break;
                    }
                }
                if (match == nullptr) {
                    continue;
                }
                if (match->count >= 0) {
                    ++counts[match->count];
                }
                if (match->slot_count == 0) {
                    continue;
                }
                // Looks for the element's first text or CDATA, passing over nodes such as
                // comments. A start or end tag ends the search with nothing stored; that node is
                // used up, and the outer loop goes on with the next one.
                for (;;) {
                    const int next = reader.read_node();
                    if (next == 0 || next == xmlreader::element || next == xmlreader::end_element) {
                        break;
                    }
                    if (next != xmlreader::text && next != xmlreader::cdata) {
                        continue;
                    }
                    // The first free slot takes the text. So the first occurrence wins where there
                    // is one slot, and a fourth IPv6 address is dropped.
                    for (int slot = 0; slot < match->slot_count; ++slot) {
                        if (*match->slots[slot] == nullptr) {
                            // The container has to be a list: its strings never move when more are
                            // added, so the c_str pointers stored in the slots stay valid. In a
                            // vector, growth could move short strings and leave the slots
                            // dangling.
                            texts->emplace_back();
                            reader.take_value(texts->back());
                            *match->slots[slot] = texts->back().c_str();
                            break;
                        }
                    }
                    break;
                }
            }
        }
    }
    // Elements are counted even when their text found no slot, so the number is capped at three.
    response->device_id_count = counts[device_id_count] > 3 ? 3 : counts[device_id_count];

    // Broken XML merely ends the walk, and what came before it still counts. A datagram cut off
    // after its ProbeMatch can therefore pass this test.
    if (counts[faults] > 0 || counts[matches] == 0) {
        log(3, kCategory, "unexpected %s response - %s", "WSD", "invalid");
        return false;
    }
    // An answer without RelatesTo is let through. One that has it must name our identifier,
    // compared as 16 bytes so that the spelling of the text doesn't matter.
    if (relates_to != nullptr) {
        std::string id = relates_to;
        drop_through_uuid(id);
        unsigned char bytes[16] = {};
        if (!UuidText::parse(id.c_str(), bytes) || std::memcmp(bytes, message_id_, sizeof(bytes)) != 0) {
            log(3, kCategory, "unexpected %s response - %s", "WSD", "uuid");
            return false;
        }
    }
    // The texts are ours to cut: every slot points to the start of a string
    // of the texts list.
    const auto own_text = [&](const char* text) -> std::string* {
        // Finds the owner by pointer and not by content, since two texts may be equal. A null
        // pointer matches none, so absent fields give null and are skipped below.
        for (auto& owned : *texts) {
            if (owned.c_str() == text) {
                return &owned;
            }
        }
        return nullptr;
    };
    // Must come before the endpoint is trimmed: the pointer is cleared, so a legacy answer reports
    // no endpoint identifier.
    if (counts[legacy_answers] > 0) {
        log(4, kCategory, "printer uses legacy WSD syntax");
        response->wsd_endpoint_id = nullptr;
    }
    if (std::string* endpoint = own_text(response->wsd_endpoint_id)) {
        drop_through_uuid(*endpoint);
        // Taken again because erasing may invalidate the earlier pointer.
        response->wsd_endpoint_id = endpoint->c_str();
    }
    if (std::string* server = own_text(response->print_server_id)) {
        drop_through_uuid(*server);
        // Keeps only the last group of a UUID: in "00112233-4455-6677-8899-aabbccddeeff" the
        // hyphen at index 23 is the fourth, and dropping 24 characters leaves "aabbccddeeff".
        if (server->size() >= 24 && (*server)[23] == '-') {
            server->erase(0, 24);
        }
        response->print_server_id = server->c_str();
    }
    // The transport addresses are only a fallback for answers with neither of the maker's address
    // elements. The response then points into the middle of that one text, which must not be
    // changed afterwards.
    if (counts[ipv4_count] == 0 && counts[ipv6_count] == 0) {
        if (std::string* addresses = own_text(transport_addresses)) {
            take_transport_addresses(*addresses, *response);
        }
    }
    log(4, kCategory, "%s printer found: '%s' at '%s'", "WSD",
        response->device_ids[0] != nullptr ? response->device_ids[0] : "", response->first_present());
    return true;
}

}  // namespace core
}  // namespace iolib
