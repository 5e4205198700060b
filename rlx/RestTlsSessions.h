// The TLS sessions of one printer's REST requests: a libcurl share of SSL
// sessions, so that a request's new connection resumes the session an
// earlier verified handshake made instead of making a full one. Sessions
// belong to one trust: when the trust changes, the next request gets a new,
// empty share, so a session made under other certificate authorities is
// never resumed.
//
//   std::shared_ptr<CURLSH> share = sessions.forTrust(trust->key());
//   curl_easy_setopt(handle, CURLOPT_SHARE, share.get());  // kept until the handle is cleaned up
//
// Threads: forTrust may run on several threads at once (a mutex guards the
// current share); libcurl locks the share's data through this class's lock
// callbacks, so requests on several threads may use one share.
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

    // The share for that trust key: the current one while the key is the
    // same, else a new one. Null when libcurl cannot make a share (requests
    // then go without one). A caller keeps the pointer until every handle
    // that uses the share is cleaned up.
    std::shared_ptr<CURLSH> forTrust(const std::string& trustKey);

private:
    std::mutex mutex_;
    std::string trustKey_;          // guarded by mutex_
    std::shared_ptr<CURLSH> share_;  // guarded by mutex_
};

}  // namespace trevisk
}  // namespace rlx
}  // namespace ws
}  // namespace quarn

#endif
