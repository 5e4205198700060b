// HTTPS requests over libcurl's easy interface for the REST client.
//
// Every request gets its own easy handle and connection; the peer is always
// verified against the configured certificate authorities (settings "CAFile"
// and "CAPath", read per request; when either is set they replace libcurl's
// default store). The authorities are loaded once per trust setting
// (RestTrustStore), and a request's connection resumes the TLS session of
// this transport's earlier requests under the same trust (RestTlsSessions). Only https is spoken, redirects
// are never followed, no proxy is used, and a body or header block beyond kMaxReplyBytes ends the transfer. A
// reply shorter than its declared length fails as a partial transfer, also when the length is beyond what
// libcurl counts. The owner's CancellableRetrieval is asked during every transfer; once it answers false
// every transfer fails at once.
//
//   HttpsProtocol transport(&owner);
//   std::string body;
//   ProtocolRequest request("https://127.0.0.5:443/rlx/servicesDiscovery", &body, 5000);
//   bool ok = transport.get(request);
//
// Threads: get, post and put may run on several threads at once; the shared
// state they use is the owner's running flag, the trust store and the
// session share (each guarded by its own class).
#ifndef ZVTL_RLX_HTTPSPROTOCOL_H
#define ZVTL_RLX_HTTPSPROTOCOL_H

#include <cstddef>
#include <cstdint>
#include <string>

#include "rlx/CancellableRetrieval.h"
#include "rlx/IProtocol.h"
#include "rlx/RestTlsSessions.h"

namespace quarn {
namespace ws {
namespace rlx {
namespace trevisk {

class HttpsProtocol : public IProtocol {
public:
    static constexpr size_t kMaxReplyBytes = size_t{16} << 20;

    // owner may be null (nothing cancels the transfers then).
    explicit HttpsProtocol(const CancellableRetrieval* owner);
    virtual ~HttpsProtocol() = default;

    HttpsProtocol(const HttpsProtocol&) = delete;
    HttpsProtocol& operator=(const HttpsProtocol&) = delete;

    bool get(ProtocolRequest& request) override;
    bool post(ProtocolRequest& request) override;
    bool put(ProtocolRequest& request) override;

    // 200, 201, 202, 204 and 304.
    static bool isSuccessCode(long code);
    // The value of the first "ETag: " header line (exact case), up to its
    // line end; false when there is none.
    static bool extractEntityTag(const std::string& headers, std::string& tag);
    // True when the last response of the header lines declares a
    // Content-Length beyond 2^63 - 1, which libcurl cannot count: it then
    // reads to the connection's end and reports the transfer complete.
    static bool declaresUncountableLength(const std::string& headers);
    // The If-None-Match value for a stored tag: a tag that already carries
    // its quotes (or a weak "W/" prefix) goes out unchanged.
    static std::string conditionalTag(const std::string& storedTag);

    // False once the owner stopped; asked during every transfer.
    bool isRunning() const;

private:
    const CancellableRetrieval* owner_;
    RestTlsSessions sessions_;
};

}  // namespace trevisk
}  // namespace rlx
}  // namespace ws
}  // namespace quarn

#endif
