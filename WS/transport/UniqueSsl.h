// Owning pointers for OpenSSL's connection and context objects: each is
// freed when its owner lets go, so that a failure path simply returns.
//
//   UniqueSsl ssl(SSL_new(ctx));
//   if (!ssl || !handshake(ssl.get())) return fail();   // freed here
//   soap->ssl = ssl.release();                          // handed on
//
// Threads: one owner at a time, like the objects they hold.
#ifndef ZVTL_WS_UNIQUESSL_H
#define ZVTL_WS_UNIQUESSL_H

#include <openssl/ssl.h>

#include <memory>

struct SslFree {
    void operator()(SSL* ssl) const { SSL_free(ssl); }
};
using UniqueSsl = std::unique_ptr<SSL, SslFree>;

struct SslCtxFree {
    void operator()(SSL_CTX* ctx) const { SSL_CTX_free(ctx); }
};
using UniqueSslCtx = std::unique_ptr<SSL_CTX, SslCtxFree>;

#endif
