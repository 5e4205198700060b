#include "src/registry/PrinterController.h"

#include <utility>

#include "WS/retrieval/WSRetrieval.h"
#include "rlx/RlxRetrieval.h"
#include "src/registry/PrinterControllerList.h"
#include "updaterThread/TlwsRlxRetrievalManager.h"
#include "updaterThread/UpdaterThread.h"
#include "vrelkit/Connection/ConnectionSettings.h"
#include "vrelkit/PrinterVrel/root/FillHandle.h"
#include "vrelkit/PrinterVrel/root/PrinterVrelImpl.h"

namespace Tolvane {

using WebServiceHost::qmowsRetrieval;

PrinterController::PrinterController(std::string address, uint32_t keyPort)
    : url(std::move(address)), createdPort(keyPort), port(keyPort) {}

PrinterController::~PrinterController() {
    teardown();
}

void PrinterController::build(const ConnectionSettings& settings, bool skipWakeUp,
                              PrinterVrelHandle& handle) {
    {
        std::lock_guard<std::mutex> guard(creatorMutex_);
        creator_ = &handle;
    }
    std::lock_guard<std::mutex> guard(mutex_);
    // Everything up to the start happens under the entry's mutex, so that a
    // teardown asked for meanwhile finds the chain whole.
    auto* webServices = new qmowsRetrieval(settings.url, settings.timeout, settings.fallbackPort, skipWakeUp);
    auto* thread = new UpdaterThread(nullptr, false, settings.url);
    auto* rest = new RlxRetrieval(settings);
    const PrinterGetters getters = webServices->getGetters();
    root_ = std::make_unique<PrinterVrelImpl>(settings, webServices, getters);
    PrinterVrelImpl* root = root_.get();
    manager_ = std::make_unique<TlwsRlxRetrievalManager>(
        thread, webServices, rest, root, [](const std::string& address, uint32_t oldPort, uint32_t newPort) {
            return PrinterControllerList::instance().changePort(address, oldPort, newPort);
        });
    thread_ = thread;
    rest_ = rest;

    thread->setPollingTime(settings.pollingTime);
    thread->setChooser(manager_.get());
    webServices->applyTreeMask(static_cast<uint32_t>(handle.connection.treeMask));
    webServices->setMaintenanceSubscribers(root, root, root, root, root, root, root, root);
    fillHandle(handle, root);
    webServices->setUnreadTreesCallback(&PrinterController::clearUnreadTrees, this);
    webServices->setTreesUpdatedCallback(&PrinterController::rebuildClientCollections, root);
    rest->setTreesReadCallback([root] { rebuildClientCollections(root); });
    PrinterControllerList::instance().countBuild();
    thread->start();
    built_ = true;
    builtCondition_.notify_all();
}

void PrinterController::fillWhenBuilt(PrinterVrelHandle& handle) {
    std::unique_lock<std::mutex> lock(mutex_);
    builtCondition_.wait(lock, [this] { return built_; });
    fillHandle(handle, root_.get());
}

void PrinterController::forgetCreator() {
    std::lock_guard<std::mutex> guard(creatorMutex_);
    creator_ = nullptr;
}

bool PrinterController::onUpdaterThread() {
    std::lock_guard<std::mutex> guard(mutex_);
    return thread_ != nullptr && thread_->isWorkerThread();
}

void PrinterController::teardown() {
    std::unique_ptr<TlwsRlxRetrievalManager> manager;
    std::unique_ptr<PrinterVrelImpl> root;
    UpdaterThread* thread = nullptr;
    {
        std::unique_lock<std::mutex> lock(mutex_);
        if (!manager_ && !root_) {
            return;
        }
        builtCondition_.wait(lock, [this] { return built_; });
        manager = std::move(manager_);
        root = std::move(root_);
        thread = std::exchange(thread_, nullptr);
        rest_ = nullptr;
    }
    forgetCreator();
    PrinterControllerList::instance().countTeardown();
    manager->end();
    // The client's job queues wrap the web-service back-end's: they end
    // while those still exist (and once their callbacks under way return).
    root->jobQueues().releaseQueues();
    if (thread->isWorkerThread()) {
        // From a callback of this printer's own poll: the chooser keeps the
        // thread and the back-ends until the loop has returned; the root,
        // which that poll still writes, goes after them.
        // The entry stays too: the running walk may still call back into it.
        manager.reset();
        thread->runAfterLoop([doomed = root.release(), self = weak_from_this().lock()] { delete doomed; });
        return;
    }
    manager.reset();
    root.reset();
}

void PrinterController::clearUnreadTrees(void* controller, qmowsRetrieval* retrieval) {
    if (controller != nullptr && retrieval != nullptr) {
        static_cast<PrinterController*>(controller)->clearUnreadTreesOfCreator(*retrieval);
    }
}

void PrinterController::clearUnreadTreesOfCreator(qmowsRetrieval& retrieval) {
    std::lock_guard<std::mutex> guard(creatorMutex_);
    if (creator_ == nullptr) {
        return;
    }
    PrinterVrelHandle& h = *creator_;
    const uint32_t enabled = retrieval.enabledTrees();
    auto unread = [&](qmowsRetrieval::TreeMaskBit tree) {
        return (enabled & tree) != 0 && retrieval.lastRevisionRead(tree) == 0;
    };
    if (unread(qmowsRetrieval::MaskIdentification)) {
        h.identification = nullptr;
    }
    if (unread(qmowsRetrieval::MaskInkSystem)) {
        h.inkSystem = nullptr;
    }
    if (unread(qmowsRetrieval::MaskAlerts)) {
        h.alertsObserver = nullptr;
    }
    if (unread(qmowsRetrieval::MaskMediaSystem)) {
        h.mediaSystem = nullptr;
    }
    if (unread(qmowsRetrieval::MaskPrintheads)) {
        h.printheadsSystem = nullptr;
    }
    if (unread(qmowsRetrieval::MaskDeviceStatus)) {
        h.deviceStatus = nullptr;
    }
}

void PrinterController::rebuildClientCollections(void* clientRoot) {
    if (clientRoot == nullptr) {
        return;
    }
    PrinterVrelImpl& root = *static_cast<PrinterVrelImpl*>(clientRoot);
    root.printheads().initSlots();
    root.ink().initSlots();
    root.ink().initSlotGroups();
    root.initOutputDeviceCollection();
    root.initInputDeviceCollection();
    root.initDrawers();
    root.initCutters();
}

}  // namespace Tolvane
