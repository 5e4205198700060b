/*
 * Walks the printhead entries of a public supply list, pairs each with its private entry and
 * writes the values into a slot found or created by slot number.
 */
#include "rlx/RlxPrintheadsRetrieval.h"

#include <utility>

#include "printer/core/CoreLog.h"
#include "printer/ink/ISlotPHSetter.h"
#include "printer/ink/SlotPHImpl.h"
#include "rlx/RlxPrivateSupplies.h"
#include "rlx/RlxRetrieval.h"

namespace Tolvane {

namespace {
const std::string kPrefix = "RlxPrintheadsRetrieval::buildPrintheadSlots: ";
}

RlxPrintheadsRetrieval::RlxPrintheadsRetrieval(std::string printerName)
    : printerName_(std::move(printerName)) {}

bool RlxPrintheadsRetrieval::buildPrintheadSlots(const RlxParser::Json& publicSupplies,
                                                 const RlxParser::Json& privateSupplies) {
    if (slots_ == nullptr || !publicSupplies.IsArray() || !privateSupplies.IsArray()) {
        return false;
    }
    // Indexed once per call, so the look-ups in the loop do not rescan the private list.
    const RlxPrivateSupplies privateEntries(privateSupplies, printerName_);
    return RlxRetrieval::forEachSupply(
        publicSupplies, "printHead", kPrefix, printerName_, [&](const RlxParser::Json& entry) {
            int32_t slotNumber = 0;
            if (!RlxParser::readInt(entry, "/slot", slotNumber)) {
                logCore(kPrefix + "Could not get the supply id.", printerName_, kLogError);
                return false;
            }
            SlotPHImpl* slot = slots_->getSlotPH(static_cast<uint32_t>(slotNumber));
            if (slot == nullptr) {
                // The slot is numbered before it is added, so the setter receives it with its id.
                // It is handed over as a raw pointer and not deleted here.
                slot = new SlotPHImpl();
                slot->setId(static_cast<uint32_t>(slotNumber));
                slots_->addSlotPH(slot);
            }
            const RlxParser::Json* privateEntry = privateEntries.find(slotNumber);
            // find has already logged the reason. A slot added just above stays in the model even
            // though this pass ends here.
            if (privateEntry == nullptr) {
                return false;
            }
            RlxParser::parsePrintheadSupply(*slot, entry, *privateEntry, printerName_);
            return true;
        });
}

}  // namespace Tolvane
