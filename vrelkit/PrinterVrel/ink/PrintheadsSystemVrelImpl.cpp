/*
 * Builds the client wrappers of the core printhead slots and lends them out as plain pointers;
 * slots_ keeps ownership, and no method here removes an entry.
 */
#include "vrelkit/PrinterVrel/ink/PrintheadsSystemVrelImpl.h"

#include "printer/ink/SlotPHImpl.h"
#include "vrelkit/PrinterVrel/core/CopyPointers.h"

namespace Tolvane {

void PrintheadsSystemVrelImpl::getPrintheadSlots(std::vector<IPrintheadSlot*>& slots) {
    std::lock_guard<std::mutex> guard(mutex_);
    copyPointers(slots_, slots);
}

IPrintheadsSystemVrel::IPrintheadSlot* PrintheadsSystemVrelImpl::findPrintheadSlot(uint32_t id) {
    std::lock_guard<std::mutex> guard(mutex_);
    for (const auto& slot : slots_) {
        if (slot->getId() == id) {
            return slot.get();
        }
    }
    return nullptr;
}

void PrintheadsSystemVrelImpl::initSlots() {
    std::lock_guard<std::mutex> guard(mutex_);
    // A second build would append another wrapper for each core slot. If the core has no slots
    // yet, the list stays empty and a later call tries again.
    if (!slots_.empty()) {
        return;
    }
    std::vector<SlotPHImpl*> cores;
    core_->getSlotsPH(cores);
    for (SlotPHImpl* core : cores) {
        slots_.push_back(std::make_unique<PrintheadSlotVrelImpl>(core));
    }
}

}  // namespace Tolvane
