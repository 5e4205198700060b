/*
 * Turns the ink cartridge entries of one poll into slots and slot groups of the printer's model,
 * then derives the group levels. For each public entry the group is found or created, then the
 * slot, and the slot is filled from the public and private entries together. Levels are averaged
 * only when the whole pass succeeded. Both setters must have been handed over first, and whatever
 * was added before a failure stays in the model.
 */
#include "rlx/RlxInkRetrieval.h"

#include <utility>
#include <vector>

#include "printer/core/CoreLog.h"
#include "printer/ink/ISlotGroupSetter.h"
#include "printer/ink/ISlotSetter.h"
#include "printer/ink/SlotGroupImpl.h"
#include "printer/ink/SlotImpl.h"
#include "rlx/RlxPrivateSupplies.h"
#include "rlx/RlxRetrieval.h"

namespace Tolvane {

namespace {
const std::string kPrefix = "RlxInkRetrieval::buildInkSlotsAndInkGroups: ";
}

RlxInkRetrieval::RlxInkRetrieval(std::string printerName) : printerName_(std::move(printerName)) {}

bool RlxInkRetrieval::buildInkSlotsAndInkGroups(const RlxParser::Json& publicSupplies,
                                                const RlxParser::Json& privateSupplies) {
    if (slotGroups_ == nullptr || slots_ == nullptr || !publicSupplies.IsArray() ||
        !privateSupplies.IsArray()) {
        return false;
    }
    const RlxPrivateSupplies privateEntries(privateSupplies, printerName_);
    const bool built = RlxRetrieval::forEachSupply(
        publicSupplies, "inkCartridge", kPrefix, printerName_, [&](const RlxParser::Json& entry) {
            int32_t groupId = 0;
            if (!RlxParser::readInt(entry, "/slotGroupId", groupId)) {
                logCore(kPrefix + "Could not get the group id.", printerName_, kLogError);
                return false;
            }
            SlotGroupImpl* group = slotGroups_->getSlotGroup(static_cast<uint32_t>(groupId));
            if (group == nullptr) {
                // The group is added before the slot number is read, so an entry with a new group
                // id but no readable slot leaves a group without slots behind.
                group = new SlotGroupImpl();
                group->setId(static_cast<uint32_t>(groupId));
                slotGroups_->addSlotGroup(group);
            }
            int32_t slotNumber = 0;
            if (!RlxParser::readInt(entry, "/slot", slotNumber)) {
                logCore(kPrefix + "Could not get the supply id.", printerName_, kLogError);
                return false;
            }
            // A known slot skips the block below, so a changed group id does not move it; the
            // group looked up above may then stay empty.
            SlotImpl* slot = slots_->getSlot(static_cast<uint32_t>(slotNumber));
            if (slot == nullptr) {
                // Identity first: clients may list the slot once it is added.
                slot = new SlotImpl();
                slot->setId(static_cast<uint32_t>(slotNumber));
                slot->setSlotGroupId(static_cast<uint32_t>(groupId));
                slots_->addSlot(slot);
                group->appendSlot(slot);
            }
            // Without a private entry the pass fails, although a new slot has already joined the
            // model with its ids alone.
            const RlxParser::Json* privateEntry = privateEntries.find(slotNumber);
            return privateEntry != nullptr &&
                   RlxParser::parseInkSupply(*slot, entry, *privateEntry, printerName_);
        });
    if (!built) {
        return false;
    }
    updateGroupLevels();
    return true;
}

void RlxInkRetrieval::updateGroupLevels() {
    std::vector<SlotGroupImpl*> groups;
    slotGroups_->getSlotGroups(groups);
    for (SlotGroupImpl* group : groups) {
        SlotGroupImpl::SlotGroupSnapshotImpl* current = group->getSlotGroupSnapshot(1);
        if (current == nullptr) {
            continue;
        }
        // The new level is prepared in a separate snapshot that starts from the current values, so
        // the group is written once, with everything filled in.
        SlotGroupImpl::SlotGroupSnapshotImpl fresh(group);
        fresh.cumulativeInk = current->cumulativeInk;
        fresh.cumulativeZVInk = current->cumulativeZVInk;
        const SlotGroupImpl::SupplyGroupSnapshotImpl& from = current->supplyGroup();
        SlotGroupImpl::SupplyGroupSnapshotImpl& to = fresh.supplyGroup();
        to.capacity = from.capacity;
        to.level = from.level;
        to.percentLevel = from.percentLevel;
        to.userStatus = from.userStatus;
        to.severity = from.severity;
        // The references and values taken from current end here, so the copying above has to be
        // finished first.
        group->deleteSnapshot(current);

        const std::vector<IInkSystemStatus::ISlot*> groupSlots = group->getSlots();
        double sum = 0.0;
        for (IInkSystemStatus::ISlot* slot : groupSlots) {
            // Each slot overwrites the colour, so the group ends with that of its last slot.
            group->setColor(slot->getColor());
            IInkSystemStatus::ISlotSnapshot* slotSnapshot = slot->getSnapshot();
            if (slotSnapshot == nullptr) {
                continue;
            }
            if (IInkSystemStatus::ISupplySnapshot* supply = slotSnapshot->getInkSupplySnapshot()) {
                sum += supply->getPercentLevel();
                // Given back through the slot snapshot it came from, hence before that snapshot is
                // deleted itself.
                slotSnapshot->deleteInkSupplySnapshot(supply);
            }
            slot->deleteSnapshot(slotSnapshot);
        }
        // Avoids dividing by zero; the group's stored snapshot keeps its earlier values.
        if (groupSlots.empty()) {
            logCore(
                kPrefix + "Cannot calculate the group percentage life because the group has no ink slots.",
                printerName_, kLogError);
            continue;
        }
        // The divisor counts all slots, also those without a snapshot or supply, which add
        // nothing: levels 80 and 40 plus one slot without a supply give 120 / 3 = 40.
        to.percentLevel = sum / static_cast<double>(groupSlots.size());
        group->writeSnapshot(fresh);
    }
}

}  // namespace Tolvane
