// The TLS sessions of one printer's REST requests: a libcurl share of SSL
// sessions, so that a request's new connection resumes the session an
// earlier verified handshake made instead of making a full one. Sessions
// belong to one trust: when the trust changes, the next request gets a new,
// empty share, so a session made under other certificate authorities is
// never resumed. One request at a time holds the share: OpenSSL must not
// resume one session on two connections at once, so a request that overlaps
// another makes a full handshake of its own.
//
//   std::shared_ptr<CURLSH> share = sessions.forTrust(trust->key());
//   if (share) curl_easy_setopt(handle, CURLOPT_SHARE, share.get());  // kept until the handle is cleaned up
//
// Threads: forTrust may run on several threads at once (a mutex guards the
// current share and its lease); the request holding the lease may run on any
// thread, and libcurl locks the share's data through this class's callbacks.
#ifndef ZVTL_RLX_RESTTLSSESSIONS_H
#define ZVTL_RLX_RESTTLSSESSIONS_H

#include <curl/curl.h>

#include <memory>
#include <mutex>
#include <string>

namespace quarn {
namespace ws {
namespace rlx {
namespace trevisk {

class RestTlsSessions {
public:
    RestTlsSessions() = default;
    RestTlsSessions(const RestTlsSessions&) = delete;
    RestTlsSessions& operator=(const RestTlsSessions&) = delete;

    // The share for that trust key, leased to the caller until it lets go of
    // the pointer: the current one while the key is the same, else a new one.
    // Null while another request holds it, or when libcurl cannot make a
    // share (the request then goes without one). A caller keeps the pointer
    // until the handle that uses the share is cleaned up.
    std::shared_ptr<CURLSH> forTrust(const std::string& trustKey);

private:
    struct Share;
    static std::shared_ptr<Share> makeShare();
    static void lockShare(CURL*, curl_lock_data data, curl_lock_access, void* share);
    static void unlockShare(CURL*, curl_lock_data data, void* share);

    std::mutex mutex_;
    std::string trustKey_;          // guarded by mutex_
    std::shared_ptr<Share> share_;  // guarded by mutex_
};

}  // namespace trevisk
}  // namespace rlx
}  // namespace ws
}  // namespace quarn

#endif
