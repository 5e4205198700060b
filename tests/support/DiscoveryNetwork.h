// The two network namespaces of a discovery test: the client's (192.0.2.1/24
// and fd00:db8::1/64 on "zc0") and the printers' peer (192.0.2.2/24 and
// fd00:db8::2/64 on "zp0", more addresses on request), joined by a veth
// pair. Discovery requests and their multicast groups stay on that veth.
//
//   ZVTL_REQUIRE_NETNS();
//   DiscoveryNetwork net;
//   ASSERT_TRUE(net.ok());
//   DiscoveryResponder responder(net.peer.name(), DiscoveryNetwork::peerDevice, printers);
//   net.client.run([&] { ...discovery... });
//
// Threads: set up from the test's main thread.
#ifndef ZVTL_TESTS_SUPPORT_DISCOVERYNETWORK_H
#define ZVTL_TESTS_SUPPORT_DISCOVERYNETWORK_H

#include <string>
#include <vector>

#include "support/NetworkNamespace.h"

class DiscoveryNetwork {
public:
    static constexpr const char* clientDevice = "zc0";
    static constexpr const char* peerDevice = "zp0";

    struct Options {
        bool clientIpv4 = true;
        bool clientIpv6 = true;
        std::vector<std::string> peerAddresses = {"192.0.2.2/24", "fd00:db8::2/64"};
    };

    DiscoveryNetwork() : DiscoveryNetwork(Options()) {}
    explicit DiscoveryNetwork(const Options& options) : client("dc"), peer("dp") {
        ok_ = client.ok() && peer.ok() && client.joinTo(peer, clientDevice, peerDevice);
        if (ok_ && options.clientIpv4) {
            ok_ = client.addAddress(clientDevice, "192.0.2.1/24");
        }
        if (ok_ && options.clientIpv6) {
            ok_ = client.addAddress(clientDevice, "fd00:db8::1/64");
        }
        for (const auto& address : options.peerAddresses) {
            ok_ = ok_ && peer.addAddress(peerDevice, address);
        }
        ok_ = ok_ && client.waitFor(clientDevice) && peer.waitFor(peerDevice);
    }

    bool ok() const { return ok_; }

    NetworkNamespace client;
    NetworkNamespace peer;

private:
    bool ok_ = false;
};

#endif
