// The variable bindings of one get request, in request order, and after the
// request the bindings of the answer with its error status and index.
//
// Threads: a value type.
#ifndef ZVTL_LEGACY_PDU_H
#define ZVTL_LEGACY_PDU_H

#include <cstdint>
#include <vector>

#include "legacy/Vb.h"

namespace Snmp_pp {

class Pdu {
public:
    Pdu() = default;
    Pdu(const Vb* vbs, int32_t count) : vbs_(vbs, vbs + (count > 0 ? count : 0)) {}

    int32_t get_vb_count() const { return static_cast<int32_t>(vbs_.size()); }
    // False, vb unchanged, for an index outside 0 .. count - 1.
    bool get_vb(Vb& vb, int32_t index) const;
    const std::vector<Vb>& vbs() const { return vbs_; }
    void set_vbs(std::vector<Vb> vbs) { vbs_ = std::move(vbs); }

    // 1-based for an error status of the agent, else 0.
    int32_t get_error_index() const { return errorIndex_; }
    int32_t get_error_status() const { return errorStatus_; }
    void set_error(int32_t status, int32_t index) {
        errorStatus_ = status;
        errorIndex_ = index;
    }

private:
    std::vector<Vb> vbs_;
    int32_t errorStatus_ = 0;
    int32_t errorIndex_ = 0;
};

}  // namespace Snmp_pp

#endif
