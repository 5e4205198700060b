// Builds the model's printhead slots of a REST printer from the two supply
// lists of one poll: every printhead of the public list becomes (or updates)
// the printhead slot of its slot number, matched with the private entry of
// the same slot. Slots are created here and never removed; values are
// written into their current snapshots without notifying anyone.
//
// Threads: the printer's updater thread only.
#ifndef ZVTL_RLX_RLXPRINTHEADSRETRIEVAL_H
#define ZVTL_RLX_RLXPRINTHEADSRETRIEVAL_H

#include <string>

#include "rlx/RlxParser.h"

namespace Tolvane {

class ISlotPHSetter;

class RlxPrintheadsRetrieval {
public:
    // printerName names the printer in the log lines.
    explicit RlxPrintheadsRetrieval(std::string printerName);

    // Not owned; null until the model is handed over.
    void setSlotPHSetter(ISlotPHSetter* setter) { slots_ = setter; }

    // True when every printhead of the public list was matched and parsed;
    // the first failure ends the pass.
    bool buildPrintheadSlots(const RlxParser::Json& publicSupplies, const RlxParser::Json& privateSupplies);

private:
    const std::string printerName_;
    ISlotPHSetter* slots_ = nullptr;
};

}  // namespace Tolvane

#endif
