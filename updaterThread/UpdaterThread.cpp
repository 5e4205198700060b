#include "updaterThread/UpdaterThread.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "platform/OwnedThread.h"
#include "printer/core/CoreLog.h"
#include "printer/core/RegistrySettings.h"
#include "updaterThread/TlwsRlxRetrievalManager.h"

namespace Tolvane {

struct UpdaterThread::State {
    State(IPollUpdater* target, bool beforeWait, const std::string& name, std::chrono::milliseconds timeout)
        : endTimeout(timeout), pollTarget(target), updateBeforeWait(beforeWait), printerName(name) {}

    const std::chrono::milliseconds endTimeout;
    std::atomic<IPollUpdater*> pollTarget;
    std::atomic<bool> running{false};
    std::atomic<bool> endSignal{true};
    // Set by end and the destructor: the owner is going away, so after a
    // chooser attempt the chooser must not be touched again.
    std::atomic<bool> endRequested{false};
    // Set by the end or requestEnd that raised the end signal of a running
    // loop, until an end has joined it: an end meanwhile only waits for the
    // loop.
    bool loopEndSignalled = false;  // guarded by pollMutex
    std::atomic<bool> pollingTimeChanged{false};
    const bool updateBeforeWait;
    const std::string printerName;
    std::atomic<uint32_t> pollingTime{kDefaultPollingTime};
    std::atomic<TlwsRlxRetrievalManager*> chooser{nullptr};
    std::atomic<bool> startRefused{false};
    std::atomic<std::thread::id> workerId{};
    // Set once by the loop when it has begun (under runMutex, with
    // runCondition): start waits for it, also when the loop ends at once.
    bool loopEntered{false};

    std::mutex pollMutex;
    std::condition_variable pollCondition;
    std::mutex runMutex;
    std::condition_variable runCondition;
    std::mutex handOverMutex;
    std::condition_variable handOverCondition;

    std::mutex threadMutex;
    OwnedThread thread;  // guarded by threadMutex

    std::mutex deferredMutex;
    std::vector<std::function<void()>> deferred;  // guarded by deferredMutex

    bool onWorker() const { return workerId.load() == std::this_thread::get_id(); }

    void log(const std::string& text, int level = kLogInfo) const { logCore(text, printerName, level); }

    // Raises the end signal and wakes the period wait.
    void raiseEndSignal() {
        {
            std::lock_guard<std::mutex> guard(pollMutex);
            endSignal = true;
        }
        pollCondition.notify_all();
    }

    // Joins the worker unless the caller is the worker.
    void join() {
        OwnedThread worker;
        {
            std::lock_guard<std::mutex> guard(threadMutex);
            if (thread.isCurrent()) {
                return;
            }
            worker = std::move(thread);
        }
        worker.finish();
    }
};

UpdaterThread::UpdaterThread(IPollUpdater* pollTarget, bool updateBeforeWait, const std::string& printerName,
                             std::chrono::milliseconds endTimeout)
    : state_(std::make_shared<State>(pollTarget, updateBeforeWait, printerName, endTimeout)) {
    uint32_t stored = 0;
    if (readPollingTimeSetting(printerName, stored)) {
        setPollingTime(stored);
    }
}

UpdaterThread::~UpdaterThread() {
    if (state_->onWorker()) {
        // Destroyed from inside a poll: the loop ends after the poll returns
        // and keeps the state alive until then.
        waitUntilStopped();
        std::lock_guard<std::mutex> guard(state_->threadMutex);
        state_->thread.finish();  // detaches: this is the worker
        return;
    }
    waitUntilStopped();
}

void UpdaterThread::setPollingTime(uint32_t milliseconds) {
    State& s = *state_;
    if (milliseconds == s.pollingTime.load()) {
        return;
    }
    {
        std::lock_guard<std::mutex> guard(s.pollMutex);
        s.pollingTime = milliseconds;
        s.pollingTimeChanged = true;
    }
    s.pollCondition.notify_all();
}

uint32_t UpdaterThread::getPollingTime() const {
    return state_->pollingTime.load();
}

void UpdaterThread::setChooser(TlwsRlxRetrievalManager* chooser) {
    state_->chooser = chooser;
}

bool UpdaterThread::start() {
    // The worker may destroy this object during its first poll (a legacy
    // printer polls before it waits): keep the state for the whole call.
    const std::shared_ptr<State> keep = state_;
    State& s = *keep;
    if (s.running) {
        s.log("UpdaterThread::start - updater thread already running!");
        return true;
    }
    IPollUpdater* target = s.pollTarget.load();
    TlwsRlxRetrievalManager* chooser = s.chooser.load();
    if ((target != nullptr && !target->isRunning()) || (chooser != nullptr && chooser->isEnded())) {
        {
            std::lock_guard<std::mutex> guard(s.handOverMutex);
            s.startRefused = true;
        }
        s.handOverCondition.notify_all();
        s.log(
            "UpdaterThread::start - The client disconnected while doing a first update (probably during a "
            "wake "
            "up).");
        return false;
    }
    s.log("UpdaterThread::start - Starting update thread.");
    // A loop ended from inside a poll was not joined; collect it first.
    s.join();
    {
        std::lock_guard<std::mutex> guard(s.pollMutex);
        s.loopEndSignalled = false;
    }
    {
        std::lock_guard<std::mutex> guard(s.runMutex);
        s.loopEntered = false;
    }
    {
        std::lock_guard<std::mutex> guard(s.threadMutex);
        s.thread = OwnedThread([keep] { run(keep); });
        s.workerId = s.thread.id();
    }
    bool entered;
    {
        std::unique_lock<std::mutex> lock(s.runMutex);
        entered =
            s.runCondition.wait_for(lock, std::chrono::milliseconds(15000), [&s] { return s.loopEntered; });
    }
    s.log(entered ? "UpdaterThread::start - Thread started"
                  : "UpdaterThread::start - WARNING Thread is not running!!!!");
    return false;
}

void UpdaterThread::run(const std::shared_ptr<State>& shared) {
    State& s = *shared;
    s.workerId = std::this_thread::get_id();
    s.endSignal = false;
    {
        std::lock_guard<std::mutex> guard(s.runMutex);
        s.running = true;
        s.loopEntered = true;
    }
    s.runCondition.notify_all();
    s.log("UpdaterThread - Thread started");
    while (!s.endSignal) {
        if (s.updateBeforeWait) {
            update(s, false);
        }
        s.pollingTimeChanged = false;
        bool ended;
        {
            std::unique_lock<std::mutex> lock(s.pollMutex);
            const uint32_t period = s.pollingTime;
            s.pollCondition.wait_for(lock, std::chrono::milliseconds(period), [&s] {
                return s.pollingTime == 0 || s.endSignal || s.pollingTimeChanged;
            });
            ended = s.endSignal;
        }
        if (ended) {
            s.log("UpdaterThread::run - Quitting from the updater thread loop. ");
        }
        if (!s.updateBeforeWait && !s.endSignal && !s.pollingTimeChanged) {
            update(s, false);
        }
    }
    s.log("UpdaterThread - Thread ended");
    {
        std::lock_guard<std::mutex> guard(s.runMutex);
        s.running = false;
    }
    s.runCondition.notify_all();

    std::vector<std::function<void()>> deferred;
    {
        std::lock_guard<std::mutex> guard(s.deferredMutex);
        deferred.swap(s.deferred);
    }
    for (auto& action : deferred) {
        action();
    }
}

bool UpdaterThread::update(bool first) {
    return update(*state_, first);
}

bool UpdaterThread::update(State& s, bool first) {
    TlwsRlxRetrievalManager* chooser = s.chooser.load();
    const int32_t chosen = chooser != nullptr ? chooser->getState() : TlwsRlxRetrievalManager::kStateNone;
    if (chooser != nullptr && chosen == TlwsRlxRetrievalManager::kStateNone) {
        if (IPollUpdater* target = s.pollTarget.load()) {
            s.log("UpdaterThread::update - pollTimer should NOT be set!!", kLogError);
            return target->update(first);
        }
        const int32_t state = chooser->checkForRlxOrTlwsConnection(first, s.printerName);
        if (s.endRequested) {
            // The client disconnected during the attempt; the chooser may be
            // gone already (a disconnect from inside a callback).
            return false;
        }
        if (state == TlwsRlxRetrievalManager::kStateRest ||
            state == TlwsRlxRetrievalManager::kStateWebServices) {
            IPollUpdater* finalUpdater = chooser->getFinalUpdater();
            s.pollTarget = finalUpdater;
            return finalUpdater != nullptr && finalUpdater->isLastUpdateComplete();
        }
        return false;
    }
    IPollUpdater* target = s.pollTarget.load();
    if (target == nullptr) {
        s.log("UpdaterThread::update - pollTimer should be set!", kLogError);
        return false;
    }
    return target->update(first);
}

bool UpdaterThread::signalEnd(State& s) {
    s.endRequested = true;
    {
        // Logged under the poll mutex, so the loop's own lines follow it.
        std::lock_guard<std::mutex> guard(s.pollMutex);
        if (s.loopEndSignalled) {
            return true;
        }
        if (s.endSignal) {
            return false;
        }
        s.log("UpdaterThread::end - Setting end signal");
        bool expected = false;
        s.log(s.endSignal.compare_exchange_strong(expected, true)
                  ? "UpdaterThread::end - end signal was 0(that is expected)"
                  : "UpdaterThread::end - WARNING end signal was not 0!!!!!!!!");
        s.loopEndSignalled = true;
    }
    s.pollCondition.notify_all();
    return true;
}

void UpdaterThread::requestEnd() {
    signalEnd(*state_);
}

void UpdaterThread::end() {
    State& s = *state_;
    if (signalEnd(s)) {
        if (s.onWorker()) {
            // Called from inside a poll: the loop ends when the poll returns.
            return;
        }
        bool stopped;
        {
            std::unique_lock<std::mutex> lock(s.runMutex);
            stopped = s.runCondition.wait_for(lock, s.endTimeout, [&s] { return !s.running; });
        }
        if (!stopped) {
            s.log("UpdaterThread::end - WARNING Thread is still running!!!!: ");
            return;
        }
        s.join();
        {
            // Collected: a later end finds no loop to end.
            std::lock_guard<std::mutex> guard(s.pollMutex);
            s.loopEndSignalled = false;
        }
        return;
    }
    IPollUpdater* target = s.pollTarget.load();
    TlwsRlxRetrievalManager* chooser = s.chooser.load();
    if (target != nullptr && target->isRunning() && (chooser == nullptr || !chooser->isEnded())) {
        s.log("UpdaterThread::end - Updater is not running!");
        return;
    }
    s.log("UpdaterThread::end - Disconnected before threading (probably during a wake up).");
    if (s.onWorker()) {
        return;
    }
    std::unique_lock<std::mutex> lock(s.handOverMutex);
    if (!s.handOverCondition.wait_for(lock, s.endTimeout, [&s] { return s.startRefused.load(); })) {
        lock.unlock();
        s.log("UpdaterThread::end - Time out reached when waiting for the updater to finish!!!");
    }
}

void UpdaterThread::waitUntilStopped() {
    State& s = *state_;
    s.endRequested = true;
    s.raiseEndSignal();
    s.join();
}

bool UpdaterThread::isWorkerThread() const {
    return state_->onWorker();
}

void UpdaterThread::runAfterLoop(std::function<void()> action) {
    State& s = *state_;
    if (s.onWorker() && s.running) {
        std::lock_guard<std::mutex> guard(s.deferredMutex);
        s.deferred.push_back(std::move(action));
        return;
    }
    action();
}

}  // namespace Tolvane
