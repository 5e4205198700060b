// The identifiers the legacy readers request, named by a kind that selects
// the arc and a suffix:
//   1  the private printer MIB: base + suffix + ".0" (a scalar)
//   2  the Printer MIB: "1.3.6.1.2.1.43." + suffix (column and row)
//   3  the Host Resources MIB: "1.3.6.1.2.1.25." + suffix + ".1" (device 1)
//   any other kind gives the empty identifier.
//
//   Snmp_pp::OvOid status(3, "3.2.1.5");   // 1.3.6.1.2.1.25.3.2.1.5.1
#ifndef ZVTL_LEGACY_OVOID_H
#define ZVTL_LEGACY_OVOID_H

#include <cstdint>
#include <string>

#include "legacy/Oid.h"

namespace Snmp_pp {

class OvOid : public Oid {
public:
    // The private printer MIB's base, ending in ".". 32473 is the enterprise
    // number reserved for documentation.
    static constexpr const char* kPrivateMibBase = "1.3.6.1.4.1.32473.1.";

    OvOid(int32_t kind, const std::string& suffix);
    ~OvOid() override = default;

    static std::string dottedText(int32_t kind, const std::string& suffix);
};

}  // namespace Snmp_pp

#endif
