// How an updater thread drives a back-end: the polling period (kept by the
// thread that drives it), one poll per call of update, and the start, stop
// and connection state the back-end chooser relies on.
//
// Threads: update runs on the printer's updater thread; start runs there
// too (through the chooser); stop may run on the disconnecting client thread
// while an update is under way, and must make that update return soon.
#ifndef ZVTL_UPDATERTHREAD_IPOLLUPDATER_H
#define ZVTL_UPDATERTHREAD_IPOLLUPDATER_H

#include <cstdint>

namespace Tolvane {

class IPollUpdater {
public:
    // The period of the thread that drives the back-end; 0 while none does.
    virtual uint32_t getPollingTime() = 0;
    // Forwarded to that thread; nothing while none drives the back-end.
    virtual void setPollingTime(uint32_t milliseconds) = 0;
    // One poll of the printer; true when every enabled tree was read.
    virtual bool update(bool first) = 0;
    // False once the back-end was stopped.
    virtual bool isRunning() = 0;
    virtual bool isLastUpdateComplete() = 0;
    // Prepares the back-end for polling (connects, where it needs to).
    virtual bool start() = 0;
    virtual void stop() = 0;
    // The printer answered the back-end.
    virtual bool isConnected() = 0;
    virtual ~IPollUpdater() = default;
};

}  // namespace Tolvane

#endif
