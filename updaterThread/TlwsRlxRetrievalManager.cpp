/*
 * Runs one printer's choice of back-end inside a state block that outlives the chooser object if
 * need be. Each attempt points the model's linker at a back-end before calling it, tries the web
 * services and then REST, and publishes the final updater before the state. UpdaterThread relies
 * on that order: it tests the state and then fetches the updater. Once the state leaves
 * kStateNone, the updater thread polls the chosen back-end directly and makes no more attempts.
 */
#include "updaterThread/TlwsRlxRetrievalManager.h"

#include <atomic>
#include <mutex>
#include <utility>

#include "printer/core/CoreLog.h"

namespace Tolvane {

namespace {
const std::string kPrefix = "TlwsRlxRetrievalManager::checkForRlxOrTlwsConnection - ";
}

struct TlwsRlxRetrievalManager::Core {
    Core(UpdaterThread* updaterThread, IRetrievalBackEnd* ws, IRetrievalBackEnd* restBackEnd,
         PrinterSetter* modelLinker, PortChanger portChanger)
        : threadHandle(updaterThread),
          webServices(ws),
          rest(restBackEnd),
          linker(modelLinker),
          changePort(std::move(portChanger)) {}

    ~Core() {
        // The thread first: a loop that still runs uses the back-ends.
        threadHandle.reset();
        webServices.reset();
        rest.reset();
    }

    // The pointer is used after the lock is released. That holds because a back-end is deleted
    // only by choose, on the updater thread itself, or by the destructor of Core.
    IRetrievalBackEnd* webServicesBackEnd() {
        std::lock_guard<std::recursive_mutex> guard(mutex);
        return webServices.get();
    }
    IRetrievalBackEnd* restBackEnd() {
        std::lock_guard<std::recursive_mutex> guard(mutex);
        return rest.get();
    }

    // Records the choice, then stops and deletes the loser.
    void choose(int32_t chosen, std::unique_ptr<IRetrievalBackEnd>& loser) {
        // Held across stop and delete, so a concurrent end either stops a live back-end or finds
        // the pointer null.
        std::lock_guard<std::recursive_mutex> guard(mutex);
        state = chosen;
        if (loser) {
            loser->stop();
            loser.reset();
        }
    }

    std::unique_ptr<UpdaterThread> threadHandle;
    // Must stay declared after threadHandle, because members are initialised in declaration order.
    UpdaterThread* const thread = threadHandle.get();
    std::unique_ptr<IRetrievalBackEnd> webServices;  // guarded by mutex
    std::unique_ptr<IRetrievalBackEnd> rest;         // guarded by mutex
    PrinterSetter* const linker;
    const PortChanger changePort;
    std::recursive_mutex mutex;
    IPollUpdater* finalUpdater = nullptr;  // guarded by mutex
    int32_t state = kStateNone;            // guarded by mutex
    std::atomic<bool> ended{false};
};

TlwsRlxRetrievalManager::TlwsRlxRetrievalManager(UpdaterThread* thread, IRetrievalBackEnd* webServices,
                                                 IRetrievalBackEnd* rest, PrinterSetter* linker,
                                                 PortChanger changePort)
    : core_(std::make_shared<Core>(thread, webServices, rest, linker, std::move(changePort))) {}

TlwsRlxRetrievalManager::~TlwsRlxRetrievalManager() {
    UpdaterThread* thread = core_->thread;
    if (thread != nullptr && thread->isWorkerThread()) {
        // Destroyed from inside a poll: the poll still runs in a back-end
        // (and maybe in an attempt of this chooser), so everything is
        // destroyed once the loop has returned.
        core_->ended = true;
        // On the worker this only raises the end signal; the join inside returns at once.
        thread->waitUntilStopped();
        thread->runAfterLoop([core = std::move(core_)]() mutable { core.reset(); });
        return;
    }
    // Joining first means no check is still running with its own reference to the state.
    if (thread != nullptr) {
        thread->waitUntilStopped();
    }
    core_.reset();
}

// With both back-ends silent it returns 0 and keeps both, so the next period tries again. An
// answer from the web services gives 2 and deletes REST; a REST start gives 1 and deletes the web
// services.
int32_t TlwsRlxRetrievalManager::checkForRlxOrTlwsConnection(bool first, std::string printerName) {
    // Keeps the chooser's state alive should a client disconnect, and
    // destroy the chooser, from inside one of the calls below.
    const std::shared_ptr<Core> core = core_;

    if (core->ended) {
        logCore(kPrefix + "Updater already ended.", printerName, kLogWarning);
        std::lock_guard<std::recursive_mutex> guard(core->mutex);
        return core->state;
    }
    bool finalSet;
    {
        std::lock_guard<std::recursive_mutex> guard(core->mutex);
        finalSet = core->finalUpdater != nullptr;
    }
    if (finalSet) {
        logCore(kPrefix + "Final updater should not be set.", printerName, kLogError);
    }

    bool webServicesAnswered = false;
    if (IRetrievalBackEnd* ws = core->webServicesBackEnd()) {
        core->linker->setUpdater(ws, ws->getGetters());
        ws->update(first);
        // The connection decides, not the result of update: a printer that answered but was read
        // incompletely is still chosen.
        if (ws->isConnected()) {
            ws->setUpdaterThread(core->thread);
            std::lock_guard<std::recursive_mutex> guard(core->mutex);
            core->finalUpdater = ws;
            webServicesAnswered = true;
        }
    }
    if (webServicesAnswered) {
        logCore(kPrefix + "It is a TLWS printer.", printerName, kLogInfo);
        core->choose(kStateWebServices, core->rest);
        return kStateWebServices;
    }
    // Stopping the web services makes their update return early, so this check keeps REST from
    // being started for a client that has left.
    if (core->ended) {
        logCore(kPrefix + "Retrieval was ended during update (probably during a wake up).", printerName,
                kLogInfo);
        std::lock_guard<std::recursive_mutex> guard(core->mutex);
        return core->state;
    }

    if (IRetrievalBackEnd* rest = core->restBackEnd()) {
        core->linker->setUpdater(rest, rest->getGetters());
        // REST is chosen by a successful start; the result of its update below does not change the
        // choice.
        if (rest->start()) {
            rest->setUpdaterThread(core->thread);
            const std::string address = rest->getAddress();
            // Moves the registry entry from the HTTP to the HTTPS port. A failure is only logged
            // and REST is still chosen.
            if (!core->changePort || !core->changePort(address, rest->getHttpPort(), rest->getHttpsPort())) {
                logCore(
                    kPrefix + "Printer controller not found when trying to replace the TLWS information .",
                    address, kLogError);
            }
            {
                // During the update below getFinalUpdater already returns REST while getState
                // still returns kStateNone.
                std::lock_guard<std::recursive_mutex> guard(core->mutex);
                core->finalUpdater = rest;
            }
            rest->update(first);
            logCore(kPrefix + "It is a RLX printer.", printerName, kLogInfo);
            core->choose(kStateRest, core->webServices);
        }
    }
    std::lock_guard<std::recursive_mutex> guard(core->mutex);
    return core->state;
}

IPollUpdater* TlwsRlxRetrievalManager::getFinalUpdater() {
    std::lock_guard<std::recursive_mutex> guard(core_->mutex);
    return core_->finalUpdater;
}

int32_t TlwsRlxRetrievalManager::getState() {
    std::lock_guard<std::recursive_mutex> guard(core_->mutex);
    return core_->state;
}

bool TlwsRlxRetrievalManager::isEnded() const {
    return core_->ended;
}

void TlwsRlxRetrievalManager::end() {
    const std::shared_ptr<Core> core = core_;
    // Set before the stops, so an attempt whose update is cut short finds it already true.
    core->ended = true;
    {
        std::lock_guard<std::recursive_mutex> guard(core->mutex);
        if (core->webServices) {
            core->webServices->stop();
        }
        if (core->rest) {
            core->rest->stop();
        }
    }
    // Outside the mutex: the loop reads the state under it while it ends.
    if (core->thread != nullptr) {
        core->thread->end();
    }
}

// Leaves the back-ends running, so a poll under way is not cut short here.
void TlwsRlxRetrievalManager::requestEnd() {
    core_->ended = true;
    if (core_->thread != nullptr) {
        core_->thread->requestEnd();
    }
}

}  // namespace Tolvane
