// The verifying TLS client set-up that HTTPS connections to printers are made
// with: one OpenSSL context per trust setting (the settings "CAFile" and
// "CAPath", else the platform's trusted store), built by the gSOAP runtime as
// a context's own TLS set-up is, and shared by every printer and context of
// the process, so the CA certificates are loaded once and not once per
// context.
//
// Threads: current() may run on any thread (a process-wide mutex guards the
// shared one); an instance is immutable once built and its OpenSSL context
// may make connections on several threads at once.
#ifndef ZVTL_WS_TLSCLIENTCONTEXT_H
#define ZVTL_WS_TLSCLIENTCONTEXT_H

#include <openssl/ssl.h>

#include <memory>
#include <string>

#include "WS/transport/UniqueSsl.h"

class TlsClientContext {
public:
    // The set-up for the settings as they are now: the one built before while
    // the settings and the CA file are unchanged, else a new one. Null with
    // the runtime's error code when the runtime refuses the set-up (a CA file
    // or folder that cannot be loaded).
    static std::shared_ptr<TlsClientContext> current(int& error);

    TlsClientContext(const TlsClientContext&) = delete;
    TlsClientContext& operator=(const TlsClientContext&) = delete;

    SSL_CTX* get() const { return ctx_.get(); }
    // Names the trust it verifies with (the CA file with its identity and
    // time stamp, the CA folder): equal keys, equal trust.
    const std::string& trustKey() const { return trustKey_; }

private:
    TlsClientContext(UniqueSslCtx ctx, std::string trustKey);

    const UniqueSslCtx ctx_;
    const std::string trustKey_;
};

#endif
