/*
 * Scans the private supply list once into a table by position and a hash index by slot number,
 * from which find answers without reading the JSON members again.
 */
#include "rlx/RlxPrivateSupplies.h"

#include <utility>

#include "printer/core/CoreLog.h"

namespace Tolvane {

namespace {
const std::string kFind = "RlxPrintheadsRetrieval::findPrivateSupply: ";
}

RlxPrivateSupplies::RlxPrivateSupplies(const RlxParser::Json& privateSupplies, std::string printerName)
    : list_(privateSupplies), printerName_(std::move(printerName)) {
    if (!list_.IsArray()) {
        return;
    }
    slots_.reserve(list_.Size());
    firstWithoutSlot_ = list_.Size();
    for (const RlxParser::Json& entry : list_.GetArray()) {
        int32_t slot = 0;
        if (RlxParser::readInt(entry, "/slot", slot)) {
            // emplace does nothing for a slot number already present, so the earliest position
            // wins.
            firstBySlot_.emplace(slot, slots_.size());
            slots_.emplace_back(slot);
        } else {
            if (firstWithoutSlot_ == list_.Size()) {
                firstWithoutSlot_ = slots_.size();
            }
            slots_.emplace_back();
        }
    }
}

const RlxParser::Json* RlxPrivateSupplies::find(int32_t slot) const {
    if (slots_.empty()) {
        logCore(kFind + "Private array empty.", printerName_, kLogError);
        return nullptr;
    }
    // The unsigned subtraction sends slot 0 past the end, as 4294967295, so it skips the test by
    // position and goes to the hash look-up.
    const auto index = static_cast<uint32_t>(slot) - 1u;
    if (index < slots_.size()) {
        if (!slots_[index]) {
            logCore(kFind + "slot not found.", printerName_, kLogError);
            return nullptr;
        }
        if (*slots_[index] == slot) {
            return &list_[index];
        }
    }
    auto match = firstBySlot_.find(slot);
    const size_t first = match != firstBySlot_.end() ? match->second : slots_.size();
    // With entries 5, none, 7, slot 5 is found at position 0, but slot 7 at position 2 lies behind
    // the gap at 1 and gives null.
    if (firstWithoutSlot_ < first) {
        logCore(kFind + "slot not found in the search.", printerName_, kLogError);
        return nullptr;
    }
    if (first < slots_.size()) {
        return &list_[static_cast<rapidjson::SizeType>(first)];
    }
    logCore(kFind + "supply not found.", printerName_, kLogError);
    return nullptr;
}

}  // namespace Tolvane
