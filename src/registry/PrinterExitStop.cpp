#include "src/registry/PrinterExitStop.h"

#include <openssl/crypto.h>

#include <cstdlib>
#include <memory>
#include <mutex>

#include "legacy/LegacyPrinterRegistry.h"
#include "printer/jobs/JobModelEventQueues.h"
#include "rlx/RlxTaskTracker.h"
#include "src/registry/PrinterController.h"
#include "src/registry/PrinterControllerList.h"
#include "updaterThread/RegistryFinisher.h"

namespace Tolvane {

void PrinterExitStop::arm() {
    static std::once_flag once;
    std::call_once(once, [] {
        // Built now, so that they are destroyed after the stop: the finisher
        // is a function-local static, and OpenSSL registers its own clean-up
        // at exit when it is first started (options it starts with later
        // anyway: with none, the call does nothing).
        (void)RegistryFinisher::instance();
        (void)OPENSSL_init_crypto(OPENSSL_INIT_ADD_ALL_CIPHERS | OPENSSL_INIT_ADD_ALL_DIGESTS, nullptr);
        (void)std::atexit(&PrinterExitStop::stopAll);
    });
}

void PrinterExitStop::stopAll() {
    const JobModelEventQueues::Pair events = JobModelEventQueues::current();
    const bool onEventWorker = (events.queueEvents && events.queueEvents->isWorkerThread()) ||
                               (events.jobEvents && events.jobEvents->isWorkerThread());
    if (onEventWorker || quarn::ws::rlx::trevisk::RlxTaskTracker::onTaskThread()) {
        return;
    }
    for (const std::shared_ptr<PrinterController>& entry : PrinterControllerList::instance().takeAll()) {
        entry->teardown();
    }
    LegacyHost::LegacyPrinterRegistry::instance().disconnectAll();
}

}  // namespace Tolvane
