// The process-wide registry of legacy printers: one entry per address, owning
// the printer's back-end and abridged model and counting the clients attached
// to it. The first client builds both, later clients share them, the last
// disconnect destroys them.
//
// Threads: any client thread, several at once, and subscriber callbacks on a
// printer's polling thread. One mutex guards the list and every entry's
// count and state; it is never held across SNMP I/O or a join. A new entry
// is published as building and built by its creator outside the mutex;
// creates and disconnects of that address wait until it is built. The count
// moves, and the last reference unlinks the entry, in one locked step; stop,
// join and destruction follow outside the mutex. A last disconnect made
// inside a library callback never joins there: from the printer's own
// polling thread, the registry's finisher joins that thread and destroys the
// objects once the loop has returned; from any other callback, no poll
// starts once it has returned and the finisher stops, joins and destroys.
#ifndef ZVTL_LEGACY_LEGACYPRINTERREGISTRY_H
#define ZVTL_LEGACY_LEGACYPRINTERREGISTRY_H

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/Mutex.h"
#include "platform/ThreadAnnotations.h"
#include "zvtlhost/LegacyPrinters.h"

namespace LegacyHost {

class LegacyPrinterRegistry {
public:
    // Never destroyed; entries a client left connected are destroyed by the
    // stop at exit (disconnectAll).
    static LegacyPrinterRegistry& instance();

    LegacyPrinterRegistry() = default;
    LegacyPrinterRegistry(const LegacyPrinterRegistry&) = delete;
    LegacyPrinterRegistry& operator=(const LegacyPrinterRegistry&) = delete;

    bool create(const std::string& address, uint64_t timeout, PrinterAbridgedHandle& handle,
                uint32_t treeMask, IPrinterAbridged::IPrinterAbridgedSubscriber* subscriber,
                const Distance* unit);
    bool disconnect(const std::string& address, IPrinterAbridged::IPrinterAbridgedSubscriber* subscriber);

    // Unlinks every built entry, whatever its count, stops its polling and
    // destroys it (the stop at exit). On an entry's own polling thread its
    // objects go once the loop has returned.
    void disconnectAll();

    // Entries registered under address, and the clients counted by the
    // first of them (0 without one).
    size_t entryCount(const std::string& address);
    uint32_t instanceCount(const std::string& address);

private:
    struct Entry;

    // The first entry of address, or null; the mutex is held.
    std::shared_ptr<Entry> findLocked(const std::string& address) const ZVTL_REQUIRES(mutex_);
    static void fillHandle(const Entry& entry, const std::string& address, PrinterAbridgedHandle& handle);
    // Starts polling a built entry; marks it built again afterwards.
    void startPolling(const std::shared_ptr<Entry>& entry);
    void markBuilt(Entry& entry);

    Mutex mutex_;
    std::condition_variable builtCondition_;
    // In insertion order. An entry's count and state are guarded by mutex_
    // too (a comment only: the analysis cannot name another object's mutex).
    std::vector<std::shared_ptr<Entry>> entries_ ZVTL_GUARDED_BY(mutex_);
};

}  // namespace LegacyHost

#endif
