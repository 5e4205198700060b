#include "platform/NetInterfaces.h"

#include <ifaddrs.h>
#include <linux/if_packet.h>
#include <netinet/in.h>

#include <cstring>
#include <memory>

namespace {

socklen_t addressLength(int family) {
    switch (family) {
        case AF_INET:
            return sizeof(sockaddr_in);
        case AF_INET6:
            return sizeof(sockaddr_in6);
        default:
            return sizeof(sockaddr);
    }
}

}  // namespace

bool NetInterfaces::list(std::vector<Interface>& out) {
    out.clear();
    ifaddrs* raw = nullptr;
    if (::getifaddrs(&raw) != 0) {
        return false;
    }
    std::unique_ptr<ifaddrs, void (*)(ifaddrs*)> entries(raw, ::freeifaddrs);
    for (const ifaddrs* entry = raw; entry != nullptr; entry = entry->ifa_next) {
        if (entry->ifa_name == nullptr) {
            continue;
        }
        Interface* item = nullptr;
        for (auto& known : out) {
            if (known.name == entry->ifa_name) {
                item = &known;
                break;
            }
        }
        if (item == nullptr) {
            out.emplace_back();
            item = &out.back();
            item->name = entry->ifa_name;
        }
        item->flags = entry->ifa_flags;
        if (entry->ifa_addr == nullptr) {
            continue;
        }
        const int family = entry->ifa_addr->sa_family;
        if (family == AF_PACKET) {
            const auto* link = reinterpret_cast<const sockaddr_ll*>(entry->ifa_addr);
            item->hasLink = true;
            item->index = link->sll_ifindex;
            item->hardwareType = link->sll_hatype;
            continue;
        }
        sockaddr_storage copy{};
        std::memcpy(&copy, entry->ifa_addr, addressLength(family));
        item->addresses.push_back(copy);
    }
    return true;
}
