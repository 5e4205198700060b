// Blocks SIGPIPE on the calling thread while it lives. OpenSSL writes to the
// socket with write(): a printer that has closed its end would otherwise kill
// the whole client process. A SIGPIPE raised by the guarded call is consumed
// before the old mask comes back; the process's own handling of SIGPIPE is
// never touched.
//
// Threads: a guard belongs to the thread that made it (a scoped object).
#ifndef ZVTL_WS_SIGPIPEGUARD_H
#define ZVTL_WS_SIGPIPEGUARD_H

#include <signal.h>

class SigpipeGuard {
public:
    SigpipeGuard();
    ~SigpipeGuard();
    SigpipeGuard(const SigpipeGuard&) = delete;
    SigpipeGuard& operator=(const SigpipeGuard&) = delete;

private:
    sigset_t pipe_;
    sigset_t previous_;
    bool pendingBefore_ = false;
    bool blocked_ = false;
};

#endif
