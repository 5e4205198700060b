/*
 * Converts a page's rotation and lengths to the client's numbers.
 */
#include "vrelkit/PrinterVrel/jobs/Page2DSettingsVrelImpl.h"

#include "vrelkit/PrinterVrel/core/TLHconverter.h"

namespace Tolvane {

int32_t Page2DSettingsVrelImpl::getRotation() const {
    return TLHconverter::fromTLToVrel(core_->getRotation());
}

uint64_t Page2DSettingsVrelImpl::microns(const Length& length) {
    const double value = TLHconverter::toMicronsReal(length);
    // Negative values and NaN give 0; 1 unit at 600 per inch is 42.33, returned as 42.
    return value > 0.0 ? static_cast<uint64_t>(value) : 0;
}

}  // namespace Tolvane
