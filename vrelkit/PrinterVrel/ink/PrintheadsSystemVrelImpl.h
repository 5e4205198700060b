// The client's printheads system: the list of client printhead slots, one
// per core slot, built once by initSlots (after the back-end's first
// update, or the update that first reads the printheads when the first
// could not) and never extended: slots the printer gains later do not reach
// the client.
//
//   PrintheadsSystemVrelImpl printheads(&printer);
//   printheads.initSlots();                 // updater thread
//   printheads.getPrintheadSlots(slots);    // any client thread
//
// Threads: mutex_ guards the list; initSlots holds it while it builds the
// list and the getters read it under it.
#ifndef ZVTL_VRELKIT_PRINTERVREL_INK_PRINTHEADSSYSTEMVRELIMPL_H
#define ZVTL_VRELKIT_PRINTERVREL_INK_PRINTHEADSSYSTEMVRELIMPL_H

#include <memory>
#include <mutex>
#include <vector>

#include "printer/ink/ISlotPHSetter.h"
#include "vrelkit/PrinterVrel/ink/PrintheadSlotVrelImpl.h"
#include "zvtlhost/IPrintheadsSystemVrel.h"

namespace Tolvane {

class PrintheadsSystemVrelImpl final : public IPrintheadsSystemVrel {
public:
    // The core list is read through the printer's slot setter.
    explicit PrintheadsSystemVrelImpl(ISlotPHSetter* core) : core_(core) {}

    void getPrintheadSlots(std::vector<IPrintheadSlot*>& slots) override;
    IPrintheadSlot* findPrintheadSlot(uint32_t id) override;

    // Builds the list while it is empty; a list once filled stays.
    void initSlots();

private:
    ISlotPHSetter* const core_;
    std::mutex mutex_;
    std::vector<std::unique_ptr<PrintheadSlotVrelImpl>> slots_;  // guarded by mutex_
};

}  // namespace Tolvane

#endif
