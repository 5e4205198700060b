/*
 * Keeps idle connections and TLS sessions for reuse, all under one mutex. Connections leave the
 * map through borrow() and enter it through giveBack(), so one in use is not in the map. A new TLS
 * connection goes through useTrust(), resume() and its handshake, then keepSession() on success or
 * dropSession() on failure, and endLead() when it ends. Scopes that discard connections hold a
 * CloseAfterUnlock, and threads waiting in resume() are woken through sessionChanged_.
 */
#include "WS/transport/ConnectionCache.h"

#include "platform/MutexLock.h"
#include "platform/UniqueMutexLock.h"

// Holds the cache's mutex for a scope. The connections given to close() are
// closed when it ends, after the mutex is released: closing one may send a
// TLS close_notify, which no other thread should wait for.
class ZVTL_SCOPED_CAPABILITY ConnectionCache::CloseAfterUnlock {
public:
    explicit CloseAfterUnlock(Mutex& mutex) ZVTL_ACQUIRE(mutex) : mutex_(mutex) { mutex_.lock(); }
    ~CloseAfterUnlock() ZVTL_RELEASE() {
        mutex_.unlock();
        closing_.clear();
    }
    CloseAfterUnlock(const CloseAfterUnlock&) = delete;
    CloseAfterUnlock& operator=(const CloseAfterUnlock&) = delete;

    void close(std::unique_ptr<KeptConnection> connection) { closing_.push_back(std::move(connection)); }

private:
    Mutex& mutex_;
    std::vector<std::unique_ptr<KeptConnection>> closing_;
};

constexpr int ConnectionCache::kNoKind;
constexpr std::chrono::milliseconds ConnectionCache::kIdleLimit;

ConnectionCache::ConnectionCache() : trustContext_(nullptr), closed_(false), idleLimit_(kIdleLimit) {}

bool ConnectionCache::ofCurrentTrust(SSL* ssl) const {
    // Compares the context pointer, not the trust key. The pointer is null until useTrust() runs,
    // so no TLS connection is kept before that.
    return ssl != nullptr && SSL_get_SSL_CTX(ssl) == trustContext_;
}

ConnectionCache::~ConnectionCache() {
    closeAll();
}

void ConnectionCache::takeIdle(CloseAfterUnlock& hold) {
    const KeptConnection::Clock::time_point now = KeptConnection::Clock::now();
    for (auto it = kept_.begin(); it != kept_.end();) {
        if (now - it->second->lastUse() >= idleLimit_) {
            hold.close(std::move(it->second));
            it = kept_.erase(it);
        } else {
            ++it;
        }
    }
}

std::unique_ptr<KeptConnection> ConnectionCache::borrow(int kind, bool tls, int port) {
    // Declared outside the locked scope because the probe below can read from the socket and
    // dropping a dead connection can send; both happen without the mutex.
    std::unique_ptr<KeptConnection> found;
    {
        CloseAfterUnlock hold(mutex_);
        takeIdle(hold);
        auto it = kept_.find(Key(kind, tls, port));
        if (it != kept_.end()) {
            found = std::move(it->second);
            kept_.erase(it);
        }
    }
    if (found && !found->stillOpen()) {
        found.reset();
    }
    return found;
}

void ConnectionCache::giveBack(int kind, bool tls, std::unique_ptr<KeptConnection> connection) {
    CloseAfterUnlock hold(mutex_);
    takeIdle(hold);
    // The port is read before the connection is moved away. If the key is already taken, the
    // earlier connection stays and the new one is closed.
    const Key key(kind, tls, connection->port());
    if (closed_ || kept_.count(key) != 0 || (tls && !ofCurrentTrust(connection->ssl()))) {
        hold.close(std::move(connection));
        return;
    }
    kept_[key] = std::move(connection);
}

void ConnectionCache::useTrust(const std::string& trustKey, const SSL_CTX* context) {
    CloseAfterUnlock hold(mutex_);
    // Set even when the key is unchanged: the same trust can come with a new context, and
    // ofCurrentTrust() has to compare with the latest.
    trustContext_ = context;
    if (trustKey == trustKey_) {
        return;
    }
    trustKey_ = trustKey;
    sessions_.clear();
    for (auto it = kept_.begin(); it != kept_.end();) {
        // The second key field is the tls flag, so plain connections outlive a change of trust.
        if (std::get<1>(it->first)) {
            hold.close(std::move(it->second));
            it = kept_.erase(it);
        } else {
            ++it;
        }
    }
}

void ConnectionCache::resume(SSL* ssl, const std::string& peer, int port,
                             std::chrono::steady_clock::time_point deadline) {
    const auto key = std::make_pair(peer, port);
    UniqueMutexLock lock(mutex_);
    // Waiting ends early when the cache is closed, a session has arrived, or nobody leads. With no
    // lead at the start, the first caller passes straight through and becomes the lead below.
    lock.waitUntil(sessionChanged_, deadline, [this, &key]() ZVTL_REQUIRES(mutex_) {
        return closed_ || sessions_.count(key) != 0 || leads_.count(key) == 0;
    });
    auto it = sessions_.find(key);
    if (it == sessions_.end()) {
        // After a timeout another handshake may still lead; ssl then goes on without a session and
        // does not replace that lead.
        if (!closed_ && leads_.count(key) == 0) {
            leads_[key] = ssl;
        }
        return;
    }
    // A copy per connection: OpenSSL changes a connection's session (new
    // tickets), and no session object is ever shared between threads.
    Session copy(SSL_SESSION_dup(it->second.get()));
    if (copy) {
        // SSL_set_session takes its own reference, so copy may be freed at the end of its scope.
        SSL_set_session(ssl, copy.get());
    }
}

void ConnectionCache::keepSession(SSL* ssl, const std::string& peer, int port) {
    const auto key = std::make_pair(peer, port);
    // A copy: a connection that fails later marks its own session as not
    // resumable, which must not reach the one kept here.
    SSL_SESSION* current = SSL_get_session(ssl);
    Session session(current != nullptr && SSL_SESSION_is_resumable(current) == 1 ? SSL_SESSION_dup(current)
                                                                                 : nullptr);
    {
        MutexLock guard(mutex_);
        if (session && ofCurrentTrust(ssl)) {
            sessions_[key] = std::move(session);
            leads_.erase(key);
        } else {
            auto lead = leads_.find(key);
            // Without a session to keep, only the lead's own result matters to the waiters; for
            // another connection nothing has changed, so nobody is woken.
            if (lead == leads_.end() || lead->second != ssl) {
                return;
            }
            leads_.erase(lead);
        }
    }
    sessionChanged_.notify_all();
}

void ConnectionCache::dropSession(const std::string& peer, int port) {
    {
        MutexLock guard(mutex_);
        const auto key = std::make_pair(peer, port);
        sessions_.erase(key);
        // The lead goes whoever holds it, so a waiter can lead the next handshake.
        leads_.erase(key);
    }
    sessionChanged_.notify_all();
}

void ConnectionCache::endLead(const SSL* ssl) {
    {
        MutexLock guard(mutex_);
        bool found = false;
        // Searched by value, since the caller passes just ssl; the pointer is compared and not
        // dereferenced.
        for (auto it = leads_.begin(); it != leads_.end();) {
            if (it->second == ssl) {
                it = leads_.erase(it);
                found = true;
            } else {
                ++it;
            }
        }
        if (!found) {
            return;
        }
    }
    sessionChanged_.notify_all();
}

void ConnectionCache::closeAll() {
    {
        CloseAfterUnlock hold(mutex_);
        // Not reset anywhere, so a later giveBack() closes what it gets and resume() no longer
        // waits.
        closed_ = true;
        for (auto& entry : kept_) {
            hold.close(std::move(entry.second));
        }
        kept_.clear();
    }
    sessionChanged_.notify_all();
}

void ConnectionCache::setIdleLimit(std::chrono::milliseconds limit) {
    MutexLock guard(mutex_);
    idleLimit_ = limit;
}

size_t ConnectionCache::keptConnections() {
    MutexLock guard(mutex_);
    return kept_.size();
}

size_t ConnectionCache::keptSessions() {
    MutexLock guard(mutex_);
    return sessions_.size();
}
