// One gSOAP runtime context, used as a plain XML-over-HTTP(S) client: time-
// outs, namespace-ignoring UTF-8 parsing with bounded limits, the User-Agent
// override, TLS with certificate and host verification, and a wake-up
// descriptor that ends every wait of a request in flight.
//
// A context given a connection cache and a kind that keeps its connection
// speaks HTTP/1.1 keep-alive: it borrows the connection kept for its kind,
// scheme and port when it connects and gives it back after a reply read whole
// (finishExchange). A GET whose kept connection turns out closed by the
// printer before any byte of the reply arrived is sent once more on a new
// connection; nothing else is ever sent twice. Every context given a cache
// resumes the printer's TLS session on a new HTTPS connection and keeps the
// session of a verified handshake there.
//
// The context's socket I/O (connect, TLS handshake, send, receive) runs
// through our own hooks, which wait on the data socket and on the wake-up
// eventfd together (a new connection comes from the cache's connector when
// one is set); wake() makes that eventfd readable for good, so the
// current wait and every later one of this context fail at once. The eventfd
// is closed only by the destructor, so a concurrent wake() never touches a
// reused descriptor. Every wait is also bounded by the request's own limit
// (see setTimeOut), and no write, TLS ones included, raises SIGPIPE in the
// client's process when a printer drops its end.
//
// Threads: one thread at a time uses the context (the request's thread);
// wake() may be called from any thread (a stopping session).
#ifndef ZVTL_WS_SOAPSESSION_H
#define ZVTL_WS_SOAPSESSION_H

#include <atomic>
#include <chrono>
#include <cstdint>
#include <string>

#include "WS/transport/ConnectionCache.h"
#include "platform/UniqueFd.h"

struct soap;

class SoapSession {
public:
    // Parser limits set on every context: far above any real document, low
    // enough that a hostile reply cannot exhaust the process.
    static constexpr unsigned int kMaxLevel = 64;
    static constexpr size_t kMaxOccurs = 100000;
    static constexpr long kMaxLength = 1L << 20;
    static constexpr uint64_t kMaxReply = 16ULL << 20;

    // cache may be null (no kept connections, no TLS resumption); kind is
    // the context's kind of kept connection, or ConnectionCache::kNoKind.
    explicit SoapSession(uint64_t timeoutMicroseconds, ConnectionCache* cache = nullptr,
                         int kind = ConnectionCache::kNoKind);
    ~SoapSession();
    SoapSession(const SoapSession&) = delete;
    SoapSession& operator=(const SoapSession&) = delete;

    // Receive, send and connect time-outs. Below one second the whole-second
    // value would be 0, which the runtime reads as "no time-out": that is
    // logged, and the exact value is applied in microseconds instead.
    // Each wait is bounded by them; a whole request (from its connect to the
    // last byte of the reply) by the three summed, so a printer that sends a
    // byte now and then cannot hold a request for ever, while a slow but
    // steady large reply still completes.
    void setTimeOut(uint64_t timeoutMicroseconds);
    // The bound of a whole request, in milliseconds (0: none).
    uint64_t requestDeadlineMilliseconds() const;
    uint64_t getTimeOut() const { return timeout_; }

    // Sets the context up as a verifying TLS client (CA from the settings
    // "CAFile" / "CAPath", else the platform's store). 0 on success. Each new
    // HTTPS connection verifies with the settings as they are then.
    int configSoapSSL();
    bool isSslConfigured() const { return sslConfigured_; }

    // The last runtime error, classified, e.g. " (soap tcp error = 28)".
    std::string getErrorText() const;

    // Ends the current and every later wait of this context.
    void wake();
    bool wasWoken() const { return woken_.load(); }

    struct soap* soap() const {
        return soap_;
    }

    // Why the last connect refused the printer's certificate (the
    // verifier's reason), or empty when it did not.
    const std::string& refusedCertificate() const { return refusedCertificate_; }

    // TLS handshakes completed on this context, and how many of them resumed
    // a session (for tests and benchmarks).
    unsigned int handshakes() const { return handshakes_; }
    unsigned int resumedHandshakes() const { return resumedHandshakes_; }

    // Ends the current exchange's use of the connection: gives it back to the
    // cache when the context keeps its connection, the printer keeps it open,
    // the reply was read whole (replyConsumed) and nothing is left unread;
    // otherwise closes it.
    void finishExchange(bool replyConsumed);

    // Reads the reply header. The runtime reports a reply it reads no body
    // for (an empty 200, 202 Accepted, 204) by its status code: that counts as
    // a received header here, with an empty body. Returns the runtime's result
    // (0, or the status, or an error) and sets headerReceived and hasBody.
    int receiveHeader(bool& headerReceived, bool& hasBody);

    // The header lines of the last reply ("Name: value\r\n" each), as the
    // runtime parsed them, and the value of one of them (case-insensitive).
    const std::string& receivedHeader() const { return receivedHeader_; }
    std::string receivedHeaderValue(const char* name) const;

private:
    friend class SoapSessionIo;

    bool keepsConnections() const;

    struct soap* soap_;
    uint64_t timeout_;
    ConnectionCache* const cache_;
    const int kind_;
    const UniqueFd wakeFd_;
    bool sslConfigured_;
    std::atomic<bool> woken_;
    unsigned int handshakes_;
    unsigned int resumedHandshakes_;
    // The current connection (request thread only): the printer's address
    // and port it goes to, whether it is HTTPS with a verified handshake,
    // whether it was borrowed from the cache, and for a borrowed one the
    // request bytes sent on it, the reply bytes received and whether the
    // request was sent once more already.
    std::string peer_;
    int port_;
    bool tls_;
    bool verified_;
    bool reused_;
    bool resent_;
    size_t replyBytes_;
    std::string sent_;
    std::string receivedHeader_;
    std::string refusedCertificate_;
    // The current request's end (set when it connects) and whether its
    // passing was logged; request thread only.
    std::chrono::steady_clock::time_point requestDeadline_;
    bool hasRequestDeadline_;
    bool deadlineLogged_;
    int (*previousParseHeader_)(struct soap*, const char*, const char*);
};

#endif
