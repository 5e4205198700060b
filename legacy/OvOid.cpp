/*
 * Builds the dotted text for a kind and passes it through the base class's parser, so a malformed
 * suffix also ends as the empty identifier.
 */
#include "legacy/OvOid.h"

namespace Snmp_pp {

OvOid::OvOid(int32_t kind, const std::string& suffix) {
    parse(dottedText(kind, suffix));
}

std::string OvOid::dottedText(int32_t kind, const std::string& suffix) {
    switch (kind) {
        case 1:
            return kPrivateMibBase + suffix + ".0";
        case 2:
            return "1.3.6.1.2.1.43." + suffix;
        case 3:
            return "1.3.6.1.2.1.25." + suffix + ".1";
        default:
            return std::string();
    }
}

}  // namespace Snmp_pp
