// Chooses, for one printer, between the web-service and the REST back-end:
// on each polling period until one answers it hands the printer model to
// the web services first and then to REST, keeps the one that answered and
// deletes the other. The choice holds for as long as the printer stays
// connected. Owns the printer's updater thread and both back-ends.
//
// Threads: checkForRlxOrTlwsConnection runs on the updater thread; end and
// the destructor on the disconnecting thread (a client thread, the updater
// thread itself when a client disconnects from inside one of its callbacks,
// or the registry's finisher); requestEnd, getState and getFinalUpdater on
// any thread. The recursive mutex guards the state, the final updater and
// the two back-end pointers; it is held for single reads and writes and
// while a loser is stopped and deleted, never during an attempt. Everything
// lives in a state shared with a running check, so the chooser may be
// destroyed from inside one of its own attempts; the back-ends and the
// thread are then destroyed once the updater loop has returned.
#ifndef ZVTL_UPDATERTHREAD_TLWSRLXRETRIEVALMANAGER_H
#define ZVTL_UPDATERTHREAD_TLWSRLXRETRIEVALMANAGER_H

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "printer/root/PrinterSetter.h"
#include "updaterThread/IPollUpdater.h"
#include "updaterThread/IRetrievalBackEnd.h"
#include "updaterThread/UpdaterThread.h"

namespace Tolvane {

class TlwsRlxRetrievalManager {
public:
    static constexpr int32_t kStateNone = 0;
    static constexpr int32_t kStateRest = 1;
    static constexpr int32_t kStateWebServices = 2;

    // Re-keys the client's registry entry of the printer at address from
    // oldPort to newPort; false when no entry matches.
    using PortChanger = std::function<bool(const std::string& address, uint32_t oldPort, uint32_t newPort)>;

    // Takes ownership of the thread and both back-ends (either may be null).
    // linker hands the model to a back-end (not owned).
    TlwsRlxRetrievalManager(UpdaterThread* thread, IRetrievalBackEnd* webServices, IRetrievalBackEnd* rest,
                            PrinterSetter* linker, PortChanger changePort);
    TlwsRlxRetrievalManager(const TlwsRlxRetrievalManager&) = delete;
    TlwsRlxRetrievalManager& operator=(const TlwsRlxRetrievalManager&) = delete;
    // Waits until the updater loop has returned, then deletes the thread and
    // what remains of the back-ends. Call end first.
    ~TlwsRlxRetrievalManager();

    // One attempt to find the printer's back-end; the state afterwards.
    // printerName is the printer column of the log lines.
    int32_t checkForRlxOrTlwsConnection(bool first, std::string printerName);
    // The chosen back-end's poll interface, or null.
    IPollUpdater* getFinalUpdater();
    int32_t getState();
    bool isEnded() const;
    // Stops both back-ends and the updater thread (waits up to the thread's
    // end time-out; at once on the updater thread itself).
    void end();
    // Marks the chooser ended and asks the updater thread to end, without
    // waiting (UpdaterThread::requestEnd); end still follows.
    void requestEnd();

private:
    struct Core;

    std::shared_ptr<Core> core_;
};

}  // namespace Tolvane

#endif
