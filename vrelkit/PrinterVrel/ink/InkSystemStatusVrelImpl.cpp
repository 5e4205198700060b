#include "vrelkit/PrinterVrel/ink/InkSystemStatusVrelImpl.h"

namespace Tolvane {

namespace {

template <class Client, class Core>
void build(std::vector<std::unique_ptr<Client>>& clients, const std::vector<Core*>& cores) {
    for (Core* core : cores) {
        clients.push_back(std::make_unique<Client>(core));
    }
}

template <class Interface, class Client>
void copyOut(const std::vector<std::unique_ptr<Client>>& clients, std::vector<Interface*>& out) {
    out.clear();
    for (const auto& client : clients) {
        out.push_back(client.get());
    }
}

}  // namespace

void InkSystemStatusVrelImpl::getSlots(std::vector<IInkSystemStatusVrel::ISlot*>& slots) {
    std::lock_guard<std::mutex> guard(mutex_);
    copyOut(slots_, slots);
}

void InkSystemStatusVrelImpl::getSlotGroups(std::vector<IInkSystemStatusVrel::ISlotGroup*>& groups) {
    std::lock_guard<std::mutex> guard(mutex_);
    copyOut(groups_, groups);
}

void InkSystemStatusVrelImpl::initSlots() {
    std::lock_guard<std::mutex> guard(mutex_);
    if (slots_.empty()) {
        std::vector<IInkSystemStatus::ISlot*> cores;
        core_->getSlots(cores);
        build(slots_, cores);
    }
}

void InkSystemStatusVrelImpl::initSlotGroups() {
    std::lock_guard<std::mutex> guard(mutex_);
    if (groups_.empty()) {
        std::vector<IInkSystemStatus::ISlotGroup*> cores;
        core_->getSlotGroups(cores);
        build(groups_, cores);
    }
}

}  // namespace Tolvane
