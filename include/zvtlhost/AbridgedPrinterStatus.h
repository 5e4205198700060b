// The most relevant status of a printer monitored over SNMP, as the abridged
// printer model reports it (held in an OptionalEnum). A C++ type of the client
// interfaces: clients build with the same compiler and standard library as
// the library.
#ifndef ZVTLHOST_ABRIDGEDPRINTERSTATUS_H
#define ZVTLHOST_ABRIDGEDPRINTERSTATUS_H

#include <cstdint>

enum AbridgedPrinterStatus : int32_t {
    AbridgedPrinterStatusRunning = 0,
    AbridgedPrinterStatusDown = 1,
    // Also unknown and testing readings, which count as uncertain.
    AbridgedPrinterStatusWarning = 2,
    AbridgedPrinterStatusNoAnswer = 3,
    AbridgedPrinterStatusNothingRead = 4,
};

// Bits of the change mask a subscriber receives.
enum AbridgedChangeMask : uint32_t {
    AbridgedChangeIdentification = 0x1,
    AbridgedChangeInputDevices = 0x2,
    AbridgedChangeMostRelevantStatus = 0x4,
};

#endif
