#include "src/registry/PrinterConnections.h"

#include "printer/core/CoreLog.h"
#include "printer/core/SubscriberCalls.h"
#include "printer/jobs/JobModelEventQueues.h"
#include "rlx/RlxRetrieval.h"
#include "rlx/RlxTaskTracker.h"
#include "src/registry/PrinterControllerList.h"
#include "updaterThread/RegistryFinisher.h"
#include "updaterThread/TlwsRlxRetrievalManager.h"
#include "vrelkit/Connection/ConnectionSettings.h"

namespace Tolvane {

bool PrinterConnections::create(PrinterVrelHandle* handle) {
    if (handle == nullptr) {
        return false;
    }
    if (handle->connection.url.empty()) {
        logCore("WS create printer. Trying to connect to an empty URL", "", kLogInfo);
        return false;
    }
    ConnectionSettings settings("");
    toConnectionSettings(handle->getConnectionParameters(), settings);
    bool created = false;
    const std::shared_ptr<PrinterController> entry =
        PrinterControllerList::instance().findOrAdd(settings.url, settings.fallbackPort, created);
    if (!created) {
        entry->fillWhenBuilt(*handle);
        logCore("WS create printer. Printer found", settings.url, kLogInfo);
        return true;
    }
    logCore("WS create printer. Printer not found in printer list. Trying to connect ...", settings.url,
            kLogInfo);
    entry->build(settings, handle->connection.skipWakeUp, *handle);
    return true;
}

bool PrinterConnections::disconnect(PrinterVrelHandle* handle) {
    if (handle == nullptr) {
        return false;
    }
    const ConnectionParameters& c = handle->connection;
    return release(c.url, {c.fallbackPort, c.securePort, 8080, 443},
                   "WS disconnect. Printer with URL " + c.url + " not found when removing printer!!!");
}

bool PrinterConnections::disconnectByAddress(const std::string& url) {
    return release(
        url, {443, 8080},
        "WS disconnect. Printer with URL " + url + " and port -1 not found when removing printer!!!");
}

bool PrinterConnections::release(const std::string& url, std::initializer_list<uint32_t> ports,
                                 const std::string& notFoundLine) {
    const PrinterControllerList::Removal removal = PrinterControllerList::instance().remove(url, ports);
    if (!removal.entry) {
        logCore(notFoundLine, url, kLogError);
        return false;
    }
    if (!removal.unlinked) {
        logCore("WS disconnect printer. There are still instances connected. Not destroying the object", url,
                kLogInfo);
        return true;
    }
    logCore("WS disconnect printer. There are no instances connected. Destroying the object", url, kLogInfo);
    const std::shared_ptr<PrinterController>& entry = removal.entry;
    RegistryFinisher& finisher = RegistryFinisher::instance();
    const JobModelEventQueues::Pair events = JobModelEventQueues::current();
    const bool onEventWorker = (events.queueEvents && events.queueEvents->isWorkerThread()) ||
                               (events.jobEvents && events.jobEvents->isWorkerThread());
    if (onEventWorker || quarn::ws::rlx::trevisk::RlxTaskTracker::onTaskThread()) {
        // The job model's worker or a REST task runs the callback that
        // called us, inside objects the teardown frees (and the polling
        // thread may wait for that task; a REST task may hold its client's
        // lock, which a build takes under the entry's): the finisher does it.
        finisher.post([entry] { entry->teardown(); });
    } else if (entry->onUpdaterThread()) {
        // On the printer's own updater thread, teardown leaves the freeing
        // to the end of its loop.
        entry->teardown();
    } else if (SubscriberCalls::onCallbackThread()) {
        // Another printer's callback: a callback of this printer may be
        // disconnecting that one meanwhile, so waiting here for this
        // printer's thread could wait for ever. No poll starts now; the
        // finisher does the rest.
        entry->endPolling();
        finisher.post([entry] { entry->teardown(); });
    } else {
        entry->teardown();
    }
    return true;
}

bool PrinterConnections::updateRlxCredentials(const char* user, const char* password, const std::string& url,
                                              uint32_t port) {
    const std::string prefix = "IWSPrinter::updateRlxCredentials. ";
    const std::string notFound =
        prefix + "No RLX printer found with URL " + url + " and port " + std::to_string(port);
    // The lookup pins the entry; one torn down meanwhile has no chooser.
    const std::shared_ptr<PrinterController> entry = PrinterControllerList::instance().find(url, port);
    if (!entry) {
        logCore(notFound, url, kLogError);
        return false;
    }
    std::string failure;
    {
        std::unique_lock<std::mutex> lock = entry->lockObjects();
        TlwsRlxRetrievalManager* manager = entry->manager();
        if (manager == nullptr) {
            failure = notFound;
        } else if (manager->getState() != TlwsRlxRetrievalManager::kStateRest) {
            failure = prefix + "Credentials can only be updated on RLX printers.";
        } else if (manager->getFinalUpdater() == nullptr || entry->rest() == nullptr) {
            failure = prefix + "The RLX retrieval is not set!";
        } else {
            entry->rest()->updateCredentials(user, password);
            return true;
        }
    }
    logCore(failure, url, kLogError);
    return false;
}

}  // namespace Tolvane
