/*
 * Converts between dotted text and numeric arcs, accepting a text completely or not at all.
 */
#include "legacy/Oid.h"

namespace Snmp_pp {

Oid::Oid(const std::string& dotted) {
    parse(dotted);
}

// Arcs collect in a local vector and are swapped in only at the end, so an early return leaves the
// identifier empty.
void Oid::parse(const std::string& dotted) {
    arcs_.clear();
    std::vector<uint32_t> arcs;
    uint64_t current = 0;
    bool inArc = false;
    for (char c : dotted) {
        if (c >= '0' && c <= '9') {
            current = current * 10 + static_cast<uint64_t>(c - '0');
            // Tested after each digit, so the 64-bit value cannot overflow.
            if (current > UINT32_MAX) {
                return;
            }
            inArc = true;
        } else if (c == '.' && inArc) {
            arcs.push_back(static_cast<uint32_t>(current));
            current = 0;
            inArc = false;
        } else {
            return;
        }
    }
    // Rejects the empty text and a trailing dot, as in "1.3.".
    if (!inArc) {
        return;
    }
    arcs.push_back(static_cast<uint32_t>(current));
    arcs_.swap(arcs);
}

std::string Oid::get_printable() const {
    std::string text;
    for (size_t i = 0; i < arcs_.size(); ++i) {
        if (i > 0) {
            text += '.';
        }
        text += std::to_string(arcs_[i]);
    }
    return text;
}

}  // namespace Snmp_pp
