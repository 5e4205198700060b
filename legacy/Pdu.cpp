/*
 * Copies one binding out by its zero-based index, after checking the range.
 */
#include "legacy/Pdu.h"

namespace Snmp_pp {

bool Pdu::get_vb(Vb& vb, int32_t index) const {
    if (index < 0 || index >= get_vb_count()) {
        return false;
    }
    vb = vbs_[static_cast<size_t>(index)];
    return true;
}

}  // namespace Snmp_pp
