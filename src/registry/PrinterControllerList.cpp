/*
 * Keeps the connected printers in one vector under one mutex, with a connection count in each
 * entry. findOrAdd and remove search and change the count under a single lock, so two clients
 * creating the same printer share an entry and just one disconnect sees it unlinked. Callers get
 * shared pointers, so they build or tear down an entry after the list mutex is released.
 */
#include "src/registry/PrinterControllerList.h"

#include <algorithm>
#include <utility>

namespace Tolvane {

PrinterControllerList& PrinterControllerList::instance() {
    // Held by pointer, so no destructor runs at exit and late teardowns can still use the list.
    static PrinterControllerList* const list = new PrinterControllerList();
    return *list;
}

// The caller must hold mutex_. An entry created under 8080 and re-keyed to 443 matches either
// port.
std::shared_ptr<PrinterController> PrinterControllerList::findLocked(const std::string& url,
                                                                     uint32_t port) const {
    for (const std::shared_ptr<PrinterController>& entry : entries_) {
        if (entry->url == url && (entry->port == port || entry->createdPort == port)) {
            return entry;
        }
    }
    return nullptr;
}

std::shared_ptr<PrinterController> PrinterControllerList::findOrAdd(const std::string& url, uint32_t port,
                                                                    bool& created) {
    std::lock_guard<std::mutex> guard(mutex_);
    if (std::shared_ptr<PrinterController> entry = findLocked(url, port)) {
        ++entry->count;
        created = false;
        return entry;
    }
    // Linked before it is built: a second create finds it and waits in fillWhenBuilt.
    entries_.push_back(std::make_shared<PrinterController>(url, port));
    created = true;
    return entries_.back();
}

PrinterControllerList::Removal PrinterControllerList::remove(const std::string& url,
                                                             std::initializer_list<uint32_t> ports) {
    std::lock_guard<std::mutex> guard(mutex_);
    Removal removal;
    // Order matters: with {443, 8080}, a match on 443 leaves a separate 8080 entry alone.
    for (uint32_t port : ports) {
        removal.entry = findLocked(url, port);
        if (removal.entry) {
            break;
        }
    }
    if (!removal.entry) {
        return removal;
    }
    // A count of 2 drops to 1 and the entry stays linked; at 1 it is erased, and removal.entry
    // keeps it alive for the caller's teardown.
    if (removal.entry->count <= 1) {
        removal.entry->count = 0;
        removal.unlinked = true;
        entries_.erase(std::find(entries_.begin(), entries_.end(), removal.entry));
    } else {
        --removal.entry->count;
    }
    return removal;
}

std::shared_ptr<PrinterController> PrinterControllerList::find(const std::string& url, uint32_t port) {
    std::lock_guard<std::mutex> guard(mutex_);
    return findLocked(url, port);
}

std::vector<std::shared_ptr<PrinterController>> PrinterControllerList::takeAll() {
    std::lock_guard<std::mutex> guard(mutex_);
    return std::exchange(entries_, {});
}

bool PrinterControllerList::changePort(const std::string& url, uint32_t oldPort, uint32_t newPort) {
    std::lock_guard<std::mutex> guard(mutex_);
    for (const std::shared_ptr<PrinterController>& entry : entries_) {
        // Compares the current port only; createdPort never changes, so lookups by it still work
        // afterwards.
        if (entry->url == url && entry->port == oldPort) {
            entry->port = newPort;
            return true;
        }
    }
    return false;
}

void PrinterControllerList::countBuild() {
    std::lock_guard<std::mutex> guard(mutex_);
    ++builds_;
}

void PrinterControllerList::countTeardown() {
    std::lock_guard<std::mutex> guard(mutex_);
    ++teardowns_;
}

PrinterControllerList::Counters PrinterControllerList::counters() {
    std::lock_guard<std::mutex> guard(mutex_);
    return Counters{entries_.size(), builds_, teardowns_};
}

size_t PrinterControllerList::entriesOf(const std::string& url) {
    std::lock_guard<std::mutex> guard(mutex_);
    return static_cast<size_t>(std::count_if(entries_.begin(), entries_.end(),
                                             [&](const auto& entry) { return entry->url == url; }));
}

}  // namespace Tolvane
