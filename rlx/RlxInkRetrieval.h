// Builds the model's ink system of a REST printer from the two supply lists
// of one poll: every ink cartridge of the public list becomes (or updates)
// the ink slot of its slot number in the slot group of its group id, matched
// with the private entry of the same slot; afterwards each group's level is
// the mean of its slots' levels. Elements are created here and never
// removed; a slot keeps the group it was first listed in. Values are written
// into the elements' current snapshots without notifying anyone.
//
// Threads: the printer's updater thread only.
#ifndef ZVTL_RLX_RLXINKRETRIEVAL_H
#define ZVTL_RLX_RLXINKRETRIEVAL_H

#include <string>

#include "rlx/RlxParser.h"

namespace Tolvane {

class ISlotGroupSetter;
class ISlotSetter;

class RlxInkRetrieval {
public:
    // printerName names the printer in the log lines.
    explicit RlxInkRetrieval(std::string printerName);

    // Not owned; null until the model is handed over.
    void setSlotGroupSetter(ISlotGroupSetter* setter) { slotGroups_ = setter; }
    void setSlotSetter(ISlotSetter* setter) { slots_ = setter; }

    // True when every ink cartridge of the public list was matched and
    // parsed; the first failure ends the pass before the group levels.
    bool buildInkSlotsAndInkGroups(const RlxParser::Json& publicSupplies,
                                   const RlxParser::Json& privateSupplies);

private:
    void updateGroupLevels();

    const std::string printerName_;
    ISlotGroupSetter* slotGroups_ = nullptr;
    ISlotSetter* slots_ = nullptr;
};

}  // namespace Tolvane

#endif
