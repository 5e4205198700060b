// The shape every legacy reading shares: one get request of up to six
// identifiers, and on failure one warning line "<what> failed: SNMP++ Get
// Error: <error index>".
//
// Threads: the session's thread.
#ifndef ZVTL_LEGACY_SNMPGETREQUEST_H
#define ZVTL_LEGACY_SNMPGETREQUEST_H

#include <string>
#include <vector>

#include "legacy/OvOid.h"
#include "legacy/Pdu.h"
#include "legacy/SNMPSession.h"

namespace LegacyHost {

class SNMPGetRequest {
public:
    // True with answer filled on success. failurePrefix is the text before
    // "failed: "; empty logs nothing.
    static bool send(SNMPSession& session, const std::vector<Snmp_pp::OvOid>& oids,
                     const std::string& failurePrefix, Snmp_pp::Pdu& answer);
};

}  // namespace LegacyHost

#endif
