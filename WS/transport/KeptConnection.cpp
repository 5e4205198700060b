#include "WS/transport/KeptConnection.h"

#include <openssl/err.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

#include "WS/transport/SigpipeGuard.h"

KeptConnection::KeptConnection(int fd, SSL* ssl, std::string peer, int port)
    : fd_(fd), ssl_(ssl), peer_(std::move(peer)), port_(port), lastUse_(Clock::now()) {}

KeptConnection::~KeptConnection() {
    close(fd_, ssl_);
}

void KeptConnection::release() {
    fd_ = -1;
    ssl_ = nullptr;
}

bool KeptConnection::stillOpen() {
    if (fd_ < 0) {
        return false;
    }
    for (;;) {
        struct pollfd p = {fd_, POLLIN, 0};
        const int r = ::poll(&p, 1, 0);
        if (r == 0) {
            return true;
        }
        if (r < 0 && errno == EINTR) {
            continue;
        }
        if (r < 0 || (p.revents & (POLLERR | POLLNVAL)) != 0) {
            return false;
        }
        char byte = 0;
        if (ssl_ == nullptr) {
            const ssize_t n = ::recv(fd_, &byte, 1, MSG_PEEK | MSG_DONTWAIT);
            return n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
        }
        ERR_clear_error();
        int n;
        {
            SigpipeGuard guard;
            n = SSL_read(ssl_, &byte, 1);
        }
        // A record that is no data (a ticket) leaves the read wanting more.
        if (n > 0 || SSL_get_error(ssl_, n) != SSL_ERROR_WANT_READ) {
            return false;
        }
    }
}

void KeptConnection::close(int fd, SSL* ssl) {
    if (ssl != nullptr) {
        SigpipeGuard guard;
        SSL_shutdown(ssl);
        SSL_free(ssl);
    }
    if (fd >= 0) {
        ::close(fd);
    }
}
