/*
 * Carries gSOAP requests to a printer over sockets, with or without TLS, under step time-outs, one
 * limit for the whole request and a wake-up from another thread. The constructor installs
 * SoapSessionIo's hooks, which find their session through the context's user pointer. For a
 * request, open borrows a kept connection or makes a new one, then send and recv move the bytes.
 * receiveHeader starts the reply, and finishExchange ends it by giving the connection to the cache
 * or closing it. A GET on a borrowed connection that ended before the reply is repeated once.
 */
#include "WS/transport/SoapSession.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>
#include <poll.h>
#include <signal.h>
#include <strings.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <istream>
#include <memory>
#include <ostream>

#include "WS/transport/SigpipeGuard.h"
#include "WS/transport/TlsClientContext.h"
#include "WS/transport/UniqueSsl.h"
#include "WS/transport/UserAgentOverride.h"
#include "printer/core/CoreLog.h"
#include "stdsoap2.h"

namespace {

const char kUserAgent[] = "ZVNevaloft/5.1";

enum class WaitResult { Ready, TimedOut, Woken, Failed };

// Milliseconds for poll() from a runtime time-out (seconds when positive,
// microseconds when negative, none when 0).
int timeoutMilliseconds(int runtimeTimeout) {
    // The product must fit an int: 30 s gives 30000 ms, while 2147483 s and more are cut to
    // 2147483647 ms.
    if (runtimeTimeout > 0) {
        return runtimeTimeout >= 2147483 ? 2147483647 : runtimeTimeout * 1000;
    }
    if (runtimeTimeout < 0) {
        // Widened before negating, since the most negative int has no positive counterpart.
        // Rounding up keeps a short time-out from becoming 0, which poll() takes as no wait at
        // all: -1500 gives 2 ms, -1 gives 1 ms.
        long long us = -static_cast<long long>(runtimeTimeout);
        return static_cast<int>((us + 999) / 1000);
    }
    return -1;
}

// The most of a request kept for sending it once more: far above any GET.
const size_t kMaxResent = 16384;

}  // namespace

// The context's socket hooks. Every wait polls the data socket and the
// wake-up eventfd together.
class SoapSessionIo {
public:
    // The user pointer must be set before, since owner() reads it. The runtime's header parser is
    // saved before it is replaced; the other way round parseHeader would call itself.
    static void install(struct soap* soap) {
        soap->fopen = &SoapSessionIo::open;
        soap->fclose = &SoapSessionIo::close;
        soap->fsend = &SoapSessionIo::send;
        soap->frecv = &SoapSessionIo::recv;
        owner(soap)->previousParseHeader_ = soap->fparsehdr;
        soap->fparsehdr = &SoapSessionIo::parseHeader;
    }

    // Keeps a copy of the reply's header lines (bounded) before the
    // runtime's own handling.
    static int parseHeader(struct soap* soap, const char* key, const char* value) {
        SoapSession* self = owner(soap);
        if (key != nullptr && self->receivedHeader_.size() < 8192) {
            self->receivedHeader_.append(key)
                .append(": ")
                .append(value != nullptr ? value : "")
                .append("\r\n");
        }
        return self->previousParseHeader_(soap, key, value);
    }

    static SoapSession* owner(struct soap* soap) { return static_cast<SoapSession*>(soap->user); }

    // True (logged once) when the current request has run out of time.
    static bool requestExpired(struct soap* soap) {
        SoapSession* self = owner(soap);
        if (!self->hasRequestDeadline_ || std::chrono::steady_clock::now() < self->requestDeadline_) {
            return false;
        }
        if (!self->deadlineLogged_) {
            self->deadlineLogged_ = true;
            logCore("SoapSession - Time out: the request took longer than its limit of " +
                        std::to_string(self->requestDeadlineMilliseconds()) + " ms",
                    soap->host, kLogError);
        }
        // With errnum at 0 the runtime reports a time-out instead of some earlier system error.
        soap->errnum = 0;
        return true;
    }

    // Ready means that the socket reported anything, errors and hang-ups included; the caller's
    // next socket or TLS call finds out which. A wake goes before data, and the earlier of step
    // limit and request deadline ends the wait.
    static WaitResult wait(struct soap* soap, int fd, short events, int runtimeTimeout) {
        SoapSession* self = owner(soap);
        if (self->woken_.load()) {
            return WaitResult::Woken;
        }
        if (requestExpired(soap)) {
            return WaitResult::TimedOut;
        }
        const int limit = timeoutMilliseconds(runtimeTimeout);
        auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(limit < 0 ? 0 : limit);
        if (self->hasRequestDeadline_ && (limit < 0 || self->requestDeadline_ < deadline)) {
            deadline = self->requestDeadline_;
        }
        const bool bounded = limit >= 0 || self->hasRequestDeadline_;
        for (;;) {
            // Worked out afresh on each pass, so that signals interrupting poll() do not lengthen
            // the wait. Adding 999 microseconds rounds up: 0.4 ms left gives 1 ms, not a 0 that
            // would end the wait early.
            int remaining = -1;
            if (bounded) {
                auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                    deadline - std::chrono::steady_clock::now() + std::chrono::microseconds(999));
                remaining = left.count() < 0 ? 0 : static_cast<int>(left.count());
            }
            // poll() skips a negative descriptor, so without an eventfd a wake shows only through
            // woken_ once the poll ends. The eventfd is not read here and therefore stays readable
            // for later waits.
            struct pollfd fds[2] = {{fd, events, 0}, {self->wakeFd_.get(), POLLIN, 0}};
            int r = ::poll(fds, 2, remaining);
            if (r < 0) {
                if (errno == EINTR) {
                    continue;
                }
                soap->errnum = errno;
                return WaitResult::Failed;
            }
            if (fds[1].revents != 0 || self->woken_.load()) {
                return WaitResult::Woken;
            }
            if (r == 0) {
                soap->errnum = 0;
                requestExpired(soap);
                return WaitResult::TimedOut;
            }
            return WaitResult::Ready;
        }
    }

    // A failed connect: whatever the attempt owned is closed by its owners.
    static SOAP_SOCKET fail(struct soap* soap, int error) {
        soap->error = error;
        return SOAP_INVALID_SOCKET;
    }

    struct AddressesFree {
        void operator()(struct addrinfo* addresses) const { ::freeaddrinfo(addresses); }
    };

    // A connected socket to host and port, or an empty one.
    static UniqueFd connectTcp(struct soap* soap, const char* host, int port) {
        struct addrinfo hints;
        std::memset(&hints, 0, sizeof hints);
        hints.ai_family = AF_UNSPEC;
        hints.ai_socktype = SOCK_STREAM;
        struct addrinfo* found = nullptr;
        const std::string service = std::to_string(port);
        const int looked = ::getaddrinfo(host, service.c_str(), &hints, &found);
        const std::unique_ptr<struct addrinfo, AddressesFree> result(found);
        if (looked != 0 || !result) {
            soap->errnum = 0;
            return UniqueFd();
        }
        // Tries the addresses in the resolver's order. connect_timeout applies to each, but the
        // request's deadline spans them all: once it has passed, wait() times out at once for the
        // rest.
        for (struct addrinfo* ai = result.get(); ai != nullptr; ai = ai->ai_next) {
            UniqueFd fd(
                ::socket(ai->ai_family, ai->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, ai->ai_protocol));
            if (!fd.valid()) {
                soap->errnum = errno;
                continue;
            }
            int one = 1;
            ::setsockopt(fd.get(), IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
            int r = ::connect(fd.get(), ai->ai_addr, ai->ai_addrlen);
            if (r < 0 && errno == EINPROGRESS) {
                WaitResult w = wait(soap, fd.get(), POLLOUT, soap->connect_timeout);
                if (w == WaitResult::Ready) {
                    // Writable means only that the attempt is over; SO_ERROR tells whether it
                    // succeeded. A refused connection becomes writable too, and its error goes
                    // into errnum.
                    int error = 0;
                    socklen_t length = sizeof error;
                    r = ::getsockopt(fd.get(), SOL_SOCKET, SO_ERROR, &error, &length) == 0 && error == 0 ? 0
                                                                                                         : -1;
                    soap->errnum = error;
                } else {
                    r = -1;
                    // A wake gives up the request, so no further address is tried; after a
                    // time-out the next one is.
                    if (w == WaitResult::Woken) {
                        break;
                    }
                }
            } else if (r < 0) {
                soap->errnum = errno;
            }
            if (r == 0) {
                return fd;
            }
        }
        return UniqueFd();
    }

    // A connection from the cache's connector when one is set, else over
    // the network.
    static UniqueFd connect(struct soap* soap, const char* host, int port) {
        SoapSession* self = owner(soap);
        if (self->cache_ == nullptr || !self->cache_->connector()) {
            return connectTcp(soap, host, port);
        }
        UniqueFd fd = self->cache_->connector()(host, port);
        soap->errnum = fd.valid() ? 0 : errno;
        return fd;
    }

    // Keeps the verifier's reason when the handshake failed on the certificate.
    static void noteRefusal(struct soap* soap, SSL* ssl) {
        // The result is X509_V_OK as well when the handshake broke off for another reason, such as
        // a closed connection; refusedCertificate_ then stays empty, as open left it.
        const long result = SSL_get_verify_result(ssl);
        if (result != X509_V_OK) {
            owner(soap)->refusedCertificate_ = X509_verify_cert_error_string(result);
        }
    }

    static bool handshake(struct soap* soap, int fd, SSL* ssl, const char* host) {
        SSL_set_fd(ssl, fd);
        // Verify the chain and the printer's name or address; never relaxed.
        SSL_set_verify(ssl, SSL_VERIFY_PEER, nullptr);
        X509_VERIFY_PARAM* param = SSL_get0_param(ssl);
        X509_VERIFY_PARAM_set_hostflags(param, X509_CHECK_FLAG_NO_PARTIAL_WILDCARDS);
        // A literal IP address is matched against the certificate's address entries. Other text
        // makes this call fail and is matched as a host name, which is also sent as SNI; SNI
        // carries names only. All this must be set before SSL_connect, which does the checking.
        if (X509_VERIFY_PARAM_set1_ip_asc(param, host) != 1) {
            if (X509_VERIFY_PARAM_set1_host(param, host, 0) != 1) {
                return false;
            }
            SSL_set_tlsext_host_name(ssl, host);
        }
        for (;;) {
            // SSL_get_error also looks at this thread's OpenSSL error queue: an entry left by an
            // earlier call would make a plain WANT_READ look like a failure.
            ERR_clear_error();
            int r;
            {
                SigpipeGuard guard;
                r = SSL_connect(ssl);
            }
            if (r == 1) {
                break;
            }
            int e = SSL_get_error(ssl, r);
            short events = e == SSL_ERROR_WANT_READ ? POLLIN : e == SSL_ERROR_WANT_WRITE ? POLLOUT : 0;
            if (events == 0) {
                noteRefusal(soap, ssl);
                return false;
            }
            if (wait(soap, fd, events, soap->connect_timeout) != WaitResult::Ready) {
                return false;
            }
        }
        X509* peer = SSL_get_peer_certificate(ssl);
        // The verify result is X509_V_OK also when the peer sent no certificate, so both tests are
        // needed. SSL_get_peer_certificate hands over a reference, which must be freed.
        bool verified = peer != nullptr && SSL_get_verify_result(ssl) == X509_V_OK;
        if (peer != nullptr) {
            X509_free(peer);
        }
        if (!verified) {
            noteRefusal(soap, ssl);
        }
        return verified;
    }

    // The printer's address a connected socket goes to, as text.
    static std::string peerOf(int fd) {
        struct sockaddr_storage address;
        socklen_t length = sizeof address;
        char text[INET6_ADDRSTRLEN] = "";
        // One host name can have several addresses; asking the socket ties a kept TLS session to
        // the one really connected. A failure or a family other than IPv4 and IPv6 gives an empty
        // string.
        if (::getpeername(fd, reinterpret_cast<struct sockaddr*>(&address), &length) != 0) {
            return std::string();
        }
        const void* raw =
            address.ss_family == AF_INET6
                ? static_cast<const void*>(&reinterpret_cast<struct sockaddr_in6*>(&address)->sin6_addr)
                : static_cast<const void*>(&reinterpret_cast<struct sockaddr_in*>(&address)->sin_addr);
        return ::inet_ntop(address.ss_family, raw, text, sizeof text) != nullptr ? text : "";
    }

    // A new connection (and TLS handshake, resuming the printer's session
    // when one is kept) for the current request.
    static SOAP_SOCKET openNew(struct soap* soap, const char* host) {
        SoapSession* self = owner(soap);
        // With reused_ clear, send stops recording the request and a failure is not retried.
        // verified_ stays false until the handshake has passed.
        self->reused_ = false;
        self->verified_ = false;
        UniqueFd fd = connect(soap, host, self->port_);
        if (!fd.valid()) {
            return fail(soap, SOAP_TCP_ERROR);
        }
        self->peer_ = peerOf(fd.get());
        if (!self->tls_) {
            return fd.release();
        }
        int error = 0;
        const std::shared_ptr<TlsClientContext> trust = TlsClientContext::current(error);
        // fd and ssl keep ownership until the handshake has passed, so each early return closes
        // both and the context is left without a half-open connection.
        UniqueSsl ssl(trust ? SSL_new(trust->get()) : nullptr);
        if (!ssl) {
            return fail(soap, SOAP_SSL_ERROR);
        }
        if (self->cache_ != nullptr) {
            self->cache_->useTrust(trust->trustKey(), trust->get());
            // A handshake that another connection's leads waits for it at most
            // as long as this request may take.
            const auto deadline = self->hasRequestDeadline_
                                      ? self->requestDeadline_
                                      : std::chrono::steady_clock::now() + ConnectionCache::kIdleLimit;
            self->cache_->resume(ssl.get(), self->peer_, self->port_, deadline);
        }
        if (!handshake(soap, fd.get(), ssl.get(), host)) {
            if (self->cache_ != nullptr) {
                self->cache_->dropSession(self->peer_, self->port_);
            }
            return fail(soap, SOAP_SSL_ERROR);
        }
        self->verified_ = true;
        ++self->handshakes_;
        self->resumedHandshakes_ += SSL_session_reused(ssl.get()) == 1;
        soap->ssl = ssl.release();
        return fd.release();
    }

    // Starts a request by clearing what the last one left in the session. The deadline is set here
    // and not moved later, so connecting, sending, receiving and a possible resend share it.
    static SOAP_SOCKET open(struct soap* soap, const char* endpoint, const char* host, int port) {
        SoapSession* self = owner(soap);
        self->receivedHeader_.clear();
        self->refusedCertificate_.clear();
        const uint64_t bound = self->requestDeadlineMilliseconds();
        self->hasRequestDeadline_ = bound > 0;
        self->deadlineLogged_ = false;
        if (bound > 0) {
            self->requestDeadline_ = std::chrono::steady_clock::now() + std::chrono::milliseconds(bound);
        }
        self->tls_ = std::strncmp(endpoint, "https:", 6) == 0;
        self->port_ = port;
        self->resent_ = false;
        self->replyBytes_ = 0;
        self->sent_.clear();
        // A context that is not set up as a verifying TLS client never
        // speaks HTTPS: the try fails like a failed connection.
        if (self->tls_ && !self->sslConfigured_) {
            soap->errnum = 0;
            return fail(soap, SOAP_SSL_ERROR);
        }
        if (self->keepsConnections()) {
            std::unique_ptr<KeptConnection> kept = self->cache_->borrow(self->kind_, self->tls_, port);
            if (kept) {
                // Read out before release(), after which closing them is up to the context.
                // reused_ then makes send keep a copy of the request.
                const int fd = kept->fd();
                soap->ssl = kept->ssl();
                self->peer_ = kept->peer();
                kept->release();
                // Only verified HTTPS connections are ever kept.
                self->verified_ = self->tls_;
                self->reused_ = true;
                return fd;
            }
        }
        return openNew(soap, host);
    }

    // Closes the context's connection; a verified one leaves its TLS session
    // to the cache.
    static int close(struct soap* soap) {
        // A copy of the context (the runtime's soap_copy) has no owner.
        SoapSession* self = owner(soap);
        // Both cache calls use the TLS state and so must come before it is freed below.
        if (self != nullptr && soap->ssl != nullptr && self->cache_ != nullptr) {
            if (self->verified_) {
                self->cache_->keepSession(soap->ssl, self->peer_, self->port_);
            }
            self->cache_->endLead(soap->ssl);
        }
        KeptConnection::close(UniqueFd(soap_valid_socket(soap->socket) ? soap->socket : -1),
                              UniqueSsl(soap->ssl));
        // Cleared so that a second close, as in the destructor, finds nothing: closing the same
        // number twice could hit a descriptor opened since.
        soap->ssl = nullptr;
        soap->socket = SOAP_INVALID_SOCKET;
        if (self != nullptr) {
            self->verified_ = false;
        }
        return SOAP_OK;
    }

    // After a borrowed connection failed before any byte of the reply: the
    // printer closed it meanwhile. A GET goes out once more, whole, on a new
    // connection; false when that is not allowed or fails.
    static bool resendOnNewConnection(struct soap* soap) {
        SoapSession* self = owner(soap);
        // A GET is meant to change nothing, while another method might be carried out twice; a
        // byte of the reply shows that the request arrived. A copy of 16384 bytes or more may lack
        // later parts, because send stops adding there: parts of 10000, 8000 and 500 bytes leave
        // 18000, without the last.
        if (!self->reused_ || self->resent_ || self->replyBytes_ != 0 || self->woken_.load() ||
            requestExpired(soap) || self->sent_.size() >= kMaxResent ||
            self->sent_.compare(0, 4, "GET ") != 0) {
            return false;
        }
        // Set before connecting, so that a failure during the repeat cannot start another one.
        self->resent_ = true;
        close(soap);
        const SOAP_SOCKET fd = openNew(soap, soap->host);
        if (!soap_valid_socket(fd)) {
            return false;
        }
        // The runtime stores the socket itself when it calls open; here it must be done before
        // sendBytes reads it. The failed try's error is cleared too.
        soap->socket = fd;
        soap->error = SOAP_OK;
        bool ended = false;
        return sendBytes(soap, self->sent_.data(), self->sent_.size(), ended) == SOAP_OK;
    }

    static int send(struct soap* soap, const char* data, size_t n) {
        if (soap->os != nullptr) {
            soap->os->write(data, static_cast<std::streamsize>(n));
            return soap->os->good() ? SOAP_OK : SOAP_EOF;
        }
        SoapSession* self = owner(soap);
        if (self->reused_ && !self->resent_ && self->sent_.size() < kMaxResent) {
            self->sent_.append(data, n);
        }
        // A borrowed connection that turns out ended resends the request
        // whole, this part included.
        bool ended = false;
        const int result = sendBytes(soap, data, n, ended);
        // If the second of two parts fails, the copy holds both and both go out again; if the
        // first fails, the runtime goes on with the second on the new connection. A time-out or
        // wake is not retried.
        return result == SOAP_OK || (ended && resendOnNewConnection(soap)) ? SOAP_OK : result;
    }

    // All n bytes; SOAP_EOF with ended set when the connection ended or
    // failed, with ended clear when a wait ended (time-out, wake).
    static int sendBytes(struct soap* soap, const char* data, size_t n, bool& ended) {
        const int fd = soap->socket;
        while (n > 0) {
            ssize_t r;
            short events = POLLOUT;
            if (soap->ssl != nullptr) {
                ERR_clear_error();
                int w;
                {
                    SigpipeGuard guard;
                    // SSL_write takes an int length, so larger data needs several rounds. After
                    // WANT_READ or WANT_WRITE, OpenSSL expects the same data again; data and n
                    // move only once bytes were accepted.
                    w = SSL_write(soap->ssl, data, n > 0x7fffffff ? 0x7fffffff : static_cast<int>(n));
                }
                if (w > 0) {
                    r = w;
                } else {
                    int e = SSL_get_error(soap->ssl, w);
                    if (e != SSL_ERROR_WANT_READ && e != SSL_ERROR_WANT_WRITE) {
                        ended = true;
                        return SOAP_EOF;
                    }
                    events = e == SSL_ERROR_WANT_READ ? POLLIN : POLLOUT;
                    r = -1;
                }
            } else {
                // MSG_NOSIGNAL does for plain sockets what SigpipeGuard does for TLS: a closed
                // connection gives EPIPE instead of a signal.
                r = ::send(fd, data, n, MSG_NOSIGNAL);
                if (r < 0 && errno == EINTR) {
                    continue;
                }
                if (r < 0 && errno != EAGAIN && errno != EWOULDBLOCK) {
                    soap->errnum = errno;
                    ended = true;
                    return SOAP_EOF;
                }
            }
            if (r > 0) {
                data += r;
                n -= static_cast<size_t>(r);
                continue;
            }
            if (wait(soap, fd, events, soap->send_timeout) != WaitResult::Ready) {
                return SOAP_EOF;
            }
        }
        return SOAP_OK;
    }

    static size_t recv(struct soap* soap, char* buffer, size_t n) {
        // A stream set on the context, as SoapBindings::readNormalisedRoot does, replaces the
        // network; 0 bytes mark its end.
        if (soap->is != nullptr) {
            soap->is->read(buffer, static_cast<std::streamsize>(n));
            return static_cast<size_t>(soap->is->gcount());
        }
        SoapSession* self = owner(soap);
        for (;;) {
            bool ended = false;
            const size_t received = receiveBytes(soap, buffer, n, ended);
            // One byte counted here rules out a resend. After a resend the loop reads from the new
            // connection, which is not retried, so it goes round at most once more.
            self->replyBytes_ += received;
            // The end of the stream or a reset, not a time-out or a wake.
            if (received > 0 || !ended || !resendOnNewConnection(soap)) {
                return received;
            }
        }
    }

    // Up to n bytes; 0 with ended set when the connection ended or failed,
    // 0 with ended clear when the wait for data ended (time-out, wake).
    static size_t receiveBytes(struct soap* soap, char* buffer, size_t n, bool& ended) {
        const int fd = soap->socket;
        for (;;) {
            // Checked here and not only in wait(): a printer that keeps trickling bytes may have
            // data ready each time, so that wait() and recv_timeout never come into play.
            if (requestExpired(soap)) {
                return 0;
            }
            short events = POLLIN;
            if (soap->ssl != nullptr) {
                ERR_clear_error();
                int r;
                {
                    // A read may write too (alerts, key updates).
                    SigpipeGuard guard;
                    // Reading comes before waiting because OpenSSL may already hold decrypted
                    // bytes that poll() cannot see on the socket; waiting first could block
                    // although data is there.
                    r = SSL_read(soap->ssl, buffer, n > 0x7fffffff ? 0x7fffffff : static_cast<int>(n));
                }
                if (r > 0) {
                    return static_cast<size_t>(r);
                }
                int e = SSL_get_error(soap->ssl, r);
                if (e != SSL_ERROR_WANT_READ && e != SSL_ERROR_WANT_WRITE) {
                    ended = true;
                    return 0;
                }
                events = e == SSL_ERROR_WANT_READ ? POLLIN : POLLOUT;
            } else {
                ssize_t r = ::recv(fd, buffer, n, 0);
                if (r > 0) {
                    return static_cast<size_t>(r);
                }
                if (r == 0) {
                    ended = true;
                    return 0;
                }
                if (errno == EINTR) {
                    continue;
                }
                if (errno != EAGAIN && errno != EWOULDBLOCK) {
                    soap->errnum = errno;
                    ended = true;
                    return 0;
                }
            }
            if (wait(soap, fd, events, soap->recv_timeout) != WaitResult::Ready) {
                return 0;
            }
        }
    }
};

SoapSession::SoapSession(uint64_t timeoutMicroseconds, ConnectionCache* cache, int kind)
    : soap_(soap_new()),
      timeout_(timeoutMicroseconds),
      cache_(cache),
      kind_(kind),
      wakeFd_(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)),
      sslConfigured_(false),
      woken_(false),
      handshakes_(0),
      resumedHandshakes_(0),
      port_(0),
      tls_(false),
      verified_(false),
      reused_(false),
      resent_(false),
      replyBytes_(0),
      hasRequestDeadline_(false),
      deadlineLogged_(false),
      previousParseHeader_(nullptr) {
    if (!wakeFd_.valid()) {
        logCore("Error creating soap self pipe.", "", kLogError);
    }
    soap_->user = this;
    SoapSessionIo::install(soap_);
    setTimeOut(timeoutMicroseconds);
    // Plain documents never use id/href references: do not resolve them.
    soap_set_imode(soap_, SOAP_XML_IGNORENS | SOAP_XML_TREE | SOAP_C_UTFSTRING);
    soap_set_omode(soap_, SOAP_C_UTFSTRING);
    // Sets the flag for input and output alike; without it the runtime would ask the printer to
    // close after the reply.
    if (keepsConnections()) {
        soap_set_mode(soap_, SOAP_IO_KEEPALIVE);
    }
    // Bounds for the parser: a reply beyond one of them ends in a runtime error instead of using
    // up memory. SoapBindings also passes maxlevel to its normaliser.
    soap_->maxlevel = kMaxLevel;
    soap_->maxoccurs = kMaxOccurs;
    soap_->maxlength = kMaxLength;
    soap_->recv_maxlength = kMaxReply;
    UserAgentOverride::registerOn(soap_, kUserAgent);
}

SoapSession::~SoapSession() {
    // Objects and data owned by the context go first, while it is still usable. Closing may hand
    // the TLS session to the cache, so the cache must outlive this session.
    soap_destroy(soap_);
    soap_end(soap_);
    SoapSessionIo::close(soap_);
    soap_done(soap_);
    soap_free(soap_);
}

void SoapSession::setTimeOut(uint64_t timeoutMicroseconds) {
    timeout_ = timeoutMicroseconds;
    // From one second up, fractions are dropped: 2500000 becomes 2. Below that the branch uses
    // microseconds: 500000 becomes -500000, which timeoutMilliseconds turns into 500 ms. The cast
    // there cannot overflow, as the value is under 1000000.
    const uint64_t seconds = timeoutMicroseconds / 1000 / 1000;
    int value = seconds > 0x7fffffffULL ? 0x7fffffff : static_cast<int>(seconds);
    if (value <= 0) {
        logCore("SoapSession::setTimeOut - Time out is 0!!!", "", kLogError);
        // The runtime reads a negative time-out as microseconds: keep the
        // request bounded instead of disabling the time-outs.
        value = -static_cast<int>(timeoutMicroseconds);
    }
    soap_->recv_timeout = value;
    soap_->send_timeout = value;
    soap_->connect_timeout = value;
}

uint64_t SoapSession::requestDeadlineMilliseconds() const {
    // Connect, send and receive time-outs summed; at least one millisecond
    // for any time-out at all.
    const uint64_t milliseconds = timeout_ / 1000;
    // 2500000 microseconds give 3 * 2500 = 7500 ms; 500 microseconds give 3 ms rather than 0,
    // because open takes 0 as no deadline at all.
    return timeout_ == 0 ? 0 : 3 * (milliseconds > 0 ? milliseconds : 1);
}

// Returns 0 on success, otherwise the error code from TlsClientContext. Until it has succeeded
// once, open refuses https endpoints; a failure changes nothing, so it can be called again.
int SoapSession::configSoapSSL() {
    const std::string host = soap_->host;
    if (sslConfigured_) {
        logCore("qmowsSession::configSoapSSL : Soap instance already configured to work with SSL.", host,
                kLogInfo);
        return 0;
    }
    // Each new connection takes the set-up of the settings as they are then;
    // this one only checks that the settings can be used now.
    int result = 0;
    if (!TlsClientContext::current(result)) {
        logCore(
            "qmowsSession::configSoapSSL : soap_ssl_client_context failed, error = " + std::to_string(result),
            host, kLogError);
        return result;
    }
    sslConfigured_ = true;
    return 0;
}

bool SoapSession::keepsConnections() const {
    return cache_ != nullptr && kind_ != ConnectionCache::kNoKind;
}

void SoapSession::finishExchange(bool replyConsumed) {
    if (!soap_valid_socket(soap_->socket)) {
        return;
    }
    // Bytes read ahead of the reply's end would start the next reply.
    const bool nothingLeft = soap_->bufidx >= soap_->buflen;
    // Kept only if the reply was read to its end, keep-alive still holds and no wake came;
    // otherwise the next request could begin inside an old reply. Over TLS the connection must be
    // verified, because open marks a borrowed one as verified without checking again.
    if (replyConsumed && nothingLeft && keepsConnections() && soap_->keep_alive != 0 && !woken_.load() &&
        (!tls_ || verified_)) {
        if (tls_) {
            cache_->keepSession(soap_->ssl, peer_, port_);
        }
        std::unique_ptr<KeptConnection> kept(
            new KeptConnection(UniqueFd(soap_->socket), UniqueSsl(soap_->ssl), peer_, port_));
        // The kept connection owns both now. Clearing them before giveBack keeps close and the
        // destructor from closing what another request may be using.
        soap_->socket = SOAP_INVALID_SOCKET;
        soap_->ssl = nullptr;
        verified_ = false;
        cache_->giveBack(kind_, tls_, std::move(kept));
        return;
    }
    SoapSessionIo::close(soap_);
}

std::string SoapSession::getErrorText() const {
    const int e = soap_->error;
    const char* prefix = " (soap unknown error = ";
    // Only the wording depends on the group, the number is shown in each case: 404 gives " (soap
    // http error = 404)", 7 the unknown form.
    switch (e) {
        case 3:
        case 4:
        case 5:
        case 6:
        case 9:
        case 23:
        case 24:
        case 25:
        case 26:
        case 42:
        case 43:
        case 44:
        case 45:
        case 46:
        case 50:
        case 51:
        case 52:
            prefix = " (soap xml error = ";
            break;
        case -1:
        case 28:
            prefix = " (soap tcp error = ";
            break;
        case 14:
        case 15:
        case 16:
        case 17:
        case 18:
        case 19:
        case 29:
            prefix = " (soap http error = ";
            break;
        case 30:
            prefix = " (soap ssl error = ";
            break;
        default:
            if (e >= 100 && e <= 599) {
                prefix = " (soap http error = ";
            }
            break;
    }
    return prefix + std::to_string(e) + ")";
}

int SoapSession::receiveHeader(bool& headerReceived, bool& hasBody) {
    // When the runtime returns an HTTP status such as 404 as its error, status holds 404 too, and
    // the header counts as received without a body. A lost connection gives SOAP_EOF, which is
    // outside 100 to 599.
    const int result = soap_begin_recv(soap_);
    hasBody = result == SOAP_OK;
    headerReceived = hasBody || (result == soap_->status && result >= 100 && result <= 599);
    // The printer's session tickets come before its reply: a new connection
    // keeps its session now, so that others waiting for it go on at once.
    if (headerReceived && tls_ && verified_ && !reused_ && cache_ != nullptr && soap_->ssl != nullptr) {
        cache_->keepSession(soap_->ssl, peer_, port_);
    }
    return result;
}

std::string SoapSession::receivedHeaderValue(const char* name) const {
    const size_t nameLength = std::strlen(name);
    size_t start = 0;
    // The first match wins, ignoring case. In "Server: abc" the colon is at 6, and the value
    // starts at 7 less the blank: "abc". The colon test keeps "Server-Id" from matching "Server".
    // An absent header and an empty one both give an empty string.
    while (start < receivedHeader_.size()) {
        size_t end = receivedHeader_.find("\r\n", start);
        if (end == std::string::npos) {
            end = receivedHeader_.size();
        }
        if (end - start > nameLength + 1 &&
            strncasecmp(receivedHeader_.c_str() + start, name, nameLength) == 0 &&
            receivedHeader_[start + nameLength] == ':') {
            size_t value = start + nameLength + 1;
            while (value < end && receivedHeader_[value] == ' ') {
                ++value;
            }
            return receivedHeader_.substr(value, end - value);
        }
        start = end + 2;
    }
    return std::string();
}

// The flag is set before the write, so a thread returning from poll() finds it. One that read the
// flag just before still wakes, because the eventfd is readable when it reaches poll().
void SoapSession::wake() {
    woken_.store(true);
    if (wakeFd_.valid()) {
        uint64_t one = 1;
        // The descriptor is non-blocking, so this does not wait; a write refused for a full
        // counter does no harm, as the eventfd is readable then anyway.
        ssize_t ignored = ::write(wakeFd_.get(), &one, sizeof one);
        (void)ignored;
    }
}
