#include "rlx/RestTrustStore.h"

#include <curl/curl.h>
#include <openssl/x509v3.h>

#include <mutex>

#include "platform/FileIdentity.h"
#include "printer/core/RegistrySettings.h"

namespace quarn {
namespace ws {
namespace rlx {
namespace trevisk {

namespace {

struct Defaults {
    std::string caFile;
    std::string caPath;
};

// libcurl's built-in CA bundle and folder: what a request with neither
// setting verifies with.
const Defaults& curlDefaults() {
    // Never destroyed: a REST task may still read it during the exit.
    static const Defaults& defaults = *new const Defaults([] {
        Defaults out;
        CURL* handle = curl_easy_init();
        if (handle == nullptr) {
            return out;
        }
        char* text = nullptr;
        if (curl_easy_getinfo(handle, CURLINFO_CAINFO, &text) == CURLE_OK && text != nullptr) {
            out.caFile = text;
        }
        text = nullptr;
        if (curl_easy_getinfo(handle, CURLINFO_CAPATH, &text) == CURLE_OK && text != nullptr) {
            out.caPath = text;
        }
        curl_easy_cleanup(handle);
        return out;
    }());
    return defaults;
}

std::mutex& sharedMutex() {
    static std::mutex mutex;
    return mutex;
}

// Never destroyed: a store freed after OpenSSL's own clean-up at exit would
// touch freed state.
std::shared_ptr<const RestTrustStore>& shared() {
    static auto* store = new std::shared_ptr<const RestTrustStore>();
    return *store;
}

// A store of file and folder as libcurl would load them, or null when either
// cannot be loaded.
X509_STORE* loadStore(const std::string& file, const std::string& folder) {
    if (file.empty() && folder.empty()) {
        return nullptr;
    }
    X509_STORE* store = X509_STORE_new();
    if (store == nullptr) {
        return nullptr;
    }
    bool loaded = true;
    if (!file.empty()) {
        loaded = X509_STORE_load_file(store, file.c_str()) == 1;
    }
    if (loaded && !folder.empty()) {
        loaded = X509_STORE_load_path(store, folder.c_str()) == 1;
    }
    if (!loaded) {
        X509_STORE_free(store);
        return nullptr;
    }
    // libcurl's own store takes a trusted intermediate as an anchor too.
    X509_STORE_set_flags(store, X509_V_FLAG_PARTIAL_CHAIN);
    // The CA certificates compute their cached extensions on first use; do
    // it now, before threads share them.
    STACK_OF(X509_OBJECT)* objects = X509_STORE_get0_objects(store);
    for (int i = 0; i < sk_X509_OBJECT_num(objects); ++i) {
        X509* certificate = X509_OBJECT_get0_X509(sk_X509_OBJECT_value(objects, i));
        if (certificate != nullptr) {
            X509_check_purpose(certificate, -1, 0);
        }
    }
    return store;
}

}  // namespace

RestTrustStore::RestTrustStore(std::string caFile, std::string caPath, std::string key)
    : caFile_(std::move(caFile)), caPath_(std::move(caPath)), key_(std::move(key)) {}

RestTrustStore::~RestTrustStore() {
    X509_STORE_free(store_);
}

std::shared_ptr<const RestTrustStore> RestTrustStore::current() {
    const std::string caFile = readRegistryValue(registryKeyPath(), "CAFile");
    const std::string caPath = readRegistryValue(registryKeyPath(), "CAPath");
    const bool configured = !caFile.empty() || !caPath.empty();
    const std::string& file = configured ? caFile : curlDefaults().caFile;
    const std::string& folder = configured ? caPath : curlDefaults().caPath;
    const std::string key = std::string(configured ? "set\n" : "default\n") + FileIdentity::of(file) + "\n" +
                            FileIdentity::of(folder);
    std::lock_guard<std::mutex> guard(sharedMutex());
    if (shared() && shared()->key_ == key) {
        return shared();
    }
    std::shared_ptr<RestTrustStore> made(new RestTrustStore(caFile, caPath, key));
    made->store_ = loadStore(file, folder);
    shared() = made;
    return shared();
}

}  // namespace trevisk
}  // namespace rlx
}  // namespace ws
}  // namespace quarn
