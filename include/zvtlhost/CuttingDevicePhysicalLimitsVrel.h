// A cutting device's physical limits in whole microns (truncated toward zero).
#ifndef ZVTLHOST_CUTTINGDEVICEPHYSICALLIMITSVREL_H
#define ZVTLHOST_CUTTINGDEVICEPHYSICALLIMITSVREL_H

#include <cstdint>

struct CuttingDevicePhysicalLimitsVrel {
    int64_t minLeftWasteWidth = 0;
    int64_t minRightWasteWidth = 0;
    int64_t minPageWidth = 0;
};

#endif
