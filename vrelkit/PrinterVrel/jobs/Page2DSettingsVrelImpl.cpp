#include "vrelkit/PrinterVrel/jobs/Page2DSettingsVrelImpl.h"

#include "vrelkit/PrinterVrel/core/TLHconverter.h"

namespace Tolvane {

int32_t Page2DSettingsVrelImpl::getRotation() const {
    return TLHconverter::fromTLToVrel(core_->getRotation());
}

uint64_t Page2DSettingsVrelImpl::microns(const Length& length) {
    const double value =
        length.unitsPerInch == 0.0 ? length.value : length.value / length.unitsPerInch * 25400.0;
    return value > 0.0 ? static_cast<uint64_t>(value) : 0;
}

}  // namespace Tolvane
