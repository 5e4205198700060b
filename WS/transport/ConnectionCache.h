// The connections and TLS sessions of one printer that outlive the contexts
// which use them. A context of a kind that keeps its connection (the polling
// trees, each kind of on-demand tree) borrows the connection kept for its
// kind, scheme and port when it connects, and gives it back when its reply
// has been read whole; so there is at most one kept connection per kind and
// per scheme and port, and an HTTPS connection never serves an HTTP request or
// the reverse. A connection unused for the idle limit (60 s) is closed at the
// next borrow or give-back; closeAll() closes them all (a disconnect or a
// stopped session) and from then on nothing is kept.
//
// Every new HTTPS connection resumes the TLS session kept for the printer's
// address and port, if there is one. While there is none, one connection's
// handshake leads: others to that address and port wait (bounded) until it
// has kept its session, failed or ended, so that contexts connecting at once
// to a new printer make one full handshake between them. A session is kept
// only from a connection whose handshake was verified; it is dropped when a
// handshake to that address and port fails, and all sessions and kept HTTPS
// connections are dropped when the trust (the settings "CAFile" / "CAPath")
// is no longer the one they were verified with.
//
// New connections are opened by the contexts themselves over the network,
// unless a connector was set (tests and fuzz targets): then every new
// connection of the printer's contexts comes from it instead.
//
// Threads: any thread (the updater thread, client threads of the on-demand
// trees, plain requests, a stopping thread). mutex_ guards kept_, sessions_,
// leads_, trustKey_, trustContext_, closed_ and idleLimit_ (checked by
// clang); sessionChanged_ is notified when a session is kept or dropped, a
// lead ends or closeAll() runs. The connections taken out under mutex_ are
// closed after it is released (CloseAfterUnlock). It takes no other lock
// while holding mutex_. The connector is set before the first request and
// not changed afterwards (read without a lock).
#ifndef ZVTL_WS_CONNECTIONCACHE_H
#define ZVTL_WS_CONNECTIONCACHE_H

#include <openssl/ssl.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "WS/transport/KeptConnection.h"
#include "platform/Mutex.h"
#include "platform/ThreadAnnotations.h"
#include "platform/UniqueFd.h"

class ConnectionCache {
public:
    // The kind of a context that never keeps its connection (plain requests).
    static constexpr int kNoKind = -1;
    static constexpr std::chrono::milliseconds kIdleLimit{60000};

    // Opens a connection to host and port for a context: a connected,
    // non-blocking stream descriptor, or an empty one (errno set) when the
    // printer cannot be reached.
    using Connector = std::function<UniqueFd(const char* host, int port)>;

    ConnectionCache();
    ~ConnectionCache();
    ConnectionCache(const ConnectionCache&) = delete;
    ConnectionCache& operator=(const ConnectionCache&) = delete;

    // The connection kept for kind, scheme and port when it is still open,
    // else null (a closed one is dropped).
    std::unique_ptr<KeptConnection> borrow(int kind, bool tls, int port);
    // Keeps the connection for kind, scheme and port; it is closed instead
    // after closeAll(), or when one is kept there already.
    void giveBack(int kind, bool tls, std::unique_ptr<KeptConnection> connection);

    // Before a new HTTPS connection: the trust it is verified with (its key
    // and the OpenSSL context of that trust). Sessions and kept HTTPS
    // connections of another trust are dropped, and none made under another
    // one is kept later.
    void useTrust(const std::string& trustKey, const SSL_CTX* context);
    // Before ssl's handshake: sets the session kept for the printer's
    // address and port on ssl. When there is none and another connection's
    // handshake there leads, waits until deadline at most for its session;
    // when none leads, ssl's handshake leads until its session is kept, the
    // address's session dropped, or endLead(ssl).
    void resume(SSL* ssl, const std::string& peer, int port, std::chrono::steady_clock::time_point deadline);
    // Keeps ssl's session for the address and port when it can be resumed;
    // only for a connection whose handshake was verified.
    void keepSession(SSL* ssl, const std::string& peer, int port);
    void dropSession(const std::string& peer, int port);
    // ssl's connection ends: a handshake it led no longer holds others up.
    void endLead(const SSL* ssl);

    void closeAll();
    // For tests only, before the first request: new connections come from
    // connector instead of the network.
    void setConnectorForTesting(Connector connector) { connector_ = std::move(connector); }
    // The connector set, or an empty one (the network).
    const Connector& connector() const { return connector_; }
    void setIdleLimit(std::chrono::milliseconds limit);

    size_t keptConnections();
    size_t keptSessions();

private:
    using Key = std::tuple<int, bool, int>;
    struct SessionFree {
        void operator()(SSL_SESSION* session) const { SSL_SESSION_free(session); }
    };
    using Session = std::unique_ptr<SSL_SESSION, SessionFree>;
    class CloseAfterUnlock;

    // True when ssl was made with the context of the trust last used.
    bool ofCurrentTrust(SSL* ssl) const ZVTL_REQUIRES(mutex_);
    // Hands the connections idle for longer than the limit to hold.
    void takeIdle(CloseAfterUnlock& hold) ZVTL_REQUIRES(mutex_);

    Mutex mutex_;
    std::map<Key, std::unique_ptr<KeptConnection>> kept_ ZVTL_GUARDED_BY(mutex_);
    std::map<std::pair<std::string, int>, Session> sessions_ ZVTL_GUARDED_BY(mutex_);
    // The connection whose handshake leads, per address and port.
    std::map<std::pair<std::string, int>, const SSL*> leads_ ZVTL_GUARDED_BY(mutex_);
    std::condition_variable sessionChanged_;
    std::string trustKey_ ZVTL_GUARDED_BY(mutex_);
    const SSL_CTX* trustContext_ ZVTL_GUARDED_BY(mutex_);
    bool closed_ ZVTL_GUARDED_BY(mutex_);
    std::chrono::milliseconds idleLimit_ ZVTL_GUARDED_BY(mutex_);
    Connector connector_;
};

#endif
