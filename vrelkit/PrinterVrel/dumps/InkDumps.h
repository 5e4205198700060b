// Dumps of the ink system: one ink slot with its supply, one slot group, and
// one supply-group snapshot. The slot and group dumps take their element's
// snapshots and give them back before they return; the supply-group
// snapshot stays the caller's.
//
//   showInkSlot(slot, "\t", "P1");
//
// A null slot, group or snapshot writes nothing. When a getter gives no
// snapshot, the lines written so far stay and the rest of the block is left
// out.
// Threads: any client thread, also inside subscriber callbacks, never inside
// the log callback. Each dump is one section under the dump lock.
#ifndef ZVTL_VRELKIT_PRINTERVREL_DUMPS_INKDUMPS_H
#define ZVTL_VRELKIT_PRINTERVREL_DUMPS_INKDUMPS_H

#include <cstdint>
#include <string>

#include "zvtlhost/IInkSystemStatusVrel.h"

// The word of a client supply type: "Unkown by TLH", "Supply", "Reservoir",
// any other value "Unknwon".
std::string supplyTypeText(int32_t value);

void showInkSlot(IInkSystemStatusVrel::ISlot* slot, const char* indent, const std::string& printer);
void showInkSlotGroup(IInkSystemStatusVrel::ISlotGroup* group, const std::string& printer);
void showInkSupplyGroupSnapshot(IInkSystemStatusVrel::ISupplyGroupSnapshot* snapshot, bool changed,
                                const std::string& printer);

#endif
