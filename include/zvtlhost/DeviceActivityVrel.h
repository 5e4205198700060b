// One activity of the printer as the client sees it: its client activity
// type and name (IDeviceStatusVrel's ActivityType and ActivityName values)
// and two further numbers, always -1. A plain value.
#ifndef ZVTLHOST_DEVICEACTIVITYVREL_H
#define ZVTLHOST_DEVICEACTIVITYVREL_H

#include <cstdint>

struct DeviceActivityVrel {
    int32_t type;
    int32_t name;
    int32_t firstNumber;
    int32_t secondNumber;
};

#endif
