// The physical limits of a cutting device, fixed when the device is first
// reported.
#ifndef ZVTL_PRINTER_CUTTINGDEVICEPHYSICALLIMITS_H
#define ZVTL_PRINTER_CUTTINGDEVICEPHYSICALLIMITS_H

#include "printer/core/Length.h"

struct CuttingDevicePhysicalLimits {
    Length minLeftWasteWidth;
    Length minRightWasteWidth;
    Length minPageWidth;
};

#endif
