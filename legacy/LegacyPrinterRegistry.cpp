#include "legacy/LegacyPrinterRegistry.h"

#include "legacy/LegacyRetrieval.h"
#include "legacy/PrinterAbridged.h"
#include "platform/MutexLock.h"
#include "platform/UniqueMutexLock.h"
#include "printer/core/CoreLog.h"
#include "printer/core/SubscriberCalls.h"
#include "updaterThread/RegistryFinisher.h"

namespace LegacyHost {

struct LegacyPrinterRegistry::Entry {
    explicit Entry(const std::string& key) : address(key) {}

    // Back-end first: its polling thread must end before the model goes.
    void destroy() {
        retrieval.reset();
        printer.reset();
    }

    const std::string address;
    // Written by the creator while building; read by others once built. A
    // disconnect waiting for a call to its subscriber keeps the model alive.
    std::unique_ptr<legacyRetrieval> retrieval;
    std::shared_ptr<Tolvane::PrinterAbridged> printer;
    // Guarded by the registry's mutex.
    uint32_t instances = 1;
    bool built = false;
    bool pollingStarted = false;
};

LegacyPrinterRegistry& LegacyPrinterRegistry::instance() {
    static LegacyPrinterRegistry* registry = new LegacyPrinterRegistry();
    return *registry;
}

std::shared_ptr<LegacyPrinterRegistry::Entry> LegacyPrinterRegistry::findLocked(
    const std::string& address) const {
    for (const std::shared_ptr<Entry>& entry : entries_) {
        if (entry->address == address) {
            return entry;
        }
    }
    return nullptr;
}

void LegacyPrinterRegistry::fillHandle(const Entry& entry, const std::string& address,
                                       PrinterAbridgedHandle& handle) {
    if (&address != &handle.address) {
        handle.address = address;
    }
    handle.identification = entry.printer.get();
    handle.mediaSystem = entry.printer.get();
    handle.deviceStatus = entry.printer.get();
}

void LegacyPrinterRegistry::markBuilt(Entry& entry) {
    {
        MutexLock guard(mutex_);
        entry.built = true;
    }
    builtCondition_.notify_all();
}

void LegacyPrinterRegistry::startPolling(const std::shared_ptr<Entry>& entry) {
    if (!entry->retrieval->start()) {
        logCore(
            "Legacy create printer. Printer is not reachable. We will keep querying until the client calls "
            "disconnect",
            entry->address, kLogInfo);
    }
}

bool LegacyPrinterRegistry::create(const std::string& address, uint64_t timeout,
                                   PrinterAbridgedHandle& handle, uint32_t treeMask,
                                   IPrinterAbridged::IPrinterAbridgedSubscriber* subscriber,
                                   const Distance* unit) {
    if (subscriber != nullptr && unit == nullptr) {
        logCore("Legacy create printer. Subscriber given without a change unit!!!", address, kLogError);
        return false;
    }
    // The handle may be the caller's own address field: keep a copy.
    const std::string key = address;
    std::shared_ptr<Entry> entry;
    bool found = false;
    bool startNow = false;
    {
        UniqueMutexLock lock(mutex_);
        entry = findLocked(key);
        if (entry) {
            found = true;
            ++entry->instances;
            lock.wait(builtCondition_, [&entry] { return entry->built; });
            if (subscriber != nullptr) {
                entry->printer->subscriberList().subscribe(subscriber, *unit);
                if (!entry->pollingStarted) {
                    // Never polled: this client's subscriber starts it.
                    entry->pollingStarted = true;
                    entry->built = false;
                    startNow = true;
                }
            }
            fillHandle(*entry, key, handle);
        } else {
            entry = std::make_shared<Entry>(key);
            entries_.push_back(entry);
        }
    }
    if (found) {
        logCore("Legacy create printer. Printer found", key, kLogInfo);
        if (startNow) {
            startPolling(entry);
            markBuilt(*entry);
        }
        return true;
    }

    logCore(
        "Legacy create printer. Printer not found. That means this is our first client. We need to "
        "instantiate a printer",
        key, kLogInfo);
    entry->retrieval = std::make_unique<legacyRetrieval>(key, timeout, treeMask, subscriber != nullptr);
    entry->printer = std::make_shared<Tolvane::PrinterAbridged>(key, entry->retrieval.get());
    if (subscriber != nullptr) {
        entry->printer->subscriberList().subscribe(subscriber, *unit);
        {
            MutexLock guard(mutex_);
            entry->pollingStarted = true;
        }
        startPolling(entry);
    } else {
        entry->retrieval->readOnce();
    }
    {
        MutexLock guard(mutex_);
        // Before the entry is shown built: a disconnect may free it then.
        fillHandle(*entry, key, handle);
        entry->built = true;
    }
    builtCondition_.notify_all();
    return true;
}

bool LegacyPrinterRegistry::disconnect(const std::string& address,
                                       IPrinterAbridged::IPrinterAbridgedSubscriber* subscriber) {
    std::shared_ptr<Entry> entry;
    std::shared_ptr<Tolvane::PrinterAbridged> removedFrom;
    bool last = false;
    {
        UniqueMutexLock lock(mutex_);
        for (;;) {
            entry = findLocked(address);
            if (!entry) {
                return false;
            }
            if (entry->built) {
                break;
            }
            lock.wait(builtCondition_);
        }
        if (subscriber != nullptr) {
            entry->printer->subscriberList().remove(subscriber);
            removedFrom = entry->printer;
        }
        last = entry->instances <= 1;
        if (last) {
            for (auto it = entries_.begin(); it != entries_.end(); ++it) {
                if (*it == entry) {
                    entries_.erase(it);
                    break;
                }
            }
        } else {
            --entry->instances;
        }
    }
    if (!last) {
        // Outside the mutex, which the call waited for may take: the polling
        // thread no longer calls the subscriber once this returns.
        if (removedFrom) {
            removedFrom->subscriberList().waitUntilIdle(subscriber);
        }
        logCore("Legacy disconnect printer. There are still instances connected. Not destroying the object",
                address, kLogInfo);
        return true;
    }
    removedFrom.reset();  // the polling thread is joined below
    logCore("Legacy disconnect printer. There are no instances connected. Destroying the object", address,
            kLogInfo);
    // The entry is unlinked: nobody else reaches it now.
    const bool polled = subscriber != nullptr || entry->pollingStarted;
    Tolvane::RegistryFinisher& finisher = Tolvane::RegistryFinisher::instance();
    if (entry->retrieval->onPollingThread()) {
        // From a subscriber callback: the poll that called it is still under
        // way, so the objects go once the loop has returned, on the finisher,
        // which joins the thread.
        entry->retrieval->stop();
        entry->retrieval->runAfterPolling([entry, underWay = finisher.markTeardown(), &finisher]() mutable {
            finisher.post([entry = std::move(entry), underWay = std::move(underWay)]() mutable {
                entry->destroy();
                entry.reset();
                underWay.reset();
            });
        });
    } else if (Tolvane::SubscriberCalls::onCallbackThread()) {
        // From another printer's callback (or another library callback):
        // joining this printer's thread here could wait for ever, since a
        // callback of this printer may be disconnecting that one. No poll
        // starts now; the finisher stops and destroys.
        if (polled) {
            entry->retrieval->requestStop();
        }
        finisher.post([entry, polled] {
            if (polled) {
                entry->retrieval->stop();
            }
            entry->destroy();
        });
    } else {
        const Tolvane::RegistryFinisher::Mark underWay = finisher.markTeardown();
        if (polled) {
            entry->retrieval->stop();
        }
        entry->destroy();
    }
    return true;
}

void LegacyPrinterRegistry::disconnectAll() {
    std::vector<std::shared_ptr<Entry>> taken;
    std::vector<bool> polled;
    {
        MutexLock guard(mutex_);
        for (auto it = entries_.begin(); it != entries_.end();) {
            if ((*it)->built) {
                taken.push_back(*it);
                polled.push_back((*it)->pollingStarted);
                it = entries_.erase(it);
            } else {
                ++it;
            }
        }
    }
    // As the last disconnect does, outside the mutex.
    for (size_t i = 0; i < taken.size(); ++i) {
        const std::shared_ptr<Entry>& entry = taken[i];
        if (polled[i]) {
            entry->retrieval->stop();
        }
        if (entry->retrieval->onPollingThread()) {
            entry->retrieval->runAfterPolling([entry] { entry->destroy(); });
        } else {
            entry->destroy();
        }
    }
}

size_t LegacyPrinterRegistry::entryCount(const std::string& address) {
    MutexLock guard(mutex_);
    size_t n = 0;
    for (const std::shared_ptr<Entry>& entry : entries_) {
        n += entry->address == address;
    }
    return n;
}

uint32_t LegacyPrinterRegistry::instanceCount(const std::string& address) {
    MutexLock guard(mutex_);
    const std::shared_ptr<Entry> entry = findLocked(address);
    return entry ? entry->instances : 0;
}

}  // namespace LegacyHost
