// One open connection to a printer between two requests: its socket, its TLS
// state for an HTTPS connection, the printer's address and port it goes to,
// and when it was last used. It closes them when it is destroyed, unless they
// were handed to a context with release().
//
// Threads: one owner at a time (the connection cache under its lock, or the
// request's thread that borrowed it); no locking of its own.
#ifndef ZVTL_WS_KEPTCONNECTION_H
#define ZVTL_WS_KEPTCONNECTION_H

#include <openssl/ssl.h>

#include <chrono>
#include <string>

#include "WS/transport/UniqueSsl.h"
#include "platform/UniqueFd.h"

class KeptConnection {
public:
    using Clock = std::chrono::steady_clock;

    // Takes the socket and, when not null, the TLS state on it.
    KeptConnection(UniqueFd fd, UniqueSsl ssl, std::string peer, int port);
    ~KeptConnection();
    KeptConnection(const KeptConnection&) = delete;
    KeptConnection& operator=(const KeptConnection&) = delete;

    int fd() const { return fd_.get(); }
    SSL* ssl() const { return ssl_.get(); }
    const std::string& peer() const { return peer_; }
    int port() const { return port_; }
    Clock::time_point lastUse() const { return lastUse_; }

    // Hands socket and TLS state over: this object no longer closes them.
    void release();

    // True while the printer has neither closed nor reset its end and sent
    // nothing unasked. Post-handshake TLS messages (session tickets) that
    // arrived meanwhile are read on the way.
    bool stillOpen();

    // Closes a socket and its TLS state: one non-blocking close_notify, never
    // a wait for a stalled printer, then the socket. Empty ones are skipped.
    static void close(UniqueFd fd, UniqueSsl ssl);

private:
    UniqueFd fd_;
    UniqueSsl ssl_;
    const std::string peer_;
    const int port_;
    const Clock::time_point lastUse_;
};

#endif
