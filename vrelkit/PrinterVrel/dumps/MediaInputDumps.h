// Dumps of the input side of the media system: an input device, its
// snapshot, a drawer and a drawer snapshot, and the status lines that the
// input and output snapshot dumps share (the raw bits go to the core log,
// between two sections of the dump log).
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
// Dynamic properties, supported outputs, media, status lines and the
// compatible output devices. The status texts and the compatible ids come
// from the core snapshot that a library snapshot wraps; a snapshot of
// another kind gives empty texts and no ids.
void showMediaInputSnapshot(IMediaSystemStatusVrel::IInputDeviceSnapshot* snapshot, const char* indent,
                            bool changed, const std::string& printer);
// The status lines of an input snapshot, then of an output snapshot; either
// may be null.
void showMediaStatusLines(IMediaSystemStatusVrel::IInputDeviceSnapshot* input,
                          IMediaSystemStatusVrel::IOutputDeviceSnapshot* output, const std::string& printer);
void showCompatibleOutputDevices(IMediaSystemStatusVrel::IInputDeviceSnapshot* snapshot,
                                 const std::string& printer, const char* indent);
void showDrawer(IMediaSystemStatusVrel::IDrawer* drawer, const std::string& printer);
void showDrawerSnapshot(IMediaSystemStatusVrel::IDrawerSnapshot* snapshot, bool changed,
                        const std::string& printer);

#endif
