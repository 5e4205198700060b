// The private supply list of one poll, indexed by slot number once so that
// each public entry finds its private entry with a hash look-up: a list in
// any order is matched in time linear in its length.
//
//   RlxPrivateSupplies supplies(privateList, printerName);
//   const RlxParser::Json* entry = supplies.find(slot);   // null: logged
//
// find gives the entry at the slot's position (slot 1 first) when it holds
// that slot, else the first entry that does; null, with its error line,
// when the list is empty, when the entry at the position has no slot
// number, when an entry without one comes before the first match (the
// search stops there), or when no entry holds the slot.
//
// Threads: the printer's updater thread only; the list must outlive it.
#ifndef ZVTL_RLX_RLXPRIVATESUPPLIES_H
#define ZVTL_RLX_RLXPRIVATESUPPLIES_H

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "rlx/RlxParser.h"

namespace Tolvane {

class RlxPrivateSupplies {
public:
    // printerName names the printer in the log lines.
    RlxPrivateSupplies(const RlxParser::Json& privateSupplies, std::string printerName);

    const RlxParser::Json* find(int32_t slot) const;

private:
    const RlxParser::Json& list_;
    const std::string printerName_;
    std::vector<std::optional<int32_t>> slots_;        // each entry's slot number, when it has one
    std::unordered_map<int32_t, size_t> firstBySlot_;  // the first entry of each slot number
    size_t firstWithoutSlot_ = 0;                      // the first entry without one, or the size
};

}  // namespace Tolvane

#endif
