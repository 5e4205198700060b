// A datagram socket pair on 127.0.0.1 for tests of the discovery protocols'
// reply parsing: send() puts bytes on the receiving socket, which the
// protocol's read_response then reads. Loopback only; nothing leaves the host.
#ifndef ZVTL_TESTS_SUPPORT_LOOPBACKDATAGRAM_H
#define ZVTL_TESTS_SUPPORT_LOOPBACKDATAGRAM_H

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>

class LoopbackDatagram {
public:
    LoopbackDatagram() {
        receiver_ = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        sender_ = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        address_.sin_family = AF_INET;
        address_.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(receiver_, reinterpret_cast<sockaddr*>(&address_), sizeof(address_));
        socklen_t length = sizeof(address_);
        ::getsockname(receiver_, reinterpret_cast<sockaddr*>(&address_), &length);
    }
    ~LoopbackDatagram() {
        ::close(receiver_);
        ::close(sender_);
    }
    LoopbackDatagram(const LoopbackDatagram&) = delete;
    LoopbackDatagram& operator=(const LoopbackDatagram&) = delete;

    // Sends the bytes and waits (at most 1 s) until they can be read.
    bool send(const std::string& bytes) {
        if (::sendto(sender_, bytes.data(), bytes.size(), 0, reinterpret_cast<sockaddr*>(&address_),
                     sizeof(address_)) != static_cast<ssize_t>(bytes.size())) {
            return false;
        }
        pollfd ready{receiver_, POLLIN, 0};
        return ::poll(&ready, 1, 1000) == 1;
    }
    int receiver() const { return receiver_; }

private:
    int receiver_ = -1;
    int sender_ = -1;
    sockaddr_in address_{};
};

#endif
