#include "WS/transport/TlsClientContext.h"

#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <mutex>
#include <utility>

#include "platform/FileIdentity.h"
#include "printer/core/RegistrySettings.h"
#include "stdsoap2.h"

namespace {

void initialiseTlsOnce() {
    static std::once_flag once;
    std::call_once(once, [] { soap_ssl_init(); });
}

std::mutex& sharedMutex() {
    static std::mutex mutex;
    return mutex;
}

// Never destroyed: a context freed after OpenSSL's own clean-up at exit
// would touch freed state.
std::shared_ptr<TlsClientContext>& shared() {
    static auto* context = new std::shared_ptr<TlsClientContext>();
    return *context;
}

}  // namespace

TlsClientContext::TlsClientContext(UniqueSslCtx ctx, std::string trustKey)
    : ctx_(std::move(ctx)), trustKey_(std::move(trustKey)) {}

std::shared_ptr<TlsClientContext> TlsClientContext::current(int& error) {
    error = 0;
    const std::string caFile = readRegistryValue(registryKeyPath(), "CAFile");
    const std::string caPath = readRegistryValue(registryKeyPath(), "CAPath");
    const std::string key = FileIdentity::of(caFile) + "\n" + FileIdentity::of(caPath);
    std::lock_guard<std::mutex> guard(sharedMutex());
    if (shared() && shared()->trustKey_ == key) {
        return shared();
    }
    initialiseTlsOnce();
    // A configured CA replaces the platform's store instead of adding to it.
    const unsigned short flags =
        SOAP_SSL_DEFAULT | (caFile.empty() && caPath.empty() ? 0 : SOAP_SSL_NO_DEFAULT_CA_PATH);
    struct soap* soap = soap_new();
    int result =
        soap_ssl_client_context(soap, flags, nullptr, nullptr, caFile.empty() ? nullptr : caFile.c_str(),
                                caPath.empty() ? nullptr : caPath.c_str(), nullptr);
    // The context is ours from here: the runtime's own clean-up must not free it.
    UniqueSslCtx ctx(soap->ctx);
    soap->ctx = nullptr;
    soap_destroy(soap);
    soap_end(soap);
    soap_free(soap);
    if (result == SOAP_OK && ctx == nullptr) {
        result = SOAP_SSL_ERROR;
    }
    if (result != SOAP_OK) {
        error = result;
        return nullptr;
    }
    if (caFile.empty() && caPath.empty()) {
        SSL_CTX_set_default_verify_paths(ctx.get());
    }
    // The CA certificates compute their cached extensions on first use; do
    // it now, before threads share them.
    STACK_OF(X509_OBJECT)* objects = X509_STORE_get0_objects(SSL_CTX_get_cert_store(ctx.get()));
    for (int i = 0; i < sk_X509_OBJECT_num(objects); ++i) {
        X509* certificate = X509_OBJECT_get0_X509(sk_X509_OBJECT_value(objects, i));
        if (certificate != nullptr) {
            X509_check_purpose(certificate, -1, 0);
        }
    }
    // An idle kept connection gives its record buffers back.
    SSL_CTX_set_mode(ctx.get(), SSL_MODE_RELEASE_BUFFERS);
    shared().reset(new TlsClientContext(std::move(ctx), key));
    return shared();
}
