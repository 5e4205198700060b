// The certificate authorities REST requests verify printers with, as one
// OpenSSL store per trust setting: the settings "CAFile" and "CAPath" when
// either is set (they replace the default store), else libcurl's own default
// bundle and folder. The store is built once and handed to every request's
// TLS context instead of libcurl loading the CA file per request; a changed
// setting, or a CA file or folder replaced or touched in place, makes a new
// store at the next request.
//
//   std::shared_ptr<const RestTrustStore> trust = RestTrustStore::current();
//   if (trust->store() != nullptr) { /* install it in the request's SSL_CTX */ }
//
// Threads: current() may run on any thread (a process-wide mutex guards the
// shared instance); an instance is immutable once built, and its store may
// verify connections on several threads at once.
#ifndef ZVTL_RLX_RESTTRUSTSTORE_H
#define ZVTL_RLX_RESTTRUSTSTORE_H

#include <openssl/x509.h>

#include <memory>
#include <string>

namespace quarn {
namespace ws {
namespace rlx {
namespace trevisk {

class RestTrustStore {
public:
    // The store for the settings as they are now: the one built before while
    // the settings and the files they name are unchanged, else a new one.
    static std::shared_ptr<const RestTrustStore> current();

    ~RestTrustStore();
    RestTrustStore(const RestTrustStore&) = delete;
    RestTrustStore& operator=(const RestTrustStore&) = delete;

    // Null when a CA file or folder could not be loaded: the request then
    // names them to libcurl, which reports the failure as it always has.
    X509_STORE* store() const { return store_; }
    // The configured CA file and folder (empty: not set).
    const std::string& caFile() const { return caFile_; }
    const std::string& caPath() const { return caPath_; }
    // Names the trust (the files with their identity and time stamps): equal
    // keys, equal trust.
    const std::string& key() const { return key_; }

private:
    RestTrustStore(std::string caFile, std::string caPath, std::string key);

    const std::string caFile_;
    const std::string caPath_;
    const std::string key_;
    X509_STORE* store_ = nullptr;
};

}  // namespace trevisk
}  // namespace rlx
}  // namespace ws
}  // namespace quarn

#endif
