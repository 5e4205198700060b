/*
 * Gives one gSOAP context its own socket layer, so that connecting, TLS handshakes, sending and
 * receiving can time out or be interrupted by wake(). The constructor stores the session in the
 * context's user pointer and installs the hooks, which find their session through it. When a
 * socket is not ready, the hooks go through wait(), which polls it together with the session's
 * eventfd. configSoapSSL() has to succeed before an https endpoint can be opened. The request
 * deadline set in open() limits the waits on top of each step's own time-out.
 */
#include "WS/SoapSession.h"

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
#include <mutex>
#include <ostream>

#include "WS/UserAgentOverride.h"
#include "printer/core/CoreLog.h"
#include "printer/core/RegistrySettings.h"
#include "stdsoap2.h"

namespace {

const char kUserAgent[] = "ZVNevaloft/5.1";

enum class WaitResult { Ready, TimedOut, Woken, Failed };

// Milliseconds for poll() from a runtime time-out (seconds when positive,
// microseconds when negative, none when 0).
int timeoutMilliseconds(int runtimeTimeout) {
    if (runtimeTimeout > 0) {
        return runtimeTimeout >= 2147483 ? 2147483647 : runtimeTimeout * 1000;
    }
    if (runtimeTimeout < 0) {
        // Widened first, so that the most negative int can be negated. Microseconds round up,
        // since a time-out of 0 ms would not wait at all: -250000 gives 250 and -1 gives 1.
        long long us = -static_cast<long long>(runtimeTimeout);
        return static_cast<int>((us + 999) / 1000);
    }
    return -1;
}

// OpenSSL writes to the socket with write(): a printer that has closed its
// end would kill the whole client process with SIGPIPE. While one of these
// guards lives, SIGPIPE is blocked on the calling thread; one raised by the
// guarded call is consumed before the old mask comes back (the process's
// own handling of SIGPIPE is never touched).
class SigpipeGuard {
public:
    SigpipeGuard() {
        sigemptyset(&pipe_);
        sigaddset(&pipe_, SIGPIPE);
        sigset_t pending;
        sigemptyset(&pending);
        // A SIGPIPE that is already pending was not raised by the guarded call. Pending signals of
        // one kind do not add up, so the destructor could not tell the two apart and leaves it
        // pending.
        pendingBefore_ = sigpending(&pending) == 0 && sigismember(&pending, SIGPIPE) == 1;
        blocked_ = pthread_sigmask(SIG_BLOCK, &pipe_, &previous_) == 0;
    }
    ~SigpipeGuard() {
        if (!blocked_) {
            return;
        }
        sigset_t pending;
        sigemptyset(&pending);
        if (!pendingBefore_ && sigpending(&pending) == 0 && sigismember(&pending, SIGPIPE) == 1) {
            // The zero time-out takes the pending signal without waiting; only an interruption
            // repeats the call. This has to happen before the old mask returns, as an unblocked
            // SIGPIPE would be delivered at once.
            const struct timespec none = {0, 0};
            while (sigtimedwait(&pipe_, nullptr, &none) < 0 && errno == EINTR) {
            }
        }
        pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
    }
    SigpipeGuard(const SigpipeGuard&) = delete;
    SigpipeGuard& operator=(const SigpipeGuard&) = delete;

private:
    sigset_t pipe_;
    sigset_t previous_;
    bool pendingBefore_ = false;
    bool blocked_ = false;
};

void initialiseTlsOnce() {
    static std::once_flag once;
    std::call_once(once, [] { soap_ssl_init(); });
}

}  // namespace

// The context's socket hooks. Every wait polls the data socket and the
// wake-up eventfd together.
class SoapSessionIo {
public:
    // Needs soap->user to point to the session already. The header hook in place is saved first,
    // because parseHeader() passes each line on to it; a second install would save parseHeader()
    // itself and make it call itself without end.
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
        // The size is tested before the append, so the line that crosses 8192 bytes is kept whole
        // and later ones are left out. Each line is stored as "key: value" with CR LF, the form
        // that receivedHeaderValue() searches.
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
        // The deadline is a fixed point in time, so progress on the connection does not extend it.
        if (!self->hasRequestDeadline_ || std::chrono::steady_clock::now() < self->requestDeadline_) {
            return false;
        }
        if (!self->deadlineLogged_) {
            self->deadlineLogged_ = true;
            logCore("SoapSession - Time out: the request took longer than its limit of " +
                        std::to_string(self->requestDeadlineMilliseconds()) + " ms",
                    soap->host, LOG_ERROR);
        }
        soap->errnum = 0;
        return true;
    }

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
        // The nearer limit wins: with a step time-out of 5 s and 2 s left of the request, the
        // deadline is 2 s away. For a step without a limit the start value is either replaced here
        // or not used, as bounded is then false.
        if (self->hasRequestDeadline_ && (limit < 0 || self->requestDeadline_ < deadline)) {
            deadline = self->requestDeadline_;
        }
        const bool bounded = limit >= 0 || self->hasRequestDeadline_;
        for (;;) {
            int remaining = -1;
            if (bounded) {
                // Worked out again on each pass, so interruptions by signals do not lengthen the
                // wait. Adding 999 microseconds rounds up: 1.2 ms left polls for 2 ms instead of
                // ending early.
                auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                    deadline - std::chrono::steady_clock::now() + std::chrono::microseconds(999));
                remaining = left.count() < 0 ? 0 : static_cast<int>(left.count());
            }
            // poll() ignores a negative descriptor, so a session whose eventfd could not be made
            // still waits for its socket and notices a wake-up only through woken_.
            struct pollfd fds[2] = {{fd, events, 0}, {self->wakeFd_, POLLIN, 0}};
            int r = ::poll(fds, 2, remaining);
            if (r < 0) {
                if (errno == EINTR) {
                    continue;
                }
                soap->errnum = errno;
                return WaitResult::Failed;
            }
            // A wake-up wins over a ready socket. The eventfd is not drained here, so it stays
            // readable and ends later waits too.
            if (fds[1].revents != 0 || self->woken_.load()) {
                return WaitResult::Woken;
            }
            if (r == 0) {
                soap->errnum = 0;
                // Called for its log line only, which it writes if the request's deadline has
                // passed and not just the step's time-out.
                requestExpired(soap);
                return WaitResult::TimedOut;
            }
            return WaitResult::Ready;
        }
    }

    // Failure exit of open(). It releases what open() has acquired so far, with null or -1 for
    // what it has not. SSL_free() does not close a descriptor given through SSL_set_fd(), so that
    // is closed separately.
    static SOAP_SOCKET fail(struct soap* soap, int fd, SSL* ssl, int error) {
        if (ssl != nullptr) {
            SSL_free(ssl);
        }
        if (fd >= 0) {
            ::close(fd);
        }
        soap->error = error;
        return SOAP_INVALID_SOCKET;
    }

    static int connectTcp(struct soap* soap, const char* host, int port) {
        struct addrinfo hints;
        std::memset(&hints, 0, sizeof hints);
        hints.ai_family = AF_UNSPEC;
        hints.ai_socktype = SOCK_STREAM;
        struct addrinfo* result = nullptr;
        const std::string service = std::to_string(port);
        if (::getaddrinfo(host, service.c_str(), &hints, &result) != 0 || result == nullptr) {
            soap->errnum = 0;
            return -1;
        }
        int connected = -1;
        for (struct addrinfo* ai = result; ai != nullptr && connected < 0; ai = ai->ai_next) {
            // The socket stays non-blocking after the connect: handshake, send and recv rely on
            // getting control back at once, so that all waiting happens in wait().
            int fd = ::socket(ai->ai_family, ai->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, ai->ai_protocol);
            if (fd < 0) {
                soap->errnum = errno;
                continue;
            }
            int one = 1;
            ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
            int r = ::connect(fd, ai->ai_addr, ai->ai_addrlen);
            if (r < 0 && errno == EINPROGRESS) {
                WaitResult w = wait(soap, fd, POLLOUT, soap->connect_timeout);
                if (w == WaitResult::Ready) {
                    int error = 0;
                    socklen_t length = sizeof error;
                    // Writable only means that the connect has ended; SO_ERROR says how. A refused
                    // connect therefore also arrives here as Ready, and the loop goes on to the
                    // next address.
                    r = ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) == 0 && error == 0 ? 0 : -1;
                    soap->errnum = error;
                } else {
                    r = -1;
                    if (w == WaitResult::Woken) {
                        ::close(fd);
                        // A wake-up gives up the whole connect, whereas a time-out or a refusal
                        // goes on to the next address. The descriptor is closed just before,
                        // because the break skips the close at the end of the loop.
                        break;
                    }
                }
            } else if (r < 0) {
                soap->errnum = errno;
            }
            if (r == 0) {
                connected = fd;
            } else {
                ::close(fd);
            }
        }
        ::freeaddrinfo(result);
        return connected;
    }

    // Keeps the verifier's reason when the handshake failed on the certificate.
    static void noteRefusal(struct soap* soap, SSL* ssl) {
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
        // Succeeds only when host is a literal IP address, which is then compared with the
        // addresses in the certificate. Otherwise host is taken as a DNS name, and only then is it
        // sent as SNI, which does not allow literal addresses.
        if (X509_VERIFY_PARAM_set1_ip_asc(param, host) != 1) {
            if (X509_VERIFY_PARAM_set1_host(param, host, 0) != 1) {
                return false;
            }
            SSL_set_tlsext_host_name(ssl, host);
        }
        for (;;) {
            // SSL_get_error() also looks at the thread's error queue, so entries left by earlier
            // calls would distort its answer.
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
        // SSL_get_verify_result() also gives X509_V_OK when the peer sent no certificate, so the
        // certificate itself is required as well. The call returns a reference of its own, hence
        // the X509_free().
        X509* peer = SSL_get_peer_certificate(ssl);
        bool verified = peer != nullptr && SSL_get_verify_result(ssl) == X509_V_OK;
        if (peer != nullptr) {
            X509_free(peer);
        }
        if (!verified) {
            noteRefusal(soap, ssl);
        }
        return verified;
    }

    static SOAP_SOCKET open(struct soap* soap, const char* endpoint, const char* host, int port) {
        SoapSession* self = owner(soap);
        // What was kept from the previous connection is dropped first. The deadline starts before
        // the connect, so connecting, the handshake and the transfers all count towards it.
        self->receivedHeader_.clear();
        self->refusedCertificate_.clear();
        const uint64_t bound = self->requestDeadlineMilliseconds();
        self->hasRequestDeadline_ = bound > 0;
        self->deadlineLogged_ = false;
        if (bound > 0) {
            self->requestDeadline_ = std::chrono::steady_clock::now() + std::chrono::milliseconds(bound);
        }
        const bool tls = std::strncmp(endpoint, "https:", 6) == 0;
        // A context that is not set up as a verifying TLS client never
        // speaks HTTPS: the try fails like a failed connection.
        if (tls && (!self->sslConfigured_ || soap->ctx == nullptr)) {
            soap->errnum = 0;
            return fail(soap, -1, nullptr, SOAP_SSL_ERROR);
        }
        int fd = connectTcp(soap, host, port);
        if (fd < 0) {
            return fail(soap, -1, nullptr, SOAP_TCP_ERROR);
        }
        if (tls) {
            SSL* ssl = SSL_new(soap->ctx);
            if (ssl == nullptr || !handshake(soap, fd, ssl, host)) {
                return fail(soap, fd, ssl, SOAP_SSL_ERROR);
            }
            // The context gets the SSL object only after a verified handshake. Until then fail()
            // frees it, so close() cannot free it a second time.
            soap->ssl = ssl;
            ++self->handshakes_;
        }
        return fd;
    }

    static int close(struct soap* soap) {
        if (soap->ssl != nullptr) {
            // One non-blocking close_notify; a stalled peer is not waited for.
            SigpipeGuard guard;
            SSL_shutdown(soap->ssl);
            SSL_free(soap->ssl);
            soap->ssl = nullptr;
        }
        if (soap_valid_socket(soap->socket)) {
            ::close(soap->socket);
            soap->socket = SOAP_INVALID_SOCKET;
        }
        return SOAP_OK;
    }

    static int send(struct soap* soap, const char* data, size_t n) {
        if (soap->os != nullptr) {
            soap->os->write(data, static_cast<std::streamsize>(n));
            return soap->os->good() ? SOAP_OK : SOAP_EOF;
        }
        const int fd = soap->socket;
        while (n > 0) {
            ssize_t r;
            short events = POLLOUT;
            if (soap->ssl != nullptr) {
                ERR_clear_error();
                int w;
                {
                    SigpipeGuard guard;
                    // SSL_write() takes an int length, so longer data goes out in pieces. After a
                    // want-read or want-write result it must be repeated with the same data, which
                    // holds because data and n move only on success.
                    w = SSL_write(soap->ssl, data, n > 0x7fffffff ? 0x7fffffff : static_cast<int>(n));
                }
                if (w > 0) {
                    r = w;
                } else {
                    int e = SSL_get_error(soap->ssl, w);
                    if (e != SSL_ERROR_WANT_READ && e != SSL_ERROR_WANT_WRITE) {
                        return SOAP_EOF;
                    }
                    events = e == SSL_ERROR_WANT_READ ? POLLIN : POLLOUT;
                    r = -1;
                }
            } else {
                r = ::send(fd, data, n, MSG_NOSIGNAL);
                if (r < 0 && errno == EINTR) {
                    continue;
                }
                if (r < 0 && errno != EAGAIN && errno != EWOULDBLOCK) {
                    soap->errnum = errno;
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
        if (soap->is != nullptr) {
            soap->is->read(buffer, static_cast<std::streamsize>(n));
            return static_cast<size_t>(soap->is->gcount());
        }
        const int fd = soap->socket;
        for (;;) {
            // Tested on each pass, because with a peer that keeps sending there would be data
            // ready each time and wait(), which also checks the deadline, might not be reached.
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
                    // Reading comes before waiting: OpenSSL may already hold decrypted bytes that
                    // poll() cannot see on the socket.
                    r = SSL_read(soap->ssl, buffer, n > 0x7fffffff ? 0x7fffffff : static_cast<int>(n));
                }
                if (r > 0) {
                    return static_cast<size_t>(r);
                }
                int e = SSL_get_error(soap->ssl, r);
                if (e != SSL_ERROR_WANT_READ && e != SSL_ERROR_WANT_WRITE) {
                    return 0;
                }
                events = e == SSL_ERROR_WANT_READ ? POLLIN : POLLOUT;
            } else {
                ssize_t r = ::recv(fd, buffer, n, 0);
                if (r >= 0) {
                    return static_cast<size_t>(r);
                }
                if (errno == EINTR) {
                    continue;
                }
                if (errno != EAGAIN && errno != EWOULDBLOCK) {
                    soap->errnum = errno;
                    return 0;
                }
            }
            if (wait(soap, fd, events, soap->recv_timeout) != WaitResult::Ready) {
                return 0;
            }
        }
    }
};

SoapSession::SoapSession(uint64_t timeoutMicroseconds)
    : soap_(soap_new()),
      timeout_(timeoutMicroseconds),
      wakeFd_(-1),
      sslConfigured_(false),
      woken_(false),
      handshakes_(0),
      hasRequestDeadline_(false),
      deadlineLogged_(false),
      previousParseHeader_(nullptr) {
    wakeFd_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (wakeFd_ < 0) {
        logCore("Error creating soap self pipe.", "", LOG_ERROR);
    }
    // The hooks reach the session through user, so it is set before they are installed.
    soap_->user = this;
    SoapSessionIo::install(soap_);
    setTimeOut(timeoutMicroseconds);
    // Plain documents never use id/href references: do not resolve them.
    soap_set_imode(soap_, SOAP_XML_IGNORENS | SOAP_XML_TREE | SOAP_C_UTFSTRING);
    soap_set_omode(soap_, SOAP_C_UTFSTRING);
    // Limits on what a reply can make the runtime build. SoapBindings::readRoot() also takes
    // maxlevel as the limit of its own nesting check.
    soap_->maxlevel = kMaxLevel;
    soap_->maxoccurs = kMaxOccurs;
    soap_->maxlength = kMaxLength;
    soap_->recv_maxlength = kMaxReply;
    UserAgentOverride::registerOn(soap_, kUserAgent);
}

SoapSession::~SoapSession() {
    // soap_destroy() deletes the C++ objects and must precede soap_end(), which frees the
    // remaining memory. The connection is closed while the context still holds its socket and SSL
    // object, and the context itself is freed after that.
    soap_destroy(soap_);
    soap_end(soap_);
    SoapSessionIo::close(soap_);
    soap_done(soap_);
    soap_free(soap_);
    if (wakeFd_ >= 0) {
        ::close(wakeFd_);
    }
}

void SoapSession::setTimeOut(uint64_t timeoutMicroseconds) {
    timeout_ = timeoutMicroseconds;
    // Only whole seconds are kept: 1500000 microseconds gives 1, while
    // requestDeadlineMilliseconds() works from the full value. 250000 gives 0 and is stored as
    // -250000, which timeoutMilliseconds() turns into 250 ms.
    const uint64_t seconds = timeoutMicroseconds / 1000 / 1000;
    int value = seconds > 0x7fffffffULL ? 0x7fffffff : static_cast<int>(seconds);
    if (value <= 0) {
        logCore("SoapSession::setTimeOut - Time out is 0!!!", "", LOG_ERROR);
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
    // 5000000 microseconds gives 15000 ms and 400 gives 3 ms. A time-out of 0 gives 0, which
    // open() takes as no deadline.
    return timeout_ == 0 ? 0 : 3 * (milliseconds > 0 ? milliseconds : 1);
}

// Sets up the client context once. open() refuses https until sslConfigured_ is set, which happens
// only at the end of a successful run, so a failed call can be repeated. Returns 0 or the
// runtime's error code.
int SoapSession::configSoapSSL() {
    const std::string host = soap_->host;
    if (sslConfigured_) {
        logCore("qmowsSession::configSoapSSL : Soap instance already configured to work with SSL.", host,
                LOG_INFO);
        return 0;
    }
    initialiseTlsOnce();
    const std::string caFile = readRegistryValue(registryKeyPath(), "CAFile");
    const std::string caPath = readRegistryValue(registryKeyPath(), "CAPath");
    // A configured CA replaces the platform's store instead of adding to it.
    const unsigned short flags =
        SOAP_SSL_DEFAULT | (caFile.empty() && caPath.empty() ? 0 : SOAP_SSL_NO_DEFAULT_CA_PATH);
    int result =
        soap_ssl_client_context(soap_, flags, nullptr, nullptr, caFile.empty() ? nullptr : caFile.c_str(),
                                caPath.empty() ? nullptr : caPath.c_str(), nullptr);
    if (result == SOAP_OK && soap_->ctx == nullptr) {
        result = SOAP_SSL_ERROR;
    }
    if (result != SOAP_OK) {
        logCore(
            "qmowsSession::configSoapSSL : soap_ssl_client_context failed, error = " + std::to_string(result),
            host, LOG_ERROR);
        return result;
    }
    if (caFile.empty() && caPath.empty()) {
        SSL_CTX_set_default_verify_paths(soap_->ctx);
    }
    sslConfigured_ = true;
    return 0;
}

std::string SoapSession::getErrorText() const {
    // Sorts the error code into a group by its number and keeps the number in the text: 404 gives
    // " (soap http error = 404)" and 2 gives " (soap unknown error = 2)". The leading blank lets
    // it follow a message directly.
    const int e = soap_->error;
    const char* prefix = " (soap unknown error = ";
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
    const int result = soap_begin_recv(soap_);
    hasBody = result == SOAP_OK;
    // An HTTP error status counts as a header without a body: result 404 with status 404 sets
    // headerReceived but not hasBody. A failure such as -1 sets neither.
    headerReceived = hasBody || (result == soap_->status && result >= 100 && result <= 599);
    return result;
}

std::string SoapSession::receivedHeaderValue(const char* name) const {
    const size_t nameLength = std::strlen(name);
    size_t start = 0;
    while (start < receivedHeader_.size()) {
        size_t end = receivedHeader_.find("\r\n", start);
        if (end == std::string::npos) {
            end = receivedHeader_.size();
        }
        // The length test keeps the colon's index inside the line, and the colon test keeps a name
        // from matching a longer one that begins with it. For "Server", the line "Server: X" has 9
        // characters, more than 7, and its value starts at index 8.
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
    // An absent header and an empty one both give an empty string.
    return std::string();
}

void SoapSession::wake() {
    // The flag goes first, so a thread woken by the eventfd finds it set, and one that has not
    // begun to poll sees the flag or the readable eventfd. A failed write can be ignored because
    // the flag already stands.
    woken_.store(true);
    if (wakeFd_ >= 0) {
        uint64_t one = 1;
        ssize_t ignored = ::write(wakeFd_, &one, sizeof one);
        (void)ignored;
    }
}
