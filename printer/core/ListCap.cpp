/*
 * Counts admitted elements up to the cap, then refuses the rest and logs once.
 */
#include "printer/core/ListCap.h"

#include <utility>

#include "printer/core/CoreLog.h"

namespace Tolvane {

ListCap::ListCap(std::string list, std::string printer)
    : list_(std::move(list)), printer_(std::move(printer)) {}

bool ListCap::admit() {
    if (admitted_ < kMaxElements) {
        // Counting stops at the cap, so the counter cannot wrap however often admit is called.
        ++admitted_;
        return true;
    }
    if (!warned_) {
        warned_ = true;
        logCore("Warning: " + list_ + ": more than " + std::to_string(kMaxElements) +
                    " elements, those past them are left out.",
                printer_, kLogWarning);
    }
    return false;
}

}  // namespace Tolvane
