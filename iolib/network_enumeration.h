// One discovery pass over the local unicast addresses: a datagram socket per
// address (SLP on IPv4, WS-Discovery on IPv6) that has sent its protocol's
// request, and the devices its accepted responses make. Waiting for
// responses polls the first 64 sockets and the cancel event together, so a
// signalled event ends every wait at once. A response the protocol refuses
// is passed over, so that the wait goes on for the rest of its time. However
// many responses arrive, a pass reads none later than its time-out plus one
// second after its start and keeps at most max_devices devices; a pass that
// refuses a response for want of room says so once, at level 2.
//
// Threads: the thread that made the enumerator.
#ifndef ZVTL_IOLIB_NETWORK_ENUMERATION_H
#define ZVTL_IOLIB_NETWORK_ENUMERATION_H

#include <netdb.h>

#include <memory>
#include <vector>

#include "iolib/basic_enumeration.h"
#include "iolib/firewall.h"
#include "iolib/slp_discovery.h"
#include "iolib/socket_client.h"
#include "iolib/wsd_discovery.h"

namespace iolib {
namespace impl {

class network_enumeration : public basic_enumeration, private core::socket_client {
public:
    static constexpr size_t max_watched_sockets = 64;
    static constexpr size_t max_devices = 1024;
    // How long after its time-out a pass still reads responses.
    static constexpr uint64_t reading_grace_us = 1000000;

    network_enumeration(uint32_t timeout_us, int cancel_event);
    ~network_enumeration() override;

    // S_OK once at least one socket has sent its request; E_FAIL without a
    // local address, when a protocol cannot prepare its request, or when no
    // socket could be opened. An address whose socket fails is skipped.
    HRESULT start() override;
    netdevice_enumerated* fetch_more() override { return collect(timeout()); }

    // The devices that arrive within the time-out (0: only those waiting),
    // within the pass's reading time and room.
    netdevice_enumerated* collect(uint32_t timeout_us);
    size_t socket_count() const { return sockets_.size(); }
    // Whether the pass refused a response for want of room.
    bool responses_dropped() const { return drop_reported_; }

private:
    struct socket_entry {
        SOCKET socket;
        const sockaddr* local;
        core::discovery* protocol;
    };
    struct chain {
        netdevice_enumerated* head = nullptr;
        netdevice_enumerated* tail = nullptr;
    };

    // Reads at most one datagram per ready socket; false when none came in
    // time (or the cancel event came alone) and once the pass is full. A
    // datagram the protocol refuses counts as read, so that it never ends a
    // wait early.
    bool select_once(uint32_t timeout_us, chain& result);
    bool full() const { return devices_made_ >= max_devices; }
    void close_sockets();
    bool cancelled() const;

    int cancel_event_;
    addrinfo* local_addresses_ = nullptr;  // std::free
    std::vector<socket_entry> sockets_;
    core::slp_discovery slp_;
    core::wsd_discovery wsd_;
    std::unique_ptr<core::firewall> firewall_;
    uint64_t reading_deadline_ = 0;  // set by start
    size_t devices_made_ = 0;
    bool drop_reported_ = false;
};

}  // namespace impl
}  // namespace iolib

#endif
