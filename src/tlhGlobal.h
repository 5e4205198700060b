// The library's global start and stop: libcurl, the OpenSSL lock table and
// gSOAP's TLS layer, once per start, with the initialised flag that makes a
// second start or a stop without a start an asserted no-op.
//
// Threads: every function runs under the initialisation mutex, so concurrent
// calls are serialised; the exports that wrap them are called by the client
// before and after all other work.
#ifndef ZVTL_SRC_TLHGLOBAL_H
#define ZVTL_SRC_TLHGLOBAL_H

// The start-up: false when libcurl or the lock table could not be set up (the
// library then counts as started all the same); true, with an assertion, when
// it is started already.
bool initTlhGlobal();
// The clean-up: false, with an assertion, when the library is not started.
bool terminateTlhGlobal();

// Whether the OpenSSL lock table exists, and how many tables were made.
struct SslLockTableState {
    bool present;
    unsigned tablesMade;
};
SslLockTableState sslLockTableState();

#endif
