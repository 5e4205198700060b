// The most relevant status of a printer monitored over SNMP.
//
// Threads: any client thread; reads under the printer's snapshot lock. A C++
// interface: clients build with the same compiler and standard library as the
// library.
#ifndef ZVTLHOST_IDEVICESTATUSABRIDGED_H
#define ZVTLHOST_IDEVICESTATUSABRIDGED_H

#include "zvtlhost/AbridgedPrinterStatus.h"
#include "zvtlhost/OptionalEnum.h"

namespace Tolvane {

class IDeviceStatusAbridged {
public:
    // {true, 4} until the printer was read.
    virtual OptionalEnum<AbridgedPrinterStatus> getMostRelevantStatus() = 0;
    virtual ~IDeviceStatusAbridged() = default;
};

}  // namespace Tolvane

#endif
