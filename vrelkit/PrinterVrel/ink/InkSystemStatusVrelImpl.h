// The client's ink system: the list of client slots and the list of client
// slot groups, each built once, after the back-end's first update (or the
// update that first reads the ink tree, when the first could not), and
// never rebuilt: slots or groups the printer gains later do not reach the
// client.
//
//   InkSystemStatusVrelImpl ink(&printer);
//   ink.initSlots();        // on the updater thread
//   ink.initSlotGroups();
//   ink.getSlots(slots);    // any client thread
//
// Threads: mutex_ guards both lists; the builders fill them and the getters
// copy them under it, so a client never copies a list being built.
#ifndef ZVTL_VRELKIT_PRINTERVREL_INK_INKSYSTEMSTATUSVRELIMPL_H
#define ZVTL_VRELKIT_PRINTERVREL_INK_INKSYSTEMSTATUSVRELIMPL_H

#include <memory>
#include <mutex>
#include <vector>

#include "printer/ink/IInkSystemStatus.h"
#include "vrelkit/PrinterVrel/ink/SlotGroupVrelImpl.h"
#include "vrelkit/PrinterVrel/ink/SlotVrelImpl.h"
#include "zvtlhost/IInkSystemStatusVrel.h"

namespace Tolvane {

class InkSystemStatusVrelImpl final : public IInkSystemStatusVrel {
public:
    explicit InkSystemStatusVrelImpl(IInkSystemStatus* core) : core_(core) {}

    void getSlots(std::vector<IInkSystemStatusVrel::ISlot*>& slots) override;
    void getSlotGroups(std::vector<IInkSystemStatusVrel::ISlotGroup*>& groups) override;

    // Each builds its list while it is empty; a list once filled stays.
    void initSlots();
    void initSlotGroups();

private:
    IInkSystemStatus* const core_;
    std::mutex mutex_;
    std::vector<std::unique_ptr<SlotVrelImpl>> slots_;        // guarded by mutex_
    std::vector<std::unique_ptr<SlotGroupVrelImpl>> groups_;  // guarded by mutex_
};

}  // namespace Tolvane

#endif
