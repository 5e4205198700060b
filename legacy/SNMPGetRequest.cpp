/*
 * Turns a list of identifiers into one SNMP get and reports success or failure. Callers pick
 * values by position, so the order of the identifiers fixes the meaning of each index in the
 * answer.
 */
#include "legacy/SNMPGetRequest.h"

#include "printer/core/CoreLog.h"

namespace LegacyHost {

bool SNMPGetRequest::send(SNMPSession& session, const std::vector<Snmp_pp::OvOid>& oids,
                          const std::string& failurePrefix, Snmp_pp::Pdu& answer) {
    std::vector<Snmp_pp::Vb> vbs;
    vbs.reserve(oids.size());
    for (const Snmp_pp::OvOid& id : oids) {
        vbs.emplace_back(id);
    }
    // The request is overwritten by the reply, also on failure, where the error index is read from
    // it.
    answer = Snmp_pp::Pdu(vbs.data(), static_cast<int32_t>(vbs.size()));
    if (session.get(answer) == Snmp_pp::SNMP_CLASS_SUCCESS) {
        return true;
    }
    if (!failurePrefix.empty()) {
        logSNMP(failurePrefix + "failed: SNMP++ Get Error: " + std::to_string(answer.get_error_index()),
                session.getAddress(), kLogWarning);
    }
    return false;
}

}  // namespace LegacyHost
