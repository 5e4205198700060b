/*
 * Runs a discovery pass: start sends a request from each usable local address, and collect gathers
 * the answers as a chain of new devices. Each call to collect repeats select_once, which polls the
 * sockets and reads what is ready, until time, room or the cancel event ends it. The socket
 * entries point into the local address list and at the protocol members, so both must outlive
 * them. The reading deadline, the device count and the drop flag are shared by all calls to
 * collect, so fetching more does not extend the pass.
 */
#include "iolib/network_enumeration.h"

#include <netinet/in.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <list>
#include <string>

#include "iolib/clock.h"
#include "iolib/local_addresses.h"
#include "iolib/log.h"
#include "iolib/netdevice_enumerated.h"

namespace iolib {
namespace impl {

network_enumeration::network_enumeration(uint32_t timeout_us, int cancel_event)
    : basic_enumeration(timeout_us), cancel_event_(cancel_event) {}

// The firewall is restored while the sockets are still open, and the address list goes last
// because the socket entries point into it.
network_enumeration::~network_enumeration() {
    if (firewall_ != nullptr) {
        firewall_->restore();
        firewall_.reset();
    }
    close_sockets();
    std::free(local_addresses_);
}

void network_enumeration::close_sockets() {
    for (const socket_entry& entry : sockets_) {
        if (entry.socket != INVALID_SOCKET) {
            ::close(entry.socket);
        }
    }
    sockets_.clear();
}

// Polls with no wait and does not read the event, so a signalled event stays signalled for the
// next check. A negative descriptor means there is no cancel event.
bool network_enumeration::cancelled() const {
    if (cancel_event_ < 0) {
        return false;
    }
    pollfd event{cancel_event_, POLLIN, 0};
    return ::poll(&event, 1, 0) > 0;
}

HRESULT network_enumeration::start() {
    uint32_t count = 0;
    if (get_local_addresses(&local_addresses_, &count) != 0 || local_addresses_ == nullptr || count == 0) {
        return E_FAIL;
    }
    if (!slp_.prepare_request() || !wsd_.prepare_request()) {
        return E_FAIL;
    }
    firewall_.reset(core::create_firewall());
    core::firewall* handed = nullptr;
    // The protocols get the firewall only if it is enabled and authorize_application fails;
    // otherwise they are handed null.
    if (firewall_ != nullptr && firewall_->is_enabled() && !firewall_->authorize_application(nullptr, true)) {
        handed = firewall_.get();
    }
    close_sockets();
    for (const addrinfo* entry = local_addresses_; entry != nullptr; entry = entry->ai_next) {
        core::discovery* protocol = nullptr;
        if (entry->ai_family == AF_INET) {
            protocol = &slp_;
        } else if (entry->ai_family == AF_INET6) {
            protocol = &wsd_;
        } else {
            continue;
        }
        const SOCKET socket = protocol->send_request(entry->ai_addr, handed, 0);
        if (socket != INVALID_SOCKET) {
            sockets_.push_back({socket, entry->ai_addr, protocol});
        }
    }
    if (sockets_.empty()) {
        return E_FAIL;
    }
    // A time-out of 2,000,000 microseconds sets the deadline 3 seconds from now. It must be set
    // before collect, which reads nothing once it has passed.
    reading_deadline_ = now_us() + timeout() + reading_grace_us;
    // Time-out 0 takes only answers already waiting, so start does not block here.
    append(collect(0));
    return S_OK;
}

netdevice_enumerated* network_enumeration::collect(uint32_t timeout_us) {
    // The wait is capped by the reading deadline, so a late call gets only what is left of the
    // pass.
    const uint64_t deadline = std::min(make_deadline(timeout_us), reading_deadline_);
    chain result;
    if (timeout_us != 0) {
        uint32_t left = remaining_time(deadline);
        while (left != 0 && select_once(left, result) && !cancelled()) {
            left = remaining_time(deadline);
        }
    }
    // Each round reads at most one datagram per socket, so this repeats without waiting until the
    // queues are empty. The deadline check stops it when responses keep arriving.
    while (!cancelled() && remaining_time(reading_deadline_) != 0 && select_once(0, result)) {
    }
    return result.head;
}

bool network_enumeration::select_once(uint32_t timeout_us, chain& result) {
    std::vector<pollfd> watched;
    std::vector<size_t> entries;
    for (size_t i = 0; i < sockets_.size() && entries.size() < max_watched_sockets; ++i) {
        watched.push_back({sockets_[i].socket, POLLIN, 0});
        entries.push_back(i);
    }
    if (cancel_event_ >= 0) {
        watched.push_back({cancel_event_, POLLIN, 0});
    }
    // Once a drop has been reported, every further call ends here without waiting.
    if (watched.empty() || drop_reported_) {
        return false;
    }
    // Whole milliseconds, rounded up so that a wait never ends early. A full
    // pass waits as long as any other for one more response, so that a drop
    // is reported whether or not the next response was already waiting.
    const int timeout_ms = static_cast<int>((static_cast<uint64_t>(timeout_us) + 999) / 1000);
    int ready = ::poll(watched.data(), watched.size(), timeout_ms);
    if (ready <= 0) {
        return false;
    }
    bool read = false;
    // The cancel event sits behind the sockets in watched and counts in ready, so the loop is
    // bounded by entries as well.
    for (size_t i = 0; i < entries.size() && ready > 0; ++i) {
        if (watched[i].revents == 0) {
            continue;
        }
        if (full()) {
            if (!drop_reported_) {
                drop_reported_ = true;
                log(2, "discovery", "more than %zu responses in one pass; further ones are dropped",
                    max_devices);
            }
            // Devices made earlier in this round stay in the caller's chain; only the unread
            // response is given up.
            return false;
        }
        --ready;
        read = true;
        const socket_entry& entry = sockets_[entries[i]];
        core::discovery_response response;
        std::list<std::string> texts;
        sockaddr_storage sender{};
        // A response the protocol refuses is passed over: the pass goes on
        // waiting for the others.
        if (!entry.protocol->read_response(entry.socket, &sender, &response, &texts)) {
            continue;
        }
        if (sender.ss_family == AF_INET6 && entry.local->sa_family == AF_INET6) {
            // The sender is reached through the interface that heard it, so it takes the scope id
            // of the local address, replacing the one received.
            reinterpret_cast<sockaddr_in6*>(&sender)->sin6_scope_id =
                reinterpret_cast<const sockaddr_in6*>(entry.local)->sin6_scope_id;
        }
        auto* made = new netdevice_enumerated(*this, response, reinterpret_cast<const sockaddr*>(&sender));
        ++devices_made_;
        if (result.tail == nullptr) {
            result.head = made;
        } else {
            result.tail->next = made;
        }
        // Appending at the tail keeps the devices in the order they were read.
        result.tail = made;
    }
    return read;
}

}  // namespace impl
}  // namespace iolib
