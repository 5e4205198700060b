#include "printer/ink/InkLevelChange.h"

#include <cstdint>
#include <limits>

namespace {

// The lowest 32-bit value has no negation; a printer never reports it, but
// the sum must not overflow when one does.
int32_t negated(int32_t v) {
    return v == std::numeric_limits<int32_t>::min() ? std::numeric_limits<int32_t>::max() : -v;
}

}  // namespace

Volume inkUsedSince(const Volume& lastNotified, const Volume& level) {
    Volume used = lastNotified;
    used += Volume(negated(level.millilitres), negated(level.picolitres));
    return used;
}
