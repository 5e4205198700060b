/*
 * Builds the client's slot and slot group objects from the core's lists and hands out plain
 * pointers to them. The init methods fill the lists through buildOnce and the getters copy them,
 * all under one mutex.
 */
#include "vrelkit/PrinterVrel/ink/InkSystemStatusVrelImpl.h"

#include "vrelkit/PrinterVrel/core/CopyPointers.h"

namespace Tolvane {

namespace {

// Fills an empty list with one client object per core element; a list
// once filled stays.
template <class Core, class Client, class Read>
void buildOnce(std::vector<std::unique_ptr<Client>>& clients, Read&& read) {
    // Empty means not built yet, so when the core reports no elements the next call reads it
    // again.
    if (!clients.empty()) {
        return;
    }
    std::vector<Core*> cores;
    read(cores);
    for (Core* core : cores) {
        clients.push_back(std::make_unique<Client>(core));
    }
}

}  // namespace

void InkSystemStatusVrelImpl::getSlots(std::vector<IInkSystemStatusVrel::ISlot*>& slots) {
    std::lock_guard<std::mutex> guard(mutex_);
    // The caller gets pointers only; the objects stay owned by slots_.
    copyPointers(slots_, slots);
}

void InkSystemStatusVrelImpl::getSlotGroups(std::vector<IInkSystemStatusVrel::ISlotGroup*>& groups) {
    std::lock_guard<std::mutex> guard(mutex_);
    copyPointers(groups_, groups);
}

void InkSystemStatusVrelImpl::initSlots() {
    std::lock_guard<std::mutex> guard(mutex_);
    buildOnce<IInkSystemStatus::ISlot>(
        slots_, [this](std::vector<IInkSystemStatus::ISlot*>& cores) { core_->getSlots(cores); });
}

void InkSystemStatusVrelImpl::initSlotGroups() {
    std::lock_guard<std::mutex> guard(mutex_);
    buildOnce<IInkSystemStatus::ISlotGroup>(
        groups_, [this](std::vector<IInkSystemStatus::ISlotGroup*>& cores) { core_->getSlotGroups(cores); });
}

}  // namespace Tolvane
