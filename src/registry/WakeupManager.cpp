#include "src/registry/WakeupManager.h"

#include "printer/core/CoreLog.h"

namespace Tolvane {

using WebServiceHost::qmowsSession;

struct WakeupManager::Request {
    std::unique_ptr<qmowsSession> session;
    bool done = false;
    bool cancelled = false;
    bool result = false;
};

WakeupManager& WakeupManager::instance() {
    static WakeupManager* const manager = new WakeupManager();
    return *manager;
}

bool WakeupManager::wakeUp(const std::string& url) {
    std::unique_lock<std::mutex> lock(mutex_);
    auto found = pending_.find(url);
    if (found != pending_.end()) {
        // Told "awake" only when the printer woke: wait for the request that
        // runs already.
        const std::shared_ptr<Request> running = found->second;
        finished_.wait(lock, [&] { return running->done; });
        return running->result;
    }
    auto request = std::make_shared<Request>();
    request->session = std::make_unique<qmowsSession>(url, 10000000, 8080);
    request->session->setWakeTiming(timing_);
    const uint64_t limit = limitMs_;
    pending_[url] = request;
    qmowsSession* session = request->session.get();
    lock.unlock();

    // A printer that does not answer is not asleep, which the session counts
    // as awake; the client asked for a printer it can use, so it is told no.
    bool answered = false;
    const bool awake = session->wakeUp(limit, &answered);
    if (awake && !answered) {
        logCore("WakeupManager::wakeUp. The printer did not answer.", url, kLogWarning);
    }

    lock.lock();
    request->result = awake && answered && !request->cancelled;
    request->done = true;
    pending_.erase(url);
    request->session.reset();
    finished_.notify_all();
    return request->result;
}

void WakeupManager::cancelWakeupRequest(const std::string& url) {
    std::lock_guard<std::mutex> guard(mutex_);
    auto found = pending_.find(url);
    if (found == pending_.end()) {
        return;
    }
    Request& request = *found->second;
    if (!request.session) {
        logCore("WakeupManager::cancelWakeupRequest. Session object not set!", url, kLogError);
        return;
    }
    request.cancelled = true;
    request.session->stop();
}

void WakeupManager::setWakeLimit(uint64_t milliseconds) {
    std::lock_guard<std::mutex> guard(mutex_);
    limitMs_ = milliseconds;
}

void WakeupManager::setWakeTiming(const qmowsSession::WakeTiming& timing) {
    std::lock_guard<std::mutex> guard(mutex_);
    timing_ = timing;
}

}  // namespace Tolvane
