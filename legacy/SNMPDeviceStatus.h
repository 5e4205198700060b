// Reads a legacy printer's Host Resources device status (device 1) as the
// abridged model's most relevant status. It is also the reachability test of
// legacy and discovered printers: reachable exactly when update returns true.
//
// Threads: built on the stack around one call, on the session's thread.
#ifndef ZVTL_LEGACY_SNMPDEVICESTATUS_H
#define ZVTL_LEGACY_SNMPDEVICESTATUS_H

#include <cstdint>

#include "legacy/SNMPSession.h"
#include "zvtlhost/AbridgedPrinterStatus.h"
#include "zvtlhost/OptionalEnum.h"

namespace LegacyHost {

class SNMPDeviceStatus {
public:
    explicit SNMPDeviceStatus(SNMPSession* session) : session_(session) {}
    virtual ~SNMPDeviceStatus() = default;

    // status {true, 3} and uncertain 0 unless the printer answers; true when
    // it answered with a known device status.
    bool update(OptionalEnum<AbridgedPrinterStatus>& status, uint32_t& uncertain);

private:
    SNMPSession* session_;
};

}  // namespace LegacyHost

#endif
