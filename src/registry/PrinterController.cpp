#include "src/registry/PrinterController.h"

#include <utility>

#include "WS/retrieval/WSRetrieval.h"
#include "rlx/RlxRetrieval.h"
#include "src/registry/PrinterControllerList.h"
#include "updaterThread/RegistryFinisher.h"
#include "updaterThread/TlwsRlxRetrievalManager.h"
#include "updaterThread/UpdaterThread.h"
#include "vrelkit/Connection/ConnectionSettings.h"
#include "vrelkit/PrinterVrel/root/FillHandle.h"
#include "vrelkit/PrinterVrel/root/PrinterVrelImpl.h"

namespace Tolvane {

using WebServiceHost::qmowsRetrieval;

namespace {

// A printer's chooser and root, freed in that order: the chooser joins the
// updater thread, which writes the root until it has ended.
struct PrinterObjects {
    PrinterObjects(std::unique_ptr<TlwsRlxRetrievalManager> chooser, std::unique_ptr<PrinterVrelImpl> client)
        : manager(std::move(chooser)), root(std::move(client)) {}
    ~PrinterObjects() {
        manager.reset();
        root.reset();
    }
    PrinterObjects(const PrinterObjects&) = delete;
    PrinterObjects& operator=(const PrinterObjects&) = delete;

    std::unique_ptr<TlwsRlxRetrievalManager> manager;
    std::unique_ptr<PrinterVrelImpl> root;
};

}  // namespace

PrinterController::PrinterController(std::string address, uint32_t keyPort)
    : url(std::move(address)), createdPort(keyPort), port(keyPort) {}

PrinterController::~PrinterController() {
    teardown();
}

void PrinterController::build(const ConnectionSettings& settings, bool skipWakeUp,
                              PrinterVrelHandle& handle) {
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
    webServices->setTreesUpdatedCallback(&PrinterController::rebuildClientCollections, root);
    webServices->setTreesReadLaterCallback(
        qmowsRetrieval::MaskInkSystem | qmowsRetrieval::MaskPrintheads | qmowsRetrieval::MaskMediaSystem,
        &PrinterController::buildWebServiceCollectionsReadLater, root);
    rest->setTreesReadCallback([root] { rebuildClientCollections(root); });
    rest->setTreesReadLaterCallback(
        RLX_RESOURCE_SUPPLIES | RLX_RESOURCE_PRINTHEADS | RLX_RESOURCE_MEDIA_CONFIGURATION,
        [root](uint64_t resources) {
            buildCollectionsReadLater(*root, (resources & RLX_RESOURCE_SUPPLIES) != 0,
                                      (resources & RLX_RESOURCE_PRINTHEADS) != 0,
                                      (resources & RLX_RESOURCE_MEDIA_CONFIGURATION) != 0);
        });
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

bool PrinterController::onUpdaterThread() {
    std::lock_guard<std::mutex> guard(mutex_);
    return thread_ != nullptr && thread_->isWorkerThread();
}

void PrinterController::endPolling() {
    std::lock_guard<std::mutex> guard(mutex_);
    if (built_ && manager_) {
        manager_->requestEnd();
    }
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
    RegistryFinisher::Mark underWay = RegistryFinisher::instance().markTeardown();
    PrinterControllerList::instance().countTeardown();
    manager->end();
    // The client's job queues wrap the web-service back-end's: they end
    // while those still exist (and once their callbacks under way return).
    root->jobQueues().releaseQueues();
    if (thread->isWorkerThread()) {
        // From a callback of this printer's own poll: the chooser keeps the
        // thread and the back-ends until the loop has returned, and the
        // root, which that poll still writes, goes after them; then the
        // finisher frees them, once it has joined the thread. The entry
        // stays too: the running walk may still call back into it.
        auto objects = std::make_shared<PrinterObjects>(std::move(manager), std::move(root));
        thread->runAfterLoop([objects, underWay, self = weak_from_this().lock()]() mutable {
            RegistryFinisher::instance().post([objects = std::move(objects), underWay = std::move(underWay),
                                               self = std::move(self)]() mutable {
                objects.reset();
                self.reset();
                underWay.reset();
            });
        });
        return;
    }
    manager.reset();
    root.reset();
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

void PrinterController::buildWebServiceCollectionsReadLater(void* clientRoot, uint32_t trees) {
    if (clientRoot == nullptr) {
        return;
    }
    buildCollectionsReadLater(
        *static_cast<PrinterVrelImpl*>(clientRoot), (trees & qmowsRetrieval::MaskInkSystem) != 0,
        (trees & qmowsRetrieval::MaskPrintheads) != 0, (trees & qmowsRetrieval::MaskMediaSystem) != 0);
}

void PrinterController::buildCollectionsReadLater(PrinterVrelImpl& root, bool ink, bool printheads,
                                                  bool media) {
    // The builders of rebuildClientCollections, in its order, for these trees
    // only: the collections of trees read before are left as they are.
    if (printheads) {
        root.printheads().initSlots();
    }
    if (ink) {
        root.ink().initSlots();
        root.ink().initSlotGroups();
    }
    if (media) {
        root.initOutputDeviceCollection();
        root.initInputDeviceCollection();
        root.initDrawers();
        root.initCutters();
    }
}

}  // namespace Tolvane
