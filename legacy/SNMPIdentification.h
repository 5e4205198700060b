// Reads a legacy printer's identification texts and machine width from the
// private printer MIB, or its model name alone.
//
// Threads: built on the stack around one call, on the session's thread.
#ifndef ZVTL_LEGACY_SNMPIDENTIFICATION_H
#define ZVTL_LEGACY_SNMPIDENTIFICATION_H

#include <string>

#include "legacy/IIdentificationAbridgedSetter.h"
#include "legacy/SNMPSession.h"

namespace LegacyHost {

class SNMPIdentification {
public:
    explicit SNMPIdentification(SNMPSession* session) : session_(session) {}

    // Passes (1.1.3.2, 1.1.3.1, 1.1.3.3, 1.1.3.6, width) to the setter after
    // a successful request; withoutWidth leaves the width out of the request.
    void update(Tolvane::IIdentificationAbridgedSetter* setter, bool withoutWidth);
    // False, out unchanged, when the request fails.
    bool getModelName(std::string& out);

private:
    SNMPSession* session_;
};

}  // namespace LegacyHost

#endif
