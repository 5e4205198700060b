// One registry entry: a web-service or REST printer that one or more client
// connections hold. Owns the printer's back-end chooser (with both back-ends
// and the updater thread) and the client-layer root printer. Built once by
// the connection that created the entry, shared by later ones, torn down by
// the last disconnect.
//
// Threads: the key (url, port) and the count are guarded by the registry's
// list mutex (PrinterControllerList). mutex_ guards building and taking the
// objects out for teardown; it is never held with the list mutex nor across
// a join. A connection that finds an entry still being built waits for it
// (waitBuilt). A client's handle is written only by build and fillWhenBuilt,
// on the connecting client's thread. The collection callbacks run on the
// updater thread; the client layer's lists they fill are guarded by the
// root's mutexes. Entries are shared-owned: a lookup keeps its entry alive
// while it uses it.
#ifndef ZVTL_SRC_REGISTRY_PRINTERCONTROLLER_H
#define ZVTL_SRC_REGISTRY_PRINTERCONTROLLER_H

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "zvtlhost/PrinterVrelHandle.h"

struct ConnectionSettings;

namespace WebServiceHost {
class qmowsRetrieval;
}

namespace Tolvane {

class PrinterVrelImpl;
class RlxRetrieval;
class TlwsRlxRetrievalManager;
class UpdaterThread;

class PrinterController : public std::enable_shared_from_this<PrinterController> {
public:
    PrinterController(std::string url, uint32_t port);
    PrinterController(const PrinterController&) = delete;
    PrinterController& operator=(const PrinterController&) = delete;
    // Tears down what is still held.
    ~PrinterController();

    // Builds the whole chain for a new printer, fills handle and starts
    // polling; then wakes connections waiting in waitBuilt. handle is not
    // kept.
    void build(const ConnectionSettings& settings, bool skipWakeUp, PrinterVrelHandle& handle);
    // Waits until the entry is built, then fills handle from its root.
    void fillWhenBuilt(PrinterVrelHandle& handle);
    // Ends polling and frees the objects: at once, or, on this printer's
    // updater thread, on the registry finisher once its loop has returned.
    // Waits for a build under way first. The finisher's drain waits for it
    // from its start.
    void teardown();
    // Asks a built printer's polling to end without waiting for it: no poll
    // starts afterwards. For a disconnect whose teardown a library thread
    // does later. Waits for a build under way (the entry's mutex).
    void endPolling();

    // True on this printer's updater thread.
    bool onUpdaterThread();
    // The chooser, for a caller that holds lockObjects; null once torn down.
    TlwsRlxRetrievalManager* manager() { return manager_.get(); }
    RlxRetrieval* rest() { return rest_; }
    std::unique_lock<std::mutex> lockObjects() { return std::unique_lock<std::mutex>(mutex_); }

    const std::string url;
    // The fallbackPort the entry was created under: it keeps finding the
    // entry after the chooser re-keyed it to the secure port.
    const uint32_t createdPort;
    // Guarded by the list mutex.
    uint32_t port;
    uint32_t count = 1;

    // The back-ends' collection callbacks (context: the root), on the
    // updater thread. rebuildClientCollections runs once, after a back-end's
    // first update; the other builds the collections of the trees that
    // update left unread, at the end of the update that first reads them.
    static void rebuildClientCollections(void* root);
    static void buildWebServiceCollectionsReadLater(void* root, uint32_t trees);
    static void buildCollectionsReadLater(PrinterVrelImpl& root, bool ink, bool printheads, bool media);

private:
    std::mutex mutex_;
    std::condition_variable builtCondition_;
    bool built_ = false;                                // guarded by mutex_
    std::unique_ptr<TlwsRlxRetrievalManager> manager_;  // guarded by mutex_
    std::unique_ptr<PrinterVrelImpl> root_;             // guarded by mutex_
    UpdaterThread* thread_ = nullptr;                   // owned by manager_
    RlxRetrieval* rest_ = nullptr;                      // owned by manager_
};

}  // namespace Tolvane

#endif
