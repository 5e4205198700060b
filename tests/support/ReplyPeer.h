// A printer in memory, for the poll fuzz target and the tests of the
// session's connector: every new connection a
// session's contexts open (through ConnectionCache's connector) is one end
// of a socket pair whose other end already holds the next reply and is shut
// for writing, so that the reply ends the stream and no read ever waits.
// Port 443 is refused (the session falls back to plain HTTP), and so is
// every connection once the replies have run out. A reply longer than the
// pair's buffer arrives cut. The peer ends stay open until the peer is
// destroyed, so that the requests have somewhere to go. The peer stands for
// one printer (host, 127.0.0.1 unless given): a connection asked for any
// other host is refused and recorded, so that a test or a fuzz target sees
// a request that would have left the printer (strayHosts).
//
//   ReplyPeer peer({reply1, reply2});
//   session.connections().setConnectorForTesting(peer.connector());
//
// Threads: the connector runs on the threads of the requests; the peer
// outlives the session that uses it.
#ifndef ZVTL_TESTS_SUPPORT_REPLYPEER_H
#define ZVTL_TESTS_SUPPORT_REPLYPEER_H

#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "WS/transport/ConnectionCache.h"
#include "platform/UniqueFd.h"

class ReplyPeer {
public:
    static constexpr int kRefusedPort = 443;

    explicit ReplyPeer(std::vector<std::string> replies, std::string host = "127.0.0.1")
        : replies_(std::move(replies)), host_(std::move(host)) {}
    ReplyPeer(const ReplyPeer&) = delete;
    ReplyPeer& operator=(const ReplyPeer&) = delete;

    ConnectionCache::Connector connector() {
        return [this](const char* host, int port) { return open(host != nullptr ? host : "", port); };
    }

    // The replies handed out so far.
    size_t served() {
        std::lock_guard<std::mutex> guard(mutex_);
        return next_;
    }
    // The port of every connection asked for, refused ones included.
    std::vector<int> ports() {
        std::lock_guard<std::mutex> guard(mutex_);
        return ports_;
    }
    // The host of every connection asked for, in order.
    std::vector<std::string> hosts() {
        std::lock_guard<std::mutex> guard(mutex_);
        return hosts_;
    }
    // The hosts asked for that are not the printer's, in order.
    std::vector<std::string> strayHosts() {
        std::lock_guard<std::mutex> guard(mutex_);
        std::vector<std::string> stray;
        for (const std::string& host : hosts_) {
            if (host != host_) {
                stray.push_back(host);
            }
        }
        return stray;
    }

private:
    UniqueFd open(const std::string& host, int port) {
        std::lock_guard<std::mutex> guard(mutex_);
        ports_.push_back(port);
        hosts_.push_back(host);
        if (host != host_ || port == kRefusedPort || next_ >= replies_.size()) {
            errno = ECONNREFUSED;
            return UniqueFd();
        }
        int ends[2];
        if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, ends) != 0) {
            return UniqueFd();
        }
        UniqueFd client(ends[0]);
        UniqueFd printer(ends[1]);
        const int buffer = 1 << 20;
        ::setsockopt(printer.get(), SOL_SOCKET, SO_SNDBUF, &buffer, sizeof buffer);
        const std::string& reply = replies_[next_++];
        size_t sent = 0;
        while (sent < reply.size()) {
            const ssize_t n = ::send(printer.get(), reply.data() + sent, reply.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) {
                break;
            }
            sent += static_cast<size_t>(n);
        }
        ::shutdown(printer.get(), SHUT_WR);
        printerEnds_.push_back(std::move(printer));
        return client;
    }

    std::mutex mutex_;
    std::vector<std::string> replies_;
    size_t next_ = 0;
    const std::string host_;
    std::vector<int> ports_;
    std::vector<std::string> hosts_;
    std::vector<UniqueFd> printerEnds_;
};

#endif
