/*
 * Owns an open connection between two uses, probes without waiting whether it can be used again,
 * and closes its TLS layer before its descriptor.
 */
#include "WS/transport/KeptConnection.h"

#include <openssl/err.h>
#include <poll.h>
#include <sys/socket.h>

#include <cerrno>
#include <utility>

#include "WS/transport/SigpipeGuard.h"

KeptConnection::KeptConnection(UniqueFd fd, UniqueSsl ssl, std::string peer, int port)
    : fd_(std::move(fd)), ssl_(std::move(ssl)), peer_(std::move(peer)), port_(port), lastUse_(Clock::now()) {}

KeptConnection::~KeptConnection() {
    close(std::move(fd_), std::move(ssl_));
}

// Gives up both handles without closing them, which leaves the destructor nothing to close.
void KeptConnection::release() {
    (void)fd_.release();
    (void)ssl_.release();
}

bool KeptConnection::stillOpen() {
    if (!fd_.valid()) {
        return false;
    }
    for (;;) {
        struct pollfd p = {fd_.get(), POLLIN, 0};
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
        // Something is readable although no reply is due: on a plain connection that means data or
        // the peer's close, and either rules out reuse.
        char byte = 0;
        if (ssl_ == nullptr) {
            const ssize_t n = ::recv(fd_.get(), &byte, 1, MSG_PEEK | MSG_DONTWAIT);
            return n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
        }
        // SSL_get_error also looks at the thread's error queue, so leftovers of earlier calls must
        // go first.
        ERR_clear_error();
        int n;
        {
            SigpipeGuard guard;
            n = SSL_read(ssl_.get(), &byte, 1);
        }
        // A record that is no data (a ticket) leaves the read wanting more.
        if (n > 0 || SSL_get_error(ssl_.get(), n) != SSL_ERROR_WANT_READ) {
            return false;
        }
    }
}

void KeptConnection::close(UniqueFd fd, UniqueSsl ssl) {
    if (ssl) {
        SigpipeGuard guard;
        // The close_notify is written to the socket, so the descriptor has to stay open until
        // after this call.
        SSL_shutdown(ssl.get());
        ssl.reset();
    }
    fd.reset();
}
