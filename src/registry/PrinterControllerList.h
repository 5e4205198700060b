// The process-wide registry of web-service and REST printers: one entry per
// (address, port), in insertion order. An address is matched byte for byte,
// the port exactly; an entry also matches the fallbackPort it was created
// under, after the chooser moved it to the secure port.
//
// Threads: any thread; each operation takes and releases the list mutex
// itself and never holds an entry's mutex with it. Counts change only here:
// findOrAdd raises one, remove lowers one or unlinks at the last, in one
// locked step.
#ifndef ZVTL_SRC_REGISTRY_PRINTERCONTROLLERLIST_H
#define ZVTL_SRC_REGISTRY_PRINTERCONTROLLERLIST_H

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "src/registry/PrinterController.h"

namespace Tolvane {

class PrinterControllerList {
public:
    // What remove did.
    struct Removal {
        std::shared_ptr<PrinterController> entry;  // null: nothing matched
        bool unlinked = false;                     // the last connection left
    };
    // Internal counters, for tests.
    struct Counters {
        size_t entries = 0;
        size_t builds = 0;
        size_t teardowns = 0;
    };

    // Never destroyed; printers a client left connected are torn down by the
    // stop at exit (PrinterExitStop).
    static PrinterControllerList& instance();

    // The matching entry with its count raised, or a new one (count 1);
    // created tells which.
    std::shared_ptr<PrinterController> findOrAdd(const std::string& url, uint32_t port, bool& created);
    // The first of ports that matches: unlinked at count 1, else counted
    // down by one.
    Removal remove(const std::string& url, std::initializer_list<uint32_t> ports);
    // The matching entry, pinned; the count is unchanged.
    std::shared_ptr<PrinterController> find(const std::string& url, uint32_t port);
    // Unlinks every entry, whatever its count, and returns them (the stop at
    // exit tears them down).
    std::vector<std::shared_ptr<PrinterController>> takeAll();
    // Re-keys the entry (url, oldPort); false without one.
    bool changePort(const std::string& url, uint32_t oldPort, uint32_t newPort);

    void countBuild();
    void countTeardown();
    Counters counters();
    // Linked entries of url.
    size_t entriesOf(const std::string& url);

private:
    std::shared_ptr<PrinterController> findLocked(const std::string& url, uint32_t port) const;

    std::mutex mutex_;
    std::vector<std::shared_ptr<PrinterController>> entries_;  // guarded by mutex_
    size_t builds_ = 0;                                        // guarded by mutex_
    size_t teardowns_ = 0;                                     // guarded by mutex_
};

}  // namespace Tolvane

#endif
