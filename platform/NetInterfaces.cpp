/*
 * Turns the flat list of getifaddrs, one entry per interface and address, into one record per
 * interface, merging entries by name. Once that list is complete, a second pass asks the kernel by
 * ioctl about interfaces that no AF_PACKET entry described. A failure in that pass leaves hasLink
 * false and list() still returns true.
 */
#include "platform/NetInterfaces.h"

#include <ifaddrs.h>
#include <linux/if_packet.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cstring>
#include <memory>

#include "platform/UniqueFd.h"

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

// For a device without a link-layer address (a TUN device, say), whose
// AF_PACKET entry carries none: index and hardware type from the kernel,
// asked through a socket of the calling thread's namespace.
void askKernel(NetInterfaces::Interface& item) {
    const UniqueFd fd(::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0));
    if (!fd.valid()) {
        return;
    }
    ifreq request{};
    // A name of 15 characters and its terminator just fill the 16 bytes of ifr_name; a longer one
    // is not asked about.
    if (item.name.size() < sizeof(request.ifr_name)) {
        std::memcpy(request.ifr_name, item.name.c_str(), item.name.size() + 1);
        const bool haveType = ::ioctl(fd.get(), SIOCGIFHWADDR, &request) == 0;
        // ifr_hwaddr and ifr_ifindex share a union, so the type is saved before the next ioctl
        // overwrites it.
        const unsigned short type = request.ifr_hwaddr.sa_family;
        if (haveType && ::ioctl(fd.get(), SIOCGIFINDEX, &request) == 0) {
            item.hasLink = true;
            item.hardwareType = type;
            item.index = request.ifr_ifindex;
        }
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
        // Set before the address check, so an interface whose entries carry no address is still
        // listed with its flags.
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
        // Copies only the family's own length, since the source may be shorter than
        // sockaddr_storage; the rest stays zero.
        std::memcpy(&copy, entry->ifa_addr, addressLength(family));
        item->addresses.push_back(copy);
    }
    for (auto& item : out) {
        if (!item.hasLink) {
            askKernel(item);
        }
    }
    return true;
}
