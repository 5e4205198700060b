// The network interfaces of the calling thread's network namespace, as
// getifaddrs reports them, grouped by interface. The link-layer entry of an
// interface (AF_PACKET) gives its index and hardware type; it is not listed
// among the addresses. A device without a link-layer address (TUN) has an
// empty link entry: its index and type are then asked of the kernel through
// a socket, which is as much of the thread's namespace as getifaddrs.
//
// Threads: any thread; each call reads the kernel's tables afresh.
#ifndef ZVTL_PLATFORM_NETINTERFACES_H
#define ZVTL_PLATFORM_NETINTERFACES_H

#include <sys/socket.h>

#include <string>
#include <vector>

class NetInterfaces {
public:
    struct Interface {
        std::string name;
        unsigned flags = 0;                       // IFF_UP, IFF_RUNNING, IFF_LOOPBACK, ...
        bool hasLink = false;                     // an AF_PACKET entry was seen
        int index = 0;                            // from the AF_PACKET entry
        unsigned short hardwareType = 0;          // ARPHRD_*, from the AF_PACKET entry
        std::vector<sockaddr_storage> addresses;  // in the kernel's order, any family but AF_PACKET
    };

    // Interfaces in the order of their first entry. False when getifaddrs fails.
    static bool list(std::vector<Interface>& out);
};

#endif
