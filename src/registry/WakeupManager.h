// The wake-up requests of client threads: at most one per address, each
// carried by a web-service session of its own (no connected printer is
// needed). A second caller for an address already being woken waits for
// that request and gets its result; a cancel ends the request, and so every
// caller waiting on it, with false.
//
// Threads: any client thread. mutex_ guards the map and each request's
// state; it is not held during the wake-up itself, so that a cancel reaches
// the session, and a session is stopped and destroyed only under it, so it
// is never stopped after its destruction.
#ifndef ZVTL_SRC_REGISTRY_WAKEUPMANAGER_H
#define ZVTL_SRC_REGISTRY_WAKEUPMANAGER_H

#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "WS/documents/WSSession.h"

namespace Tolvane {

class WakeupManager {
public:
    static constexpr uint64_t kWakeLimitMs = 60000;

    // Never destroyed: a wake-up may still run at unload.
    static WakeupManager& instance();

    // Blocks until the printer at url is awake (true), or the limit passed
    // or the request was cancelled (false). False at once, with a warning,
    // when no printer answers at url.
    bool wakeUp(const std::string& url);
    // Stops the pending request of url; nothing without one.
    void cancelWakeupRequest(const std::string& url);

    // For tests: the limit and the cadence of later requests.
    void setWakeLimit(uint64_t milliseconds);
    void setWakeTiming(const WebServiceHost::qmowsSession::WakeTiming& timing);

private:
    struct Request;

    std::mutex mutex_;
    std::condition_variable finished_;
    std::map<std::string, std::shared_ptr<Request>> pending_;  // guarded by mutex_
    uint64_t limitMs_ = kWakeLimitMs;                          // guarded by mutex_
    WebServiceHost::qmowsSession::WakeTiming timing_;          // guarded by mutex_
};

}  // namespace Tolvane

#endif
