// What the back-end chooser needs of each back-end it holds (web services,
// REST): the model's write slots, the poll interface, the getters that serve
// the model's on-demand requests, the updater thread it is polled by once
// chosen, and the connection under which the client registered the printer.
//
// Threads: the chooser calls everything on the updater thread except stop,
// which the disconnecting client thread may call during an update.
#ifndef ZVTL_UPDATERTHREAD_IRETRIEVALBACKEND_H
#define ZVTL_UPDATERTHREAD_IRETRIEVALBACKEND_H

#include <cstdint>
#include <string>

#include "printer/root/IPrinterUpdater.h"
#include "printer/root/PrinterGetters.h"
#include "updaterThread/IPollUpdater.h"

namespace Tolvane {

class UpdaterThread;

class IRetrievalBackEnd : public IPrinterUpdater, public IPollUpdater {
public:
    // Paper list, job queues, alerts; valid for the back-end's life.
    virtual PrinterGetters getGetters() = 0;
    // The thread that polls the back-end from now on (not owned); its
    // polling time answers getPollingTime.
    virtual void setUpdaterThread(UpdaterThread* thread) = 0;
    virtual std::string getAddress() const = 0;
    virtual uint32_t getHttpsPort() const = 0;
    virtual uint32_t getHttpPort() const = 0;
};

}  // namespace Tolvane

#endif
