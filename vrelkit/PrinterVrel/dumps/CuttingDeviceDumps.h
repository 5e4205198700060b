// The client-layer entries of the cutting-device dumps: they hand the core
// device or snapshot that a library object wraps to the core log's dumps.
//
//   showMediaCuttingDevice(device, "P1");   // lines in the core log
//
// A null object, or one the library did not hand out, writes nothing.
// Threads: any client thread, also inside subscriber callbacks; the lines go
// out under the core log's lock, the dump lock is not taken.
#ifndef ZVTL_VRELKIT_PRINTERVREL_DUMPS_CUTTINGDEVICEDUMPS_H
#define ZVTL_VRELKIT_PRINTERVREL_DUMPS_CUTTINGDEVICEDUMPS_H

#include <string>

#include "zvtlhost/IMediaSystemStatusVrel.h"

void showMediaCuttingDevice(IMediaSystemStatusVrel::ICuttingDevice* device, const std::string& printer);
void showMediaCuttingSnapshot(IMediaSystemStatusVrel::ICuttingDeviceSnapshot* snapshot, bool changed,
                              const std::string& printer);

#endif
