// Dumps of the input side of the media system: an input device and a
// drawer, and a drawer snapshot with its status bits (the raw bits go to the
// core log, between two sections of the dump log).
//
//   showMediaInput(device, "P1");
//
// A null device, drawer or snapshot writes nothing.
// Threads: any client thread, also inside subscriber callbacks, never inside
// the log callback. The dump lock is released around the core-log line.
#ifndef ZVTL_VRELKIT_PRINTERVREL_DUMPS_MEDIAINPUTDUMPS_H
#define ZVTL_VRELKIT_PRINTERVREL_DUMPS_MEDIAINPUTDUMPS_H

#include <string>

#include "zvtlhost/IMediaSystemStatusVrel.h"

void showMediaInput(IMediaSystemStatusVrel::IInputDevice* device, const std::string& printer);
void showDrawer(IMediaSystemStatusVrel::IDrawer* drawer, const std::string& printer);
void showDrawerSnapshot(IMediaSystemStatusVrel::IDrawerSnapshot* snapshot, bool changed,
                        const std::string& printer);

#endif
