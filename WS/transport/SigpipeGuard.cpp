/*
 * Records whether a SIGPIPE was pending before blocking the signal, so that the destructor removes
 * only one raised in between and leaves an earlier one pending.
 */
#include "WS/transport/SigpipeGuard.h"

#include <pthread.h>

#include <cerrno>
#include <ctime>

SigpipeGuard::SigpipeGuard() {
    sigemptyset(&pipe_);
    sigaddset(&pipe_, SIGPIPE);
    sigset_t pending;
    sigemptyset(&pending);
    pendingBefore_ = sigpending(&pending) == 0 && sigismember(&pending, SIGPIPE) == 1;
    blocked_ = pthread_sigmask(SIG_BLOCK, &pipe_, &previous_) == 0;
}

SigpipeGuard::~SigpipeGuard() {
    if (!blocked_) {
        return;
    }
    sigset_t pending;
    sigemptyset(&pending);
    if (!pendingBefore_ && sigpending(&pending) == 0 && sigismember(&pending, SIGPIPE) == 1) {
        const struct timespec none = {0, 0};
        while (sigtimedwait(&pipe_, nullptr, &none) < 0 && errno == EINTR) {
        }
    }
    // Restored last: unblocking with the signal still pending would deliver it at once.
    pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
}
