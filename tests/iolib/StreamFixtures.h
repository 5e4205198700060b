// Test peers for the stream tests: a TCP server and a UDP receiver on
// 127.0.0.1 of the calling thread's network namespace, and a helper that
// opens a stream to them the way callers do (address, endpoint, stream).
#ifndef ZVTL_TESTS_IOLIB_STREAMFIXTURES_H
#define ZVTL_TESTS_IOLIB_STREAMFIXTURES_H

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <thread>

#include "iolib/address_family.h"
#include "iolib/endpoint.h"
#include "iolib/inet_address.h"
#include "iolib/stream.h"

inline sockaddr_in loopback(uint16_t port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

inline uint16_t boundPort(int fd) {
    sockaddr_in address{};
    socklen_t length = sizeof(address);
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    return ntohs(address.sin_port);
}

// Accepts one connection and hands it to the test's handler on a thread of
// its own; the connection is closed when the handler returns.
class TcpServer {
public:
    TcpServer() {
        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        const sockaddr_in address = loopback(0);
        EXPECT_EQ(::bind(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof(address)), 0);
        EXPECT_EQ(::listen(fd_, 4), 0);
        port_ = boundPort(fd_);
    }
    ~TcpServer() {
        if (thread_.joinable()) {
            thread_.join();
        }
        ::close(fd_);
    }
    TcpServer(const TcpServer&) = delete;
    TcpServer& operator=(const TcpServer&) = delete;

    uint16_t port() const { return port_; }

    void serve(std::function<void(int)> handler) {
        thread_ = std::thread([this, handler] {
            const int connection = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
            if (connection < 0) {
                return;
            }
            handler(connection);
            ::close(connection);
        });
    }
    void join() {
        if (thread_.joinable()) {
            thread_.join();
        }
    }

private:
    int fd_ = -1;
    uint16_t port_ = 0;
    std::thread thread_;
};

// Reads until the peer closes or the time runs out; the byte count.
inline size_t drain(int fd, int timeoutMs) {
    size_t total = 0;
    char buffer[65536];
    pollfd entry{fd, POLLIN, 0};
    while (::poll(&entry, 1, timeoutMs) > 0) {
        const ssize_t n = ::recv(fd, buffer, sizeof(buffer), 0);
        if (n <= 0) {
            break;
        }
        total += static_cast<size_t>(n);
    }
    return total;
}

// A closed stream to 127.0.0.1:port (or [::1]:port), made through an address
// and its endpoint.
inline iolib::ref<iolib::stream> streamTo(uint16_t port, uint32_t flags = 0,
                                          int32_t family = iolib::af_inet) {
    iolib::ref<iolib::address> address(
        iolib::create_address(family, family == iolib::af_inet6 ? "::1" : "127.0.0.1"));
    if (!address) {
        return {};
    }
    auto endpoint = iolib::ref<iolib::endpoint>::adopt(address->resolve(0));
    if (!endpoint) {
        return {};
    }
    return iolib::ref<iolib::stream>::adopt(endpoint->open_stream(port, flags));
}

constexpr uint32_t kSecond = 1000000;

#endif
