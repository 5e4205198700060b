/*
 * Builds the address list in two passes, because the size of its single allocation must be known
 * first. The first pass filters the interfaces and then their addresses, keeping the survivors
 * while it sums their record sizes. The second lays the records out in one zeroed block, advancing
 * by the same record_size, and links each record to the one before it. Once the arguments have
 * passed the null check, a failure leaves the caller with a null list and a zero count.
 */
#include "iolib/local_addresses.h"

#include <net/if.h>
#include <net/if_arp.h>
#include <netinet/in.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/NetInterfaces.h"

namespace iolib {

namespace {

constexpr int kRecordFlags = 0x400;
// Not in glibc's <net/if_arp.h>; the kernel's value.
constexpr unsigned short kArphrdIp6Gre = 823;

bool is_tunnel(unsigned short type) {
    switch (type) {
        case ARPHRD_TUNNEL:
        case ARPHRD_TUNNEL6:
        case ARPHRD_SIT:
        case ARPHRD_IPGRE:
        case kArphrdIp6Gre:
        case ARPHRD_NONE:  // TUN devices
            return true;
        default:
            return false;
    }
}

// Both wanted flags must be set: an interface that is IFF_UP but not IFF_RUNNING is left out.
bool takes_part(const NetInterfaces::Interface& interface) {
    const unsigned wanted = IFF_UP | IFF_RUNNING;
    return interface.hasLink && (interface.flags & wanted) == wanted &&
           (interface.flags & IFF_LOOPBACK) == 0 && !is_tunnel(interface.hardwareType);
}

// Anything but AF_INET is read as IPv6, so the caller must have ruled out other families first.
bool is_link_local(const sockaddr_storage& address) {
    if (address.ss_family == AF_INET) {
        const auto& in4 = reinterpret_cast<const sockaddr_in&>(address);
        const auto* bytes = reinterpret_cast<const uint8_t*>(&in4.sin_addr);
        return bytes[0] == 169 && bytes[1] == 254;
    }
    const auto& in6 = reinterpret_cast<const sockaddr_in6&>(address);
    // The /10 prefix covers the first byte and the top two bits of the second: fe80 and febf
    // match, fec0 does not (0xC0 & 0xC0 is 0xC0).
    return in6.sin6_addr.s6_addr[0] == 0xFE && (in6.sin6_addr.s6_addr[1] & 0xC0) == 0x80;
}

// Rounds up to a multiple of 8 so that the next addrinfo in the block stays aligned. With a
// 48-byte addrinfo, an IPv4 address of 16 bytes takes 64, and an IPv6 address of 28 bytes takes 76
// rounded up to 80.
size_t record_size(socklen_t length) {
    return (sizeof(addrinfo) + length + 7) & ~static_cast<size_t>(7);
}

struct entry {
    sockaddr_storage address;
    socklen_t length;
};

}  // namespace

int32_t get_local_addresses(addrinfo** list, uint32_t* count) {
    if (list == nullptr || count == nullptr) {
        return -1;
    }
    // *list must be null or a block that std::free accepts; an uninitialized pointer would be
    // freed here.
    std::free(*list);
    *list = nullptr;
    *count = 0;

    std::vector<NetInterfaces::Interface> interfaces;
    if (!NetInterfaces::list(interfaces)) {
        return -1;
    }
    std::vector<entry> entries;
    size_t total = 0;
    for (const auto& interface : interfaces) {
        if (!takes_part(interface)) {
            continue;
        }
        for (const auto& address : interface.addresses) {
            if (address.ss_family != AF_INET && address.ss_family != AF_INET6) {
                // An unexpected family fails the whole call rather than being skipped, even if
                // earlier addresses were good.
                return -1;
            }
            if (is_link_local(address)) {
                continue;
            }
            entry item{address, address.ss_family == AF_INET ? socklen_t{sizeof(sockaddr_in)}
                                                             : socklen_t{sizeof(sockaddr_in6)}};
            if (address.ss_family == AF_INET6) {
                // The scope id is set in the entry's own copy, for global IPv6 addresses too;
                // network_enumeration later copies it to the senders it hears.
                reinterpret_cast<sockaddr_in6&>(item.address).sin6_scope_id =
                    static_cast<uint32_t>(interface.index);
            }
            total += record_size(item.length);
            entries.push_back(item);
        }
    }
    if (entries.empty()) {
        return 0;
    }

    // total is above zero here, since the empty case has returned.
    auto* buffer = static_cast<unsigned char*>(std::calloc(1, total));
    if (buffer == nullptr) {
        return -1;
    }
    unsigned char* place = buffer;
    addrinfo* previous = nullptr;
    for (const auto& item : entries) {
        auto* record = reinterpret_cast<addrinfo*>(place);
        auto* copy = reinterpret_cast<sockaddr*>(place + sizeof(addrinfo));
        std::memcpy(copy, &item.address, item.length);
        record->ai_flags = kRecordFlags;
        record->ai_family = item.address.ss_family;
        record->ai_socktype = 0;
        record->ai_protocol = 0;
        record->ai_addrlen = item.length;
        record->ai_canonname = nullptr;
        record->ai_addr = copy;
        record->ai_next = nullptr;
        if (previous != nullptr) {
            previous->ai_next = record;
        }
        previous = record;
        // The step must equal what the first pass added to total for this entry, or the records
        // would overrun the block.
        place += record_size(item.length);
    }
    *list = reinterpret_cast<addrinfo*>(buffer);
    *count = static_cast<uint32_t>(entries.size());
    return 0;
}

}  // namespace iolib
